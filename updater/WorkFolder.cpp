/*
 * Makes and cleans up the per-user folders the updater works in. workBase picks a cache or
 * app-data location and, on Unix, requires it to be a real directory owned by this user with no
 * group or other access. createWorkFolder makes a uniquely named copy- folder there and marks it
 * with a marker file. removeOldWorkFolders deletes only marked folders whose marker is older than
 * a limit; on Unix these must also be owned by this user.
 */
#include "WorkFolder.h"

#include "FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qor::update {

namespace {

const QString kMarker = QStringLiteral(".qor-updater-work");
const QString kPrefix = QStringLiteral("copy-");

#ifdef Q_OS_UNIX
bool ownRealFolder(const QString& path, bool privateOnly)
{
    // lstat does not follow links, so a symbolic link to another directory fails the check; with
    // privateOnly, any group or other permission bit also fails it.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (!privateOnly || (st.st_mode & 077) == 0);
}

bool ownPlainFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}
#endif

} // namespace

QString workBase()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        return {};
    base = QDir::cleanPath(base) + QStringLiteral("/work");
#ifdef Q_OS_UNIX
    // Ownership is checked before and after chmod, so the mode is changed only on this user's own
    // folder and then confirmed.
    if (!QDir().mkpath(base))
        return {};
    // The last part is ours to make private; one planted by someone else is not used.
    if (!ownRealFolder(base, false) || ::chmod(QFile::encodeName(base).constData(), 0700) != 0
        || !ownRealFolder(base, true))
        return {};
#else
    if (!QDir().mkpath(base))
        return {};
#endif
    return base;
}

QString createWorkFolder(const QString& base, QString* error)
{
    if (base.isEmpty()) {
        if (error)
            *error = QStringLiteral("no private folder of this user to work in");
        return {};
    }
#ifdef Q_OS_UNIX
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable copy.
    QByteArray pattern = QFile::encodeName(QDir(base).filePath(kPrefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(pattern.data())) { // owner-only, and a name nobody else chose
        if (error)
            *error = QStringLiteral("cannot make a folder in %1").arg(QDir::toNativeSeparators(base));
        return {};
    }
    const QString folder = QFile::decodeName(pattern);
#else
    QTemporaryDir made(QDir(base).filePath(kPrefix + QStringLiteral("XXXXXX")));
    if (!made.isValid()) {
        if (error)
            *error = made.errorString();
        return {};
    }
    made.setAutoRemove(false);
    const QString folder = made.path();
#endif
    // Without the marker, removeOldWorkFolders would never remove the folder, so a folder whose
    // marker cannot be written is removed at once.
    if (!writeFileAtomically(QDir(folder).filePath(kMarker), "QOR-updater work folder\n", error)) {
        removeTree(folder);
        return {};
    }
    return folder;
}

int removeOldWorkFolders(const QString& base, qint64 maxAgeSeconds)
{
    if (base.isEmpty())
        return 0;
    int removed = 0;
    const QDir dir(base);
    for (const QString& name : dir.entryList({kPrefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System
                                                                               | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
#ifdef Q_OS_UNIX
        if (!ownRealFolder(path, true) || !ownPlainFile(QDir(path).filePath(kMarker)))
            continue;
#else
        const QFileInfo info(path);
        if (info.isSymLink() || info.isJunction() || !info.isDir() || !QFileInfo(QDir(path).filePath(kMarker)).isFile())
            continue;
#endif
        // The folder's own time, never that of a link's target.
        const QFileInfo marker(QDir(path).filePath(kMarker));
        // Example: with maxAgeSeconds 86400, a marker written 90000 seconds ago is removed, while
        // one written 80000 seconds ago, or exactly 86400, is kept.
        if (marker.lastModified().secsTo(QDateTime::currentDateTime()) <= maxAgeSeconds)
            continue;
        if (removeTree(path))
            ++removed;
    }
    return removed;
}

} // namespace qor::update
