#include "Installation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace qor::update {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

bool renamePath(const QString& from, const QString& to)
{
    return QDir().rename(from, to);
}

// Both folders change places at once where the system can do it, so no moment exists in
// which the installed folder is missing.
bool exchange(const QString& a, const QString& b)
{
#if defined(Q_OS_LINUX) && defined(SYS_renameat2) && defined(RENAME_EXCHANGE)
    const QByteArray fa = QFile::encodeName(a), fb = QFile::encodeName(b);
    if (::syscall(SYS_renameat2, AT_FDCWD, fa.constData(), AT_FDCWD, fb.constData(), RENAME_EXCHANGE) == 0)
        return true;
#endif
    // Three renames, each undone if the next fails.
    const QString aside = a + QStringLiteral(".swap");
    if (QFileInfo::exists(aside) && !removeFolder(aside))
        return false;
    if (!renamePath(a, aside))
        return false;
    if (!renamePath(b, a)) {
        renamePath(aside, a);
        return false;
    }
    if (!renamePath(aside, b)) {
        renamePath(a, b);
        renamePath(aside, a);
        return false;
    }
    return true;
}

} // namespace

bool removeFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    return dir.removeRecursively();
}

bool copyFolder(const QString& from, const QString& to, QString* error)
{
    const QDir source(from);
    if (!QDir().mkpath(to))
        return fail(error, QStringLiteral("cannot create %1").arg(native(to)));
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = QDir(to).filePath(source.relativeFilePath(info.filePath()));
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

QString Installation::recover()
{
    QStringList done;
    if (!QFileInfo::exists(folder_) && QFileInfo::exists(previous()) && renamePath(previous(), folder_))
        done << QStringLiteral("put the previous version back in place of a missing installation");
    const QString aside = folder_ + QStringLiteral(".swap");
    if (!QFileInfo::exists(folder_) && QFileInfo::exists(aside) && renamePath(aside, folder_))
        done << QStringLiteral("put back the installation an interrupted swap had set aside");
    if (QFileInfo::exists(staging()) && removeFolder(staging()))
        done << QStringLiteral("removed an unfinished new version");
    return done.join(QStringLiteral("; "));
}

bool Installation::carryOver(QString* error) const
{
    const QDir installed(folder_);
    QDirIterator it(folder_, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            continue;
        const QString relative = installed.relativeFilePath(info.filePath());
        const QString target = QDir(staging()).filePath(relative);
        if (QFileInfo::exists(target))
            continue; // the new version brings its own
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(info.filePath(), target))
            return fail(error, QStringLiteral("cannot keep %1 for the new version").arg(native(relative)));
    }
    return true;
}

bool Installation::swapIn(QString* error)
{
    if (!QFileInfo(staging()).isDir())
        return fail(error, QStringLiteral("there is no new version to install"));
    if (QFileInfo::exists(previous()) && !removeFolder(previous()))
        return fail(error, QStringLiteral("cannot remove the older version %1").arg(native(previous())));
    if (!exchange(folder_, staging()))
        return fail(error, QStringLiteral("cannot swap %1 for the new version; is a file in it still open?")
                               .arg(native(folder_)));
    // The staging name now holds the replaced version.
    if (!renamePath(staging(), previous()))
        removeFolder(staging());
    return true;
}

bool Installation::rollback(QString* error)
{
    if (!QFileInfo(previous()).isDir())
        return fail(error, QStringLiteral("there is no previous version to go back to"));
    if (!exchange(folder_, previous()))
        return fail(error, QStringLiteral("cannot swap %1 for the previous version; is a file in it still open?")
                               .arg(native(folder_)));
    return true;
}

} // namespace qor::update
