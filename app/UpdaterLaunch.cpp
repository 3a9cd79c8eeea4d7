/*
 * Finds the updater beside the running executable and starts it detached, passing the product
 * argument and this process's id. It returns a message for the user when the file is not
 * executable or the start fails.
 */
#include "UpdaterLaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qor::app {

QString updaterPath()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("Updater.exe");
#else
    const QString name = QStringLiteral("QOR-updater");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QStringList updaterArguments(qint64 clientProcessId)
{
    return {QStringLiteral("2"), QStringLiteral("--pid"), QString::number(clientProcessId)};
}

UpdaterLaunch launchUpdater()
{
    const QString program = updaterPath();
    // A missing or non-executable file is reported by its native path before any start is tried.
    if (!QFileInfo(program).isExecutable())
        return {false, QStringLiteral("%1 is missing.").arg(QDir::toNativeSeparators(program))};
    QProcess process;
    process.setProgram(program);
    process.setArguments(updaterArguments(QCoreApplication::applicationPid()));
    // The updater gets the client's current folder, not the executable's.
    process.setWorkingDirectory(QDir::currentPath());
    if (!process.startDetached())
        return {false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(program), process.errorString())};
    return {true, {}};
}

} // namespace qor::app
