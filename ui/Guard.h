#pragma once
#include <QString>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace qor {

// Raised by the report engine when a form cannot be prepared, rendered or printed.
class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The text the standard error box shows for the exception being handled (call inside catch).
QString currentErrorMessage();

// Runs an event handler: a database, print or any other error is shown in the standard error
// box and ends the action there. Returns false when the action failed. A guard nested inside
// another at the same event-loop level lets the error through, so the outermost action stops.
bool guarded(const std::function<void()>& action);

// For handlers that Qt calls from inside its own code (closeEvent, event filters): an error
// must not travel through Qt's frames, so it is shown here even inside another guard, and the
// handler learns of it from the result (false) to decide what the failure means.
bool guardedInEvent(const std::function<void()>& action);

// Wraps a slot so that it runs guarded; extra signal arguments the slot does not take are
// dropped:  connect(button, &QPushButton::clicked, this, guard([this] { SaveExecute(); }));
template <typename F>
auto guard(F action)
{
    return [action = std::move(action)](auto&&... args) mutable {
        guarded([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                action(std::forward<decltype(args)>(args)...);
            else
                action();
        });
    };
}

} // namespace qor
