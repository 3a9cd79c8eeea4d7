/*
 * Tells whether a process still runs, waits for it to end, and lists the processes whose
 * executable lies under a folder, with one implementation built on Windows process handles and
 * snapshots and another on kill and /proc.
 */
#include "ProcessWatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#include <tlhelp32.h>
#else
#include <cerrno>
#include <signal.h>
#endif

namespace qor::update {

namespace {

bool inside(const QString& path, const QString& folder)
{
    // The folder is made absolute and clean; the path is only cleaned, as both callers pass
    // absolute executable paths.
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString p = QDir::cleanPath(path);
#ifdef Q_OS_WIN
    // The trailing slash keeps a sibling such as QOR.new from matching QOR; on Windows the
    // comparison ignores case.
    return p.startsWith(f + QLatin1Char('/'), Qt::CaseInsensitive);
#else
    return p.startsWith(f + QLatin1Char('/'));
#endif
}

} // namespace

#ifdef Q_OS_WIN

bool processRunning(qint64 pid)
{
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
}

bool waitForProcessEnd(qint64 pid, int timeoutMs)
{
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    // Without a handle there is nothing to wait on: access denied reports not ended, any other
    // failure ended.
    if (!h)
        return GetLastError() != ERROR_ACCESS_DENIED;
    const bool ended = WaitForSingleObject(h, DWORD(timeoutMs)) == WAIT_OBJECT_0;
    CloseHandle(h);
    return ended;
}

QList<qint64> processesRunningFrom(const QString& folder)
{
    QList<qint64> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof(entry);
    const DWORD self = GetCurrentProcessId();
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // Skips this process and the system idle process id 0.
        if (entry.th32ProcessID == self || entry.th32ProcessID == 0)
            continue;
        HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        // Processes that cannot be opened for querying are left out.
        if (!h)
            continue;
        wchar_t path[MAX_PATH * 4];
        // size is in characters on the way in and holds the length written on the way out.
        DWORD size = DWORD(sizeof(path) / sizeof(path[0]));
        if (QueryFullProcessImageNameW(h, 0, path, &size)
            && inside(QDir::fromNativeSeparators(QString::fromWCharArray(path, int(size))), folder))
            found << qint64(entry.th32ProcessID);
        CloseHandle(h);
    }
    CloseHandle(snapshot);
    return found;
}

#else

bool processRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 only probes; EPERM means the process exists under another user.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // An ended process nobody has reaped yet still answers; it runs nothing any more.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The state letter follows the last ')' and a space, since the command name in parentheses
        // may itself hold ')' or spaces; 'Z' marks a zombie.
        const int close = line.lastIndexOf(')');
        if (close > 0 && close + 2 < line.size() && line.at(close + 2) == 'Z')
            return false;
    }
    return true;
}

bool waitForProcessEnd(qint64 pid, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (processRunning(pid)) {
        if (deadline.hasExpired())
            return false;
        // Polls every 100 ms until the deadline.
        QThread::msleep(100);
    }
    return true;
}

QList<qint64> processesRunningFrom(const QString& folder)
{
    QList<qint64> found;
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == self)
            continue;
        // symLinkTarget is empty when the exe link cannot be read, and the isEmpty test below
        // skips such processes.
        QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        // The kernel appends " (deleted)" when the program file was removed or replaced; cutting
        // those ten characters still finds a process running a removed binary inside the folder.
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        if (!exe.isEmpty() && inside(exe, folder))
            found << pid;
    }
    return found;
}

#endif

} // namespace qor::update
