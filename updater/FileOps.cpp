/*
 * Filesystem helpers for the updater that replace files by writing a temporary beside the target
 * and renaming it over, so readers see either the old file or the new one; on Unix the containing
 * folder is then flushed so the rename itself reaches the disk. Removal on Unix walks folders
 * through descriptors and never follows symbolic links. Each function reports failure as false,
 * and those taking an error pointer also store a message there when it is not null.
 */
#include "FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qor::update {

namespace {

// Lets callers fail in a single return; the error text is skipped when the caller passed null.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

#ifdef Q_OS_UNIX
// The folder's own entries (a rename, a new name) reach the disk.
void flushEntries(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

QString tempNameBeside(const QString& path)
{
    // The suffix is a random 32-bit value in eight hex digits, e.g. "app.tmp-0000abcd"; keeping
    // the temporary in the target's folder keeps the later rename on one filesystem.
    return path + QStringLiteral(".tmp-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

#ifdef Q_OS_UNIX
// Empties the folder open as dirFd, by descriptors only: no path is looked up twice.
bool emptyFolderAt(int dirFd)
{
    // fdopendir takes over the descriptor and closedir later closes it; when fdopendir fails it is
    // closed here instead.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st {};
        // Entries are examined without following links, so a link to a folder is removed as a link
        // and its target is left untouched.
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A subfolder is opened relative to its parent with O_NOFOLLOW, emptied recursively
            // and then removed; any failure makes the result false, but the walk goes on.
            if (child < 0 || !emptyFolderAt(child) || ::unlinkat(::dirfd(dir), name, AT_REMOVEDIR) != 0)
                ok = false;
        } else if (::unlinkat(::dirfd(dir), name, 0) != 0) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}
#endif

} // namespace

bool existsNoFollow(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
#else
    // A dangling link also counts as existing, which exists() alone would not report.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
#endif
}

bool removeTree(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // A path that is already gone counts as removed; any other lstat error is a failure.
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(name.constData()) == 0;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool emptied = emptyFolderAt(fd);
    // rmdir is tried even when emptying failed, and the result is true only if both succeeded.
    return ::rmdir(name.constData()) == 0 && emptied;
#else
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return QFile::remove(path) || QDir().rmdir(path);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
#endif
}

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile file(path);
    // QSaveFile writes a temporary and replaces path only on commit, so after a short write the
    // old file is kept.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return fail(error, QStringLiteral("cannot write %1: %2").arg(native(path), file.errorString()));
#ifdef Q_OS_UNIX
    // The rename done inside commit is made durable by flushing the folder as well.
    flushEntries(QFileInfo(path).path());
#endif
    return true;
}

bool copyKeepingOwner(const QString& from, const QString& to, QString* error)
{
    const QString temp = tempNameBeside(to);
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(from).constData(), &st) != 0)
        return fail(error, QStringLiteral("cannot read %1").arg(native(from)));
    if (S_ISLNK(st.st_mode)) {
        // A link is kept as the same link; what it points at is not read.
        const QByteArray link = QFile::encodeName(temp);
        // One byte more than lstat reported is allowed, so a link target that grew in between
        // gives n >= size and fails.
        QByteArray text(qsizetype(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(QFile::encodeName(from).constData(), text.data(), size_t(text.size()));
        if (n < 0 || n >= text.size() || ::symlink(text.left(int(n)).constData(), link.constData()) != 0)
            return fail(error, QStringLiteral("cannot keep the link %1").arg(native(from)));
        ::lchown(link.constData(), st.st_uid, st.st_gid);
        if (!renameDurably(temp, to)) {
            QFile::remove(temp);
            return fail(error, QStringLiteral("cannot keep the link %1").arg(native(from)));
        }
        return true;
    }
    if (!S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("%1 is not a plain file").arg(native(from)));
    QFile source(from), target(temp);
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(native(from), source.errorString()));
    // NewOnly refuses an existing name, so a clash with another temporary fails instead of
    // overwriting it.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, QStringLiteral("cannot write %1: %2").arg(native(temp), target.errorString()));
    bool ok = true;
    while (ok && !source.atEnd()) {
        // The copy runs in 64 KiB blocks; an empty read before the end of the source counts as a
        // failure.
        const QByteArray block = source.read(1 << 16);
        ok = !block.isEmpty() && target.write(block) == block.size();
    }
    // Data is flushed and synced before the owner and mode are set and before the rename.
    ok = ok && target.flush() && ::fsync(target.handle()) == 0;
    const bool sameOwner = ok && ::fchown(target.handle(), st.st_uid, st.st_gid) == 0;
    // Only the permission bits, including setuid, setgid and sticky, are copied.
    ok = ok && ::fchmod(target.handle(), st.st_mode & 07777) == 0;
    target.close();
    if (ok && !sameOwner) {
        // Not allowed to give the copy the original's owner or group: the file itself, linked.
        QFile::remove(temp);
        // Hard-linking the source makes the target the very same file with its original owner;
        // link fails across filesystems, which ends the copy with an error.
        ok = ::link(QFile::encodeName(from).constData(), QFile::encodeName(temp).constData()) == 0;
        if (!ok) {
            QFile::remove(temp);
            return fail(error, QStringLiteral("cannot keep %1 with its owner and group").arg(native(from)));
        }
    }
#else
    // Windows renames onto no existing name.
    bool ok = QFile::copy(from, temp) && (!QFileInfo::exists(to) || QFile::remove(to));
#endif
    // Any failure up to the rename removes the temporary, so no stray copy is left beside the
    // target.
    if (!ok || !renameDurably(temp, to)) {
        QFile::remove(temp);
        return fail(error, QStringLiteral("cannot copy %1 to %2").arg(native(from), native(to)));
    }
    return true;
}

bool renameDurably(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    // On POSIX, rename replaces an existing target in one step.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    flushEntries(QFileInfo(to).path());
    return true;
#else
    return QDir().rename(from, to) || QFile::rename(from, to);
#endif
}

bool syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
#ifdef Q_OS_LINUX
    // On Linux, syncfs flushes the whole filesystem that holds the folder; elsewhere only the
    // folder itself is synced.
    const bool ok = ::syncfs(fd) == 0;
#else
    const bool ok = ::fsync(fd) == 0;
#endif
    ::close(fd);
    return ok;
#else
    // Off Unix there is nothing to sync here, so it reports success.
    Q_UNUSED(folder)
    return true;
#endif
}

} // namespace qor::update
