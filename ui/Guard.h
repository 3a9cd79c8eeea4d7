#pragma once
#include "Error.h"

#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace qor {

// The text the standard error box shows for the exception being handled (call inside catch):
// the message of a qor::Error (database, report, print), the UTF-8 text of any other exception.
QString currentErrorMessage();

// Runs an event handler: a database, print or any other error is shown in the standard error
// box and ends the action there. Returns false when the action failed. A guard nested inside
// another at the same event-loop level lets the error through, so the outermost action stops.
bool guarded(const std::function<void()>& action);

// For handlers that Qt calls from inside its own code (closeEvent, event filters): an error
// must not travel through Qt's frames, so it is shown here even inside another guard, and the
// handler learns of it from the result (false) to decide what the failure means.
bool guardedInEvent(const std::function<void()>& action);

namespace detail {
template <typename F, typename... Args>
void callSlot(F& action, Args&&... args)
{
    if constexpr (std::is_invocable_v<F&, Args...>)
        action(std::forward<Args>(args)...);
    else
        action();
}
} // namespace detail

// Wraps a slot so that it runs guarded; extra signal arguments the slot does not take are
// dropped:  connect(button, &QPushButton::clicked, this, guard([this] { SaveExecute(); }));
// A call the slot cannot take drops out of overload resolution (Qt tries a slot with fewer
// arguments than the signal has), so the result type is declared.
template <typename F>
auto guard(F action)
{
    return [action = std::move(action)](auto&&... args) mutable
           -> std::enable_if_t<std::is_invocable_v<F&, decltype(args)...> || std::is_invocable_v<F&>> {
        guarded([&] { detail::callSlot(action, std::forward<decltype(args)>(args)...); });
    };
}

} // namespace qor
