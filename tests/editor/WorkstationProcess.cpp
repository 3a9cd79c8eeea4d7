/*
 * Runs the workstation program as a child process, sending one command per line on its input and
 * reading its output line by line. waitForLine keeps unconsumed output in pending_ across calls.
 * run collects each "message" line until "done". The destructor asks the program to quit and kills
 * it if it does not finish.
 */
#include "WorkstationProcess.h"

#include <QDeadlineTimer>

namespace qor::test {

WorkstationProcess::WorkstationProcess(const QString& folder, const QString& login, const QString& password)
{
    process_.setWorkingDirectory(folder);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(QOR_TEST_WORKSTATION), {login, password});
    // Started only if the process launched within 30 s and printed "ready" within 120 s.
    started_ = process_.waitForStarted(30000) && waitForLine(QStringLiteral("ready"), 120000) == QLatin1String("ready");
}

WorkstationProcess::~WorkstationProcess()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    send(QStringLiteral("quit"));
    if (!process_.waitForFinished(30000))
        kill();
}

void WorkstationProcess::send(const QString& command)
{
    process_.write(command.toUtf8() + '\n');
    process_.waitForBytesWritten(10000);
}

QString WorkstationProcess::waitForLine(const QString& prefix, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Only complete lines are taken; a partial tail stays buffered for the next read.
        for (int eol = pending_.indexOf('\n'); eol >= 0; eol = pending_.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending_.left(eol));
            pending_.remove(0, eol + 1);
            if (line.startsWith(prefix))
                return line;
        }
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return {};
        // Clamped to at least 1 ms so an expired deadline never turns into an unlimited wait.
        if (!process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            if (process_.state() == QProcess::NotRunning)
                return {};
        pending_ += process_.readAllStandardOutput();
    }
}

QStringList WorkstationProcess::run(const QString& command, int timeoutMs)
{
    send(command);
    QStringList shown;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // An empty prefix matches any line. An empty result means a timeout or exit, and run
        // returns what it has.
        const QString line = waitForLine(QString(), int(qMax<qint64>(1, deadline.remainingTime())));
        if (line.isEmpty() || line == QLatin1String("done"))
            return shown;
        if (line.startsWith(QLatin1String("message ")))
            shown << line.mid(8);
    }
}

void WorkstationProcess::kill()
{
    process_.kill();
    process_.waitForFinished(30000);
}

} // namespace qor::test
