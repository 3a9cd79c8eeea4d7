#pragma once
#include <QString>
#include <optional>

namespace qor::print {

// The password for a sign-in: the environment variable QOR_PASSWORD when it is set, else asked
// on the terminal without echoing it. Empty when neither is possible (no terminal).
std::optional<QString> readPassword(const QString& user);

} // namespace qor::print
