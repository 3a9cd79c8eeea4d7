#include "Guard.h"

#include "MessageService.h"

#include <QThread>
#include <QVector>

namespace qor {

namespace {
// Event-loop level of each active guard; a message box's own loop starts a new level.
QVector<int>& activeGuards()
{
    static QVector<int> levels;
    return levels;
}

int loopLevel()
{
    QThread* thread = QThread::currentThread();
    return thread ? int(thread->loopLevel()) : 0;
}

// The outermost guard of its level: guards nested inside it let errors through to it.
bool runCatching(const std::function<void()>& action, int level)
{
    auto& guards = activeGuards();
    guards.append(level);
    try {
        action();
    } catch (...) {
        const QString text = currentErrorMessage();
        guards.removeLast();
        messages().error(text);
        return false;
    }
    guards.removeLast();
    return true;
}
} // namespace

QString currentErrorMessage()
{
    try {
        throw;
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool guarded(const std::function<void()>& action)
{
    if (!action)
        return true;
    const int level = loopLevel();
    auto& guards = activeGuards();
    if (!guards.isEmpty() && guards.last() == level) {
        action();
        return true;
    }
    return runCatching(action, level);
}

bool guardedInEvent(const std::function<void()>& action)
{
    if (!action)
        return true;
    return runCatching(action, loopLevel());
}

} // namespace qor
