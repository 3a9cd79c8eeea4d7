#pragma once
#include <QString>
#include <stdexcept>

namespace qor {

// The one error type of the data layer: it carries the driver's own message so that the
// standard error box shows what the server said.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace qor
