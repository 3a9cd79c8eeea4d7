/*
 * Carries out an update or a rollback of an installed folder, and restarts the client.
 * installUpdate runs install, which waits for the clients, mends an interrupted swap, reads the
 * download server and key from config.txt, downloads and verifies the package, unpacks and checks
 * it in the staging folder, and finally swaps it in. A failed step returns a Failure whose reason
 * is logged and shown. rollBack waits the same way, mends, then puts the previous version back.
 * Failure.clientEnded says whether the client may be started again.
 */
#include "Updater.h"

#include "Config.h"
#include "Error.h"
#include "Installation.h"
#include "ProcessWatch.h"
#include "Release.h"
#include "Signature.h"
#include "UpdateLog.h"
#include "UpdateServer.h"
#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>

#include <optional>

namespace qor::update {

namespace {

// The package may be up to 512 MiB. A 30-second stall ends its download, and the same 30 seconds
// limits the whole signature request.
constexpr qint64 kMaxPackageBytes = qint64(512) << 20;
constexpr int kStallMs = 30000;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The address as it may be shown: never a user name or password written into it.
QString shown(const QUrl& url) { return url.toDisplayString(QUrl::RemoveUserInfo); }

struct Failure {
    QString reason;
    // False only when a client that was waited for is still running, so it must not be started a
    // second time.
    bool clientEnded = true;
};

bool waitForClients(const UpdateJob& job, const UpdateLog& log, Feedback& feedback, Failure& failure)
{
    // Each listed process is waited for in turn, each for up to job.waitMs; those already ended
    // are skipped without a message.
    for (qint64 pid : job.waitFor) {
        if (!processRunning(pid))
            continue;
        feedback.status(QStringLiteral("Waiting for QOR to close..."));
        log.write(QStringLiteral("Waiting for process %1 to end").arg(pid));
        if (!waitForProcessEnd(pid, job.waitMs)) {
            failure = {QStringLiteral("QOR (process %1) did not close, so the update was not installed.").arg(pid), false};
            return false;
        }
    }
    return true;
}

// Other copies keep files of the installed folder open; they are asked to close, never ended.
bool waitForOtherCopies(const Installation& installation, const UpdateLog& log, Feedback& feedback, Failure& failure)
{
    // Asks again after each refusal until no copy runs or the feedback declines, so how long this
    // takes depends on the Feedback.
    for (;;) {
        const QList<qint64> running = processesRunningFrom(installation.folder());
        if (running.isEmpty())
            return true;
        QStringList ids;
        for (qint64 pid : running)
            ids << QString::number(pid);
        log.write(QStringLiteral("Other copies still run from the installed folder: %1").arg(ids.join(u',')));
        if (!feedback.retryOtherCopies(int(running.size()))) {
            failure = {QStringLiteral("Other copies of QOR were still open on this computer, so the update was not "
                                      "installed. Close every QOR window and update again."),
                       true};
            return false;
        }
    }
}

std::optional<Failure> install(const UpdateJob& job, const UpdateLog& log, Feedback& feedback)
{
    Installation installation(job.installFolder);
    Failure failure;
    if (!waitForClients(job, log, feedback, failure))
        return failure;
    // Recovery runs after the clients have ended and before anything else, so a journal left by a
    // killed run is finished before the folder is checked or staged.
    const Recovery recovery = installation.recover();
    if (!recovery.ok)
        return Failure{recovery.problem};
    if (!recovery.done.isEmpty())
        log.write(QStringLiteral("Mended an interrupted update: ") + recovery.done);
    if (!QFileInfo(installation.folder()).isDir())
        return Failure{QStringLiteral("The installed folder %1 does not exist.").arg(native(installation.folder()))};

    const QString configPath = QDir(job.workFolder).filePath(QStringLiteral("config.txt"));
    Config config;
    try {
        // Errors from reading config.txt arrive as exceptions and become an ordinary Failure.
        config = readConfigFile(configPath);
    } catch (const std::exception& e) {
        return Failure{QStringLiteral("%1 The update was not installed.").arg(qor::errorMessage(e))};
    }
    if (!config.found)
        return Failure{QStringLiteral("config.txt was not found in %1, so the download server is unknown.")
                           .arg(native(job.workFolder))};
    const QString server = config.value(QStringLiteral("downloadserver"));
    const QUrl packageUrl = serverUrl(server, kPackagePath);
    const QUrl signatureUrl = serverUrl(server, kSignaturePath);
    // Both addresses come from the same server and differ only in a fixed path, so checking the
    // package address covers the signature address too.
    if (!packageUrl.isValid())
        return Failure{server.trimmed().isEmpty()
                           ? QStringLiteral("No download server is set (downloadserver: in config.txt).")
                           : QStringLiteral("The download server \"%1\" in config.txt is not a host name or an "
                                            "http:// or https:// address.")
                                 .arg(server)};
    const QString keyText = config.value(QStringLiteral("updatekey"));
    // An empty key is reported separately from a malformed one, so the message names what to fix.
    if (keyText.trimmed().isEmpty())
        return Failure{QStringLiteral("No update key is set (updatekey: in config.txt), so no package can be "
                                      "checked and none is installed.")};
    const std::optional<QByteArray> key = parseUpdateKey(keyText);
    if (!key)
        return Failure{QStringLiteral("The update key in config.txt (updatekey:) is not an Ed25519 public key.")};

    feedback.status(QStringLiteral("Downloading the new version..."));
    log.write(QStringLiteral("Downloading %1").arg(shown(packageUrl)));
    QNetworkAccessManager network;
    HttpOptions packageOptions;
    // The package has no overall time limit; only a stall of kStallMs or a body over
    // kMaxPackageBytes ends its download.
    packageOptions.totalTimeoutMs = 0;
    packageOptions.stallTimeoutMs = kStallMs;
    packageOptions.maxBytes = kMaxPackageBytes;
    packageOptions.progress = [&feedback](qint64 received, qint64 total) { feedback.progress(received, total); };
    const HttpResult package = httpGet(network, packageUrl, packageOptions);
    if (!package.ok)
        return Failure{QStringLiteral("The new version could not be downloaded from %1: %2.")
                           .arg(shown(packageUrl), package.error)};
    HttpOptions signatureOptions;
    signatureOptions.totalTimeoutMs = kStallMs;
    signatureOptions.maxBytes = 4096;
    // The same manager is used, so cookies set during the package request are sent with this one.
    const HttpResult signatureFile = httpGet(network, signatureUrl, signatureOptions);
    if (!signatureFile.ok)
        return Failure{QStringLiteral("The signature of the new version could not be downloaded from %1: %2. An "
                                      "unsigned package is never installed.")
                           .arg(shown(signatureUrl), signatureFile.error)};
    const std::optional<QByteArray> signature = parseSignature(signatureFile.body);
    if (!signature)
        return Failure{QStringLiteral("The signature file %1 is not an Ed25519 signature; the package was not "
                                      "installed.")
                           .arg(shown(signatureUrl))};

    feedback.status(QStringLiteral("Checking the signature..."));
    // The whole package body is checked before any of it is unpacked.
    if (!verifySignature(*key, package.body, *signature))
        return Failure{QStringLiteral("The package's signature does not match this installation's update key: the "
                                      "package is damaged or was not made by your release signer. It was not "
                                      "installed.")};
    log.write(QStringLiteral("Signature checked (%1 bytes)").arg(package.body.size()));

    feedback.status(QStringLiteral("Unpacking..."));
    // Any earlier content of the staging folder is removed first, so only this package's files are
    // checked.
    removeFolder(installation.staging());
    QString error;
    // Every failure after unpacking goes through abandon, which returns the reason as a Failure
    // with clientEnded true.
    const auto abandon = [&](const QString& reason) {
        // Once a swap has begun, the journal's folders are the next run's to finish.
        if (!QFileInfo::exists(installation.stateFile()))
            removeFolder(installation.staging());
        return Failure{reason};
    };
    if (!unzipTo(package.body, installation.staging(), &error))
        return abandon(QStringLiteral("The package could not be unpacked: %1.").arg(error));
    const QString client = Installation::clientProgram(installation.staging());
    if (!QFileInfo(client).isFile())
        return abandon(QStringLiteral("The package has no %1.").arg(QFileInfo(client).fileName()));
    // The owner's execute permission is added so that the unpacked client can be started.
    QFile::setPermissions(client, QFile::permissions(client) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    QFile manifest(QDir(installation.staging()).filePath(kReleaseManifest));
    // Only the first 4096 bytes of the manifest are read, and a manifest that cannot be opened
    // counts as having no release line.
    const std::optional<QString> incoming = manifest.open(QIODevice::ReadOnly) ? releaseMomentOf(manifest.read(4096))
                                                                               : std::nullopt;
    if (!incoming)
        return abandon(QStringLiteral("The package does not say which release it is (no \"released:\" line in %1), so "
                                      "it was not installed.")
                           .arg(kReleaseManifest));
    const QString current = installedRelease(installation.folder());
    // The moments are written alike, so their text order is their time order.
    if (*incoming <= current)
        return abandon(QStringLiteral("The package is release %1, which is not newer than the installed release %2, "
                                      "so it was not installed. (QOR-updater --rollback puts the previous version "
                                      "back.)")
                           .arg(*incoming, current));
    log.write(QStringLiteral("Release %1 replaces release %2").arg(*incoming, current));
    // This works in staging, so the installed folder is still untouched if it fails.
    if (!installation.carryOver(&error))
        return abandon(QStringLiteral("The new version could not be prepared: %1.").arg(error));

    feedback.status(QStringLiteral("Installing..."));
    // Checked just before the swap, because other running copies keep files of the installed
    // folder open; a refusal still goes through abandon.
    if (!waitForOtherCopies(installation, log, feedback, failure))
        return abandon(failure.reason);
    // After a successful swap, the replaced version stays in installation.previous(), which
    // rollBack puts back.
    if (!installation.swapIn(&error))
        return abandon(QStringLiteral("The new version could not be put in place: %1.").arg(error));
    log.write(QStringLiteral("Installed the new version in %1; the one it replaced is kept in %2")
                  .arg(native(installation.folder()), native(installation.previous())));
    return std::nullopt;
}

} // namespace

Outcome installUpdate(const UpdateJob& job, const UpdateLog& log, Feedback& feedback)
{
    log.write(QStringLiteral("Update of %1 started").arg(native(job.installFolder)));
    const std::optional<Failure> failure = install(job, log, feedback);
    // Success always reports the client as ended, so the caller may start it.
    if (!failure)
        return {true, {}, true};
    log.write(QStringLiteral("Not installed: ") + failure->reason);
    return {false, failure->reason, failure->clientEnded};
}

Outcome rollBack(const UpdateJob& job, const UpdateLog& log, Feedback& feedback)
{
    log.write(QStringLiteral("Rollback of %1 started").arg(native(job.installFolder)));
    Installation installation(job.installFolder);
    Failure failure;
    QString error;
    // Here other copies are waited for before recovery, whereas install waits for them only just
    // before the swap.
    if (!waitForClients(job, log, feedback, failure) || !waitForOtherCopies(installation, log, feedback, failure)) {
        log.write(QStringLiteral("Not rolled back: ") + failure.reason);
        return {false, failure.reason, failure.clientEnded};
    }
    const Recovery recovery = installation.recover();
    if (!recovery.ok) {
        log.write(QStringLiteral("Not rolled back: ") + recovery.problem);
        return {false, recovery.problem, true};
    }
    if (!recovery.done.isEmpty())
        log.write(QStringLiteral("Mended an interrupted update: ") + recovery.done);
    if (!installation.rollback(&error)) {
        const QString reason = QStringLiteral("The previous version could not be put back: %1.").arg(error);
        log.write(QStringLiteral("Not rolled back: ") + reason);
        return {false, reason, true};
    }
    log.write(QStringLiteral("Rolled back: the previous version is installed again"));
    return {true, {}, true};
}

bool startClient(const UpdateJob& job, const UpdateLog& log)
{
    // The client program of the installed folder is started detached, so it outlives the updater,
    // with the work folder as its current directory so it finds its config.txt.
    const QString program = Installation::clientProgram(Installation(job.installFolder).folder());
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(job.workFolder);
    const bool started = process.startDetached();
    log.write(started ? QStringLiteral("Started %1").arg(native(program))
                      : QStringLiteral("Could not start %1: %2").arg(native(program), process.errorString()));
    return started;
}

} // namespace qor::update
