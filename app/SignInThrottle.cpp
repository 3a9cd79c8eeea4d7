/*
 * Counts failed sign-ins for each user name and works out how long that name must wait before the
 * next attempt, forgetting a run of failures after an hour without one.
 */
#include "SignInThrottle.h"

namespace qor::app {

// Example: 3 failures give 5000 ms, 4 give 10000, 5 give 20000, and 9 give 320000, which is cut to
// 300000. The loop stops doubling once the ceiling is reached, so a huge count cannot overflow.
qint64 SignInThrottle::delayAfter(int failures)
{
    if (failures < kFreeFailures)
        return 0;
    qint64 delay = kFirstDelayMs;
    for (int i = kFreeFailures; i < failures && delay < kMaxDelayMs; ++i)
        delay *= 2;
    return qMin(delay, kMaxDelayMs);
}

QString SignInThrottle::key(const QString& userName)
{
    // Only trailing blanks are cut; leading blanks remain part of the key.
    int end = userName.size();
    while (end > 0 && userName.at(end - 1) == u' ')
        --end;
    return userName.left(end).toUpper();
}

qint64 SignInThrottle::waitMs(const QString& userName, qint64 nowMs) const
{
    const auto it = records_.constFind(key(userName));
    if (it == records_.cend())
        return 0;
    const qint64 since = nowMs - it->lastFailureMs;
    if (since >= kForgetMs)
        return 0;
    // Counted from the last failure: 4 failures with 3000 ms gone leave 10000 - 3000 = 7000 ms.
    return qMax<qint64>(0, delayAfter(it->failures) - since);
}

int SignInThrottle::waitSeconds(const QString& userName, qint64 nowMs) const
{
    // Rounded up, so 1 ms left still reads as 1 second, never 0.
    return int((waitMs(userName, nowMs) + 999) / 1000);
}

void SignInThrottle::failed(const QString& userName, qint64 nowMs)
{
    Record& r = records_[key(userName)];
    // A failure an hour or more after the last starts a new run at 1.
    if (r.failures > 0 && nowMs - r.lastFailureMs >= kForgetMs)
        r.failures = 0;
    ++r.failures;
    r.lastFailureMs = nowMs;
}

void SignInThrottle::succeeded(const QString& userName)
{
    records_.remove(key(userName));
}

QString throttledMessage(int seconds)
{
    return seconds == 1 ? QStringLiteral("Too many failed attempts: try again in 1 second.")
                        : QStringLiteral("Too many failed attempts: try again in %1 seconds.").arg(seconds);
}

} // namespace qor::app
