#pragma once
#include <QString>
#include <stdexcept>

namespace qor::report {

// A template that cannot be read or run, or an output that cannot be written. It reaches the
// application's error box like a database error does.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace qor::report
