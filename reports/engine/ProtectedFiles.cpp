/*
 * Decides whether an export path would write over a protected file. A ProtectedFiles collects
 * named files and folders. clash tests the output against the named files, then the folders, then
 * the regular files the process has open, and returns the first description that matches. check
 * turns that into an OutputError. On Unix a file's identity is its device and inode. Elsewhere
 * sameFile compares the canonical folder and the name without case, and isOpenHere answers false.
 */
#include "ProtectedFiles.h"

#include "ReportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qor::report {

namespace {

#ifdef Q_OS_UNIX

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
    // Both sides must be valid, so two files that cannot be stat'ed are never equal here.
    bool operator==(const Identity& o) const { return valid && o.valid && device == o.device && inode == o.inode; }
};

// stat follows symbolic links, so a link and its target share an identity, and so do hard links.
// An invalid identity means stat failed.
Identity identityOf(const QString& path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, true};
}

bool samePath(const QString& a, const QString& b)
{
    // For a file that does not exist yet (a journal SQLite would create): the same folder and name.
    const QFileInfo fa(a), fb(b);
    const QString da = QFileInfo(fa.absolutePath()).canonicalFilePath();
    // The folder must exist, or nothing matches.
    return !da.isEmpty() && da == QFileInfo(fb.absolutePath()).canonicalFilePath() && fa.fileName() == fb.fileName();
}

bool sameFile(const QString& a, const QString& b)
{
    const Identity ia = identityOf(a), ib = identityOf(b);
    // When either file exists, only identity counts: one existing file and one missing file never
    // match. Example: a missing "db-wal" and a missing "./db-wal" are matched by folder and name.
    if (ia.valid || ib.valid)
        return ia == ib;
    return samePath(a, b);
}

// Regular files this process has open, by identity (Linux lists them under /proc/self/fd).
bool isOpenHere(const QString& path)
{
    const Identity target = identityOf(path);
    // A path that does not exist cannot be open.
    if (!target.valid)
        return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    if (!fds.exists())
        return false;
    for (const QString& name : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        struct stat st{};
        // Skips names that are not numbers, descriptors that no longer answer fstat, and anything
        // that is not a regular file, such as pipes and sockets.
        if (!ok || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (Identity{st.st_dev, st.st_ino, true} == target)
            return true;
    }
    return false;
}

#else

// Without inodes, hard links are not caught. Neither file needs to exist, but the folder must.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    const QString da = QFileInfo(fa.absolutePath()).canonicalFilePath();
    return !da.isEmpty() && da.compare(QFileInfo(fb.absolutePath()).canonicalFilePath(), Qt::CaseInsensitive) == 0
        && fa.fileName().compare(fb.fileName(), Qt::CaseInsensitive) == 0;
}

bool isOpenHere(const QString&)
{
    return false; // Windows refuses to replace a file another handle holds open
}

#endif

// Where a path really leads: links resolved, for a file that does not exist yet through its
// folder. Empty when not even the folder exists.
QString canonical(const QString& path)
{
    // An existing file resolves whole; otherwise its resolved folder is joined with the name as
    // given.
    const QFileInfo info(path);
    const QString whole = info.canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
}

bool isUnder(const QString& output, const QString& folder)
{
    const QString f = QFileInfo(folder).canonicalFilePath();
    const QString o = canonical(output);
    if (f.isEmpty() || o.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    // The folder itself matches, and the added slash keeps "/forms2/a" from counting as under
    // "/forms".
    return o.compare(f, cs) == 0 || o.startsWith(f.endsWith(u'/') ? f : f + u'/', cs);
}

} // namespace

ProtectedFiles ProtectedFiles::ofSettings(const QString& configPath, const ConnectionSettings& settings,
                                          const QStringList& formFolders)
{
    ProtectedFiles files;
    files.add(configPath, QStringLiteral("the settings file"));
    // The database setting is a file only on SQLite.
    if (settings.engine == Engine::Sqlite)
        files.addSqliteDatabase(settings.database);
    for (const QString& folder : formFolders)
        files.addFolder(folder, QStringLiteral("in the folder of the form templates"));
    return files;
}

void ProtectedFiles::addFolder(const QString& path, const QString& what)
{
    // Empty paths are skipped.
    if (!path.isEmpty())
        folders_.append({path, what});
}

void ProtectedFiles::add(const QString& path, const QString& what)
{
    if (!path.isEmpty())
        named_.append({path, what});
}

void ProtectedFiles::addSqliteDatabase(const QString& path)
{
    add(path, QStringLiteral("the database"));
    // Writing over these side files beside the database is refused as well.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        add(path + QLatin1String(suffix), QStringLiteral("a file of the database"));
}

QString ProtectedFiles::clash(const QString& output) const
{
    // Named files are tested first, so their more exact description wins over a folder's.
    for (const Named& n : named_)
        if (sameFile(output, n.path))
            return n.what;
    for (const Named& f : folders_)
        if (isUnder(output, f.path))
            return f.what;
    if (isOpenHere(output))
        return QStringLiteral("a file %1 has open").arg(QCoreApplication::applicationName());
    return {};
}

void ProtectedFiles::check(const QString& output) const
{
    const QString what = clash(output);
    if (!what.isEmpty())
        throw OutputError(QStringLiteral("Cannot write %1: it is %2.").arg(QDir::toNativeSeparators(output), what));
}

} // namespace qor::report
