// QOR-updater (Updater.exe on Windows): installs a new version of QOR, checked against the
// installation's update key, and starts QOR again.
//   QOR-updater 2 [--pid <client>]... [--install <folder>] [--unattended]
//   QOR-updater --rollback [--pid <client>]... [--install <folder>] [--unattended]
#include "Installation.h"
#include "UpdateLog.h"
#include "Updater.h"
#include "UpdaterWindow.h"
#include "WorkFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <cstring>
#include <memory>

using namespace qor::update;

namespace {

bool inside(const QString& path, const QString& folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'), Qt::CaseInsensitive)
        || QDir::cleanPath(path).compare(QDir::cleanPath(folder), Qt::CaseInsensitive) == 0;
}

// Run from inside the installed folder, the updater would hold it open while swapping it (and
// Windows refuses that), so it starts again from a copy of the folder and ends. The copy goes
// to a fresh folder of this user's own; leftovers of earlier runs are removed an hour on.
bool restartedFromCopy(const QString& installFolder, const QStringList& arguments, const UpdateLog& log)
{
    const QString base = workBase();
    removeOldWorkFolders(base, 3600);
    QString error;
    const QString copy = createWorkFolder(base, &error);
    if (copy.isEmpty()) {
        log.write(QStringLiteral("Could not make a work folder (%1); running in place").arg(error));
        return false;
    }
    if (!copyFolder(QCoreApplication::applicationDirPath(), copy, &error)) {
        log.write(QStringLiteral("Could not copy the updater out of the installed folder (%1); running in place").arg(error));
        removeFolder(copy);
        return false;
    }
    QStringList args = arguments.mid(1);
    args << QStringLiteral("--runner") << QStringLiteral("--install") << installFolder << QStringLiteral("--pid")
         << QString::number(QCoreApplication::applicationPid());
    const QString program = QDir(copy).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!QProcess::startDetached(program, args, QDir::currentPath())) {
        log.write(QStringLiteral("Could not start the updater's copy; running in place"));
        removeFolder(copy);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool unattended = false;
    for (int i = 1; i < argc; ++i)
        unattended = unattended || std::strcmp(argv[i], "--unattended") == 0;
    std::unique_ptr<QCoreApplication> app(unattended ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("QOR-updater"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Installs a new version of QOR and starts it again."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("product"), QStringLiteral("2, the product this updater installs"));
    const QCommandLineOption pidOption(QStringLiteral("pid"), QStringLiteral("A process to wait for."), QStringLiteral("id"));
    const QCommandLineOption installOption(QStringLiteral("install"), QStringLiteral("The installed folder."),
                                           QStringLiteral("folder"));
    const QCommandLineOption rollbackOption(QStringLiteral("rollback"), QStringLiteral("Put the previous version back."));
    const QCommandLineOption unattendedOption(QStringLiteral("unattended"), QStringLiteral("Show no window."));
    const QCommandLineOption runnerOption(QStringLiteral("runner"), QStringLiteral("Already running from a copy."));
    parser.addOptions({pidOption, installOption, rollbackOption, unattendedOption, runnerOption});
    parser.process(*app);

    const QString installFolder = Installation(parser.isSet(installOption) ? parser.value(installOption)
                                                                            : QCoreApplication::applicationDirPath())
                                      .folder();
    const Installation installation(installFolder);
    const UpdateLog log(installation.logFile());
    const bool rollback = parser.isSet(rollbackOption);

    UpdateJob job;
    job.installFolder = installFolder;
    job.workFolder = QDir::currentPath();
    for (const QString& pid : parser.values(pidOption))
        job.waitFor << pid.toLongLong();

    std::unique_ptr<UpdaterWindow> window;
    UnattendedFeedback quiet;
    if (!unattended) {
        window = std::make_unique<UpdaterWindow>();
        window->show();
    }
    Feedback& feedback = window ? static_cast<Feedback&>(*window) : static_cast<Feedback&>(quiet);
    // The reasons of a failed run are in the log already; those of main's own refusals not.
    const auto refuse = [&](const QString& reason, bool restart, bool logged = false) {
        if (!logged)
            log.write(reason);
        if (window)
            window->showFailure(reason, log.path());
        if (restart)
            startClient(job, log);
        return 1;
    };

    if (!rollback && parser.positionalArguments() != QStringList{QStringLiteral("2")})
        return refuse(QStringLiteral("This updater installs QOR (product 2); it was started with \"%1\".")
                          .arg(parser.positionalArguments().join(u' ')),
                      true);
    // Nothing of a system folder is copied, swapped or rolled back. (A missing folder is left to
    // the mending of an interrupted run.)
    if (QFileInfo::exists(installFolder) && !installation.ownFolder())
        return refuse(QStringLiteral("QOR in %1 is not in a folder of its own (it was installed with the system's "
                                     "packages), so the updater leaves it as it is. Update QOR the way it was "
                                     "installed.")
                          .arg(QDir::toNativeSeparators(installFolder)),
                      true);
    if (!parser.isSet(runnerOption) && inside(QCoreApplication::applicationDirPath(), installFolder)
        && restartedFromCopy(installFolder, QCoreApplication::arguments(), log))
        return 0;
    // Nothing of this process may hold the installed folder open while it is swapped.
    QDir::setCurrent(QFileInfo(installFolder).path());
    // One updater at a time per installation; a killed one's lock is taken over.
    QLockFile lock(installFolder + QStringLiteral("-update.lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(job.waitMs))
        return refuse(QStringLiteral("Another updater is still working on %1, so this one did nothing.")
                          .arg(QDir::toNativeSeparators(installFolder)),
                      false);

    Outcome outcome;
    try {
        outcome = rollback ? rollBack(job, log, feedback) : installUpdate(job, log, feedback);
    } catch (const std::exception& e) {
        // Whatever went wrong is said, and QOR starts again.
        return refuse(QStringLiteral("The update stopped: %1").arg(QString::fromUtf8(e.what())), true);
    }
    if (outcome.done) {
        if (startClient(job, log))
            return 0;
        // The new version does not start: the one before it comes back.
        QString error;
        Installation(installFolder).rollback(&error);
        return refuse(QStringLiteral("The new version could not be started, so the previous one was put back."), true);
    }
    return refuse(outcome.reason, outcome.clientEnded, true);
}
