/*
 * Moves the installed folder and its siblings through journaled swaps. swapIn and rollback both
 * call begin, which stamps fresh ids into the installed folder and the other folder and then
 * writes the journal. completeSwap uses those ids to tell which version sits under which name,
 * wherever a kill stopped it, and moves the folders on to the swapped arrangement. Each step
 * writes its name to the state file before it acts, so recover can read the operation and ids back
 * and resume through completeSwap and finishInstall. The state file is removed only after a swap
 * finishes, or after a failed swap left the installed version under its name.
 */
#include "Installation.h"

#include "FileOps.h"
#include "Release.h"
#include "SwapJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace qor::update {

namespace {

// Stores why in error when the caller passed one and returns false, so a failure can be reported
// and returned in one statement.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Reads at most 64 bytes of the id file and returns empty when it cannot be opened; completeSwap
// and recover compare these values with the journal's ids to learn which version a folder holds.
QString versionId(const QString& folder)
{
    QFile f(QDir(folder).filePath(kVersionId));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.read(64)).trimmed();
}

// Both folders change places in one step where the system can do it. The kill tests force
// the renames done in steps, the only way on Windows, with QOR_UPDATER_TEST_NO_EXCHANGE.
bool exchange(const QString& a, const QString& b)
{
#if defined(Q_OS_LINUX) && defined(SYS_renameat2) && defined(RENAME_EXCHANGE)
    // With the variable set the exchange reports failure, so completeSwap takes the set-aside and
    // move-in renames instead.
    if (qEnvironmentVariableIsSet("QOR_UPDATER_TEST_NO_EXCHANGE"))
        return false;
    const QByteArray fa = QFile::encodeName(a), fb = QFile::encodeName(b);
    // RENAME_EXCHANGE swaps both names atomically; if the call fails, for example where the kernel
    // or file system lacks it, false sends the caller down the stepwise renames.
    if (::syscall(SYS_renameat2, AT_FDCWD, fa.constData(), AT_FDCWD, fb.constData(), RENAME_EXCHANGE) == 0) {
        // Flushes the parent folder holding both siblings so the exchanged names survive a power
        // loss.
        syncFolder(QFileInfo(a).path());
        return true;
    }
#else
    Q_UNUSED(a) Q_UNUSED(b)
#endif
    return false;
}

} // namespace

bool removeFolder(const QString& folder) { return removeTree(folder); }

bool copyFolder(const QString& from, const QString& to, QString* error)
{
    const QDir source(from);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(to))
        return fail(error, QStringLiteral("cannot create %1").arg(native(to)));
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The target keeps the entry's path relative to from, e.g. from/forms/a.png becomes
        // to/forms/a.png.
        const QString target = QDir(to).filePath(source.relativeFilePath(info.filePath()));
        // Without FollowSymlinks the iterator does not descend into a linked folder, and the link
        // itself is skipped here, so nothing behind a link is copied.
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return fail(error, QStringLiteral("cannot create %1").arg(native(target)));
        } else if (!QFile::copy(info.filePath(), target)) {
            return fail(error, QStringLiteral("cannot copy %1").arg(native(info.filePath())));
        }
    }
    return true;
}

// A clean absolute path keeps the sibling names built by appending suffixes next to the folder,
// e.g. a relative QOR/ becomes <cwd>/QOR with <cwd>/QOR.new beside it.
Installation::Installation(const QString& folder)
    : folder_(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
}

QString Installation::clientProgram(const QString& folder)
{
#ifdef Q_OS_WIN
    return QDir(folder).filePath(QStringLiteral("QOR.exe"));
#else
    return QDir(folder).filePath(QStringLiteral("QOR"));
#endif
}

bool Installation::ownFolder() const
{
    return QFileInfo(clientProgram(folder_)).isFile() && QFileInfo(QDir(folder_).filePath(QStringLiteral("forms"))).isDir();
}

// Records the step in the journal before it runs so recover can resume from it; a failed journal
// write is ignored here and the step goes ahead.
void Installation::step(const QString& name)
{
    QString error;
    writeSwapState(stateFile(), {operation_, name, installedId_, otherId_}, &error);
    stepReached(name);
}

bool Installation::begin(const QString& operation, const QString& other, QString* error)
{
    operation_ = operation;
    // Fresh ids on every swap, so ids left behind by an earlier swap cannot be taken for this
    // one's.
    installedId_ = newVersionId();
    otherId_ = newVersionId();
    // A leftover QOR.swap would block the set-aside rename and confuse completeSwap's id checks,
    // so it is cleared first.
    if (existsNoFollow(aside()) && !removeTree(aside()))
        return fail(error, QStringLiteral("cannot remove the leftover %1").arg(native(aside())));
    // Ids are written before the journal: a kill in between leaves no journal, and the next
    // recover takes the journal-less path.
    if (!writeFileAtomically(QDir(folder_).filePath(kVersionId), installedId_.toLatin1(), error)
        || !writeFileAtomically(QDir(other).filePath(kVersionId), otherId_.toLatin1(), error))
        return false;
    // From here on the journal tells the next run how to finish.
    return writeSwapState(stateFile(), {operation_, QStringLiteral("begin"), installedId_, otherId_}, error);
}

// From wherever an interrupted run left them, brings the versions to: the other one under
// the installed name, the installed one under other's name.
bool Installation::completeSwap(const QString& other, QString* error)
{
    const auto at = [](const QString& folder) { return versionId(folder); };
    const QString a = folder_, b = other, c = aside();
    // Already swapped, as on a repeated call or a recovery after the last rename: nothing to do.
    if (at(a) == otherId_ && at(b) == installedId_)
        return true;
    // Untouched start: try the one-step exchange, else move the installed folder aside; each
    // following branch picks up where this one, or an interrupted run, left off.
    if (at(a) == installedId_ && at(b) == otherId_) {
        step(QStringLiteral("exchange"));
        if (exchange(a, b))
            return true;
        step(QStringLiteral("set-aside"));
        if (!renameDurably(a, c))
            return fail(error, QStringLiteral("cannot move %1 aside; is a file in it still open?").arg(native(a)));
    }
    // A kill after set-aside lands here; if the move-in fails, the aside folder is renamed back so
    // the installed name holds the old version again.
    if (!existsNoFollow(a) && at(c) == installedId_ && at(b) == otherId_) {
        step(QStringLiteral("move-in"));
        if (!renameDurably(b, a)) {
            renameDurably(c, a);
            return fail(error, QStringLiteral("cannot move %1 into place").arg(native(b)));
        }
    }
    // Other version in place and its old name free: the version set aside takes that name, e.g.
    // QOR.swap becomes QOR.new in an install and QOR.previous in a rollback.
    if (at(a) == otherId_ && at(c) == installedId_ && !existsNoFollow(b)) {
        step(QStringLiteral("move-back"));
        if (!renameDurably(c, b))
            return fail(error, QStringLiteral("cannot rename %1 to %2").arg(native(c), native(b)));
    }
    if (at(a) == otherId_ && at(b) == installedId_)
        return true;
    // Any arrangement the ids cannot place ends here without moving anything.
    return fail(error, QStringLiteral("the folders of the unfinished swap are not where its state file %1 says")
                           .arg(native(stateFile())));
}

// After the swap of an update: the replaced version becomes the previous one.
bool Installation::finishInstall(QString* error)
{
    // After an install's swap QOR.new holds the replaced version, which becomes the previous one.
    if (existsNoFollow(staging())) {
        if (existsNoFollow(previous())) {
            step(QStringLiteral("retire-previous"));
            // The older previous is renamed to discard, clearing any leftover discard first, so
            // the previous name is free; it is deleted only after the new previous is in place.
            if ((existsNoFollow(discard()) && !removeTree(discard())) || !renameDurably(previous(), discard()))
                return fail(error, QStringLiteral("cannot remove the older version %1").arg(native(previous())));
        }
        step(QStringLiteral("keep-previous"));
        if (!renameDurably(staging(), previous()))
            return fail(error, QStringLiteral("cannot rename %1 to %2").arg(native(staging()), native(previous())));
    }
    if (existsNoFollow(discard())) {
        step(QStringLiteral("remove-older"));
        // The result is ignored; a discard left by a kill here is removed by the next recover.
        removeTree(discard());
    }
    return true;
}

Recovery Installation::recover()
{
    Recovery result;
    QStringList done;
    // With a journal the recorded operation is resumed from its ids; without one the folders are
    // mended by their names alone.
    if (const std::optional<SwapState> state = readSwapState(stateFile())) {
        operation_ = state->operation;
        installedId_ = state->installedId;
        otherId_ = state->otherId;
        QString error;
        bool ok = false;
        // Empty ids would match folders whose id file is missing, so such a journal is refused.
        if (installedId_.isEmpty() || otherId_.isEmpty()) {
            error = QStringLiteral("%1 is incomplete").arg(native(stateFile()));
        } else if (operation_ == QLatin1String("install")) {
            // Past the swap once the replaced version is the previous one.
            const bool swapped = versionId(folder_) == otherId_ && versionId(previous()) == installedId_;
            // After keep-previous QOR.new no longer exists and completeSwap on it would fail, so
            // the swap counts as done and only finishInstall remains; before that, completeSwap
            // finishes it.
            ok = (swapped || completeSwap(staging(), &error)) && finishInstall(&error);
        } else if (operation_ == QLatin1String("rollback")) {
            // The installation's files go with it unless the swap had begun.
            const bool started = versionId(folder_) != installedId_ || versionId(previous()) != otherId_;
            // Before any rename the carry may have been cut off, so it runs again; once a rename
            // happened the installed name may no longer hold the folder to carry from.
            ok = (started || carryInto(previous(), &error)) && completeSwap(previous(), &error);
        } else {
            error = QStringLiteral("%1 names no operation").arg(native(stateFile()));
        }
        // The journal stays on failure, so the next run retries from the same state.
        if (!ok) {
            result.ok = false;
            result.problem = QStringLiteral("An interrupted update could not be finished: %1. The folders were left as "
                                            "they are.")
                                 .arg(error);
            return result;
        }
        step(QStringLiteral("finished"));
        // The journal is removed only after every step succeeded.
        QFile::remove(stateFile());
        done << (operation_ == QLatin1String("install") ? QStringLiteral("finished an interrupted update")
                                                         : QStringLiteral("finished an interrupted rollback"));
    } else {
        // What updaters without a journal left.
        if (!existsNoFollow(folder_) && QFileInfo(previous()).isDir() && renameDurably(previous(), folder_))
            done << QStringLiteral("put the previous version back in place of a missing installation");
        if (!existsNoFollow(folder_) && QFileInfo(aside()).isDir() && renameDurably(aside(), folder_))
            done << QStringLiteral("put back the installation an interrupted swap had set aside");
        if (existsNoFollow(staging()) && removeTree(staging()))
            done << QStringLiteral("removed an unfinished new version");
        if (existsNoFollow(discard()) && removeTree(discard()))
            done << QStringLiteral("removed an older version left on its way out");
    }
    result.done = done.join(QStringLiteral("; "));
    return result;
}

bool Installation::carryInto(const QString& target, QString* error) const
{
    // nullopt when the target has no owned list; then no file is skipped and every installation
    // file is copied in.
    const std::optional<QSet<QString>> targetOwns = ownedFiles(target);
    // The target's files stand in for the incoming release when the installed folder has no owned
    // list.
    for (const QString& file : installationFiles(folder_, filesIn(target))) {
        // A file the target's release owns is skipped unless installationsOwn claims it, as for
        // config.txt, which always comes from the installation.
        if (targetOwns && targetOwns->contains(file) && !installationsOwn(file))
            continue; // the version coming back needs its own
        const QString to = QDir(target).filePath(file);
        // Parent folders are created first because copyKeepingOwner only places the file itself.
        if (!QDir().mkpath(QFileInfo(to).path()) || !copyKeepingOwner(QDir(folder_).filePath(file), to, error))
            return fail(error, QStringLiteral("cannot keep %1: %2").arg(native(file), error ? *error : QString()));
    }
    return true;
}

bool Installation::carryOver(QString* error) const
{
    // The release list is taken before carryInto, so the carried files are not counted as the
    // release's.
    const QStringList release = filesIn(staging());
    const QStringList kept = installationFiles(folder_, release);
    if (!carryInto(staging(), error))
        return false;
    QStringList owned;
    // The owned list is the release's files minus the installation's claims and minus what was
    // carried, e.g. a config.txt the release ships is left out.
    for (const QString& file : release)
        if (!installationsOwn(file) && !kept.contains(file))
            owned << file;
    // The sync makes the copies and the list durable before the folder is swapped in.
    return writeOwnedFiles(staging(), owned, error) && syncFolder(staging());
}

bool Installation::swapIn(QString* error)
{
    if (!QFileInfo(staging()).isDir())
        return fail(error, QStringLiteral("there is no new version to install"));
    if (!begin(QStringLiteral("install"), staging(), error))
        return false;
    // Otherwise the journal stays so recover can finish the half-done swap.
    if (!completeSwap(staging(), error)) {
        // Nothing moved (or it was moved back): the installed version stays, the journal goes.
        if (versionId(folder_) == installedId_)
            QFile::remove(stateFile());
        return fail(error, QStringLiteral("cannot swap %1 for the new version (%2)")
                               .arg(native(folder_), error ? *error : QString()));
    }
    // A failure here keeps the journal; recover then resumes finishInstall.
    if (!finishInstall(error))
        return false;
    step(QStringLiteral("finished"));
    QFile::remove(stateFile());
    return true;
}

bool Installation::rollback(QString* error)
{
    // A link named previous is refused as well as a missing folder.
    if (!QFileInfo(previous()).isDir() || QFileInfo(previous()).isSymLink())
        return fail(error, QStringLiteral("there is no previous version to go back to"));
    if (!begin(QStringLiteral("rollback"), previous(), error))
        return false;
    // Journaled before the carry, so a kill during it is redone by recover, whose started test
    // sees no rename yet.
    step(QStringLiteral("carry"));
    if (!carryInto(previous(), error) || !completeSwap(previous(), error)) {
        if (versionId(folder_) == installedId_)
            QFile::remove(stateFile());
        return fail(error, QStringLiteral("cannot swap %1 for the previous version (%2)")
                               .arg(native(folder_), error ? *error : QString()));
    }
    step(QStringLiteral("finished"));
    QFile::remove(stateFile());
    return true;
}

} // namespace qor::update
