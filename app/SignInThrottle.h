#pragma once
#include <QHash>
#include <QString>
#include <QtGlobal>

namespace qor::app {

// Slows down guessing: after a few failed attempts for one user name, every further attempt
// for that name waits a delay that doubles with each failure, up to a ceiling, so that a
// real user is slowed, never locked out for good. Times are milliseconds of a monotonic clock
// that the caller passes in.
class SignInThrottle {
public:
    static constexpr int kFreeFailures = 3;        // failures in a row before any wait
    static constexpr qint64 kFirstDelayMs = 5000;  // the wait after the first failure past them
    static constexpr qint64 kMaxDelayMs = 300000;  // the wait never grows past five minutes
    static constexpr qint64 kForgetMs = 3600000;   // an hour without a failure starts afresh

    // Milliseconds until the name may be tried again; 0 when it may be tried now.
    qint64 waitMs(const QString& userName, qint64 nowMs) const;
    // Whole seconds of waitMs, rounded up, as the message states them.
    int waitSeconds(const QString& userName, qint64 nowMs) const;
    void failed(const QString& userName, qint64 nowMs);
    void succeeded(const QString& userName);

    // The wait that follows a run of `failures` failed attempts in a row.
    static qint64 delayAfter(int failures);
    // Names are counted as the database compares them: case and trailing blanks do not count.
    static QString key(const QString& userName);

private:
    struct Record {
        int failures = 0;
        qint64 lastFailureMs = 0;
    };
    QHash<QString, Record> records_;
};

// "Too many failed attempts: try again in N seconds."
QString throttledMessage(int seconds);

} // namespace qor::app
