#pragma once
#include <QString>
#include <exception>
#include <stdexcept>

namespace qor {

// The base of every error the program reports to its user. The message is the text the
// standard error box shows, kept as a QString; what() gives the same text as UTF-8 for
// code that only knows std::exception.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toUtf8().toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The user-facing text of any exception: the message of ours, the UTF-8 what() of others.
inline QString errorMessage(const std::exception& e)
{
    if (const auto* ours = dynamic_cast<const Error*>(&e))
        return ours->message();
    return QString::fromUtf8(e.what());
}

} // namespace qor
