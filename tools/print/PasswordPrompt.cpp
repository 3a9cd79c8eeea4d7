/*
 * Supplies the sign-in password, preferring the QOR_PASSWORD environment variable over a hidden
 * terminal prompt.
 */
#include "PasswordPrompt.h"

#include "TerminalPrompt.h"

namespace qor::print {

std::optional<QString> readPassword(const QString& user)
{
    if (qEnvironmentVariableIsSet("QOR_PASSWORD"))
        return qEnvironmentVariable("QOR_PASSWORD");
    return terminal::askHidden(QStringLiteral("Password for %1: ").arg(user));
}

} // namespace qor::print
