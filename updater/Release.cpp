/*
 * Reads a release's manifest moment and decides which files of a version folder belong to its
 * release and which to the installation, using the .qor-owned list where a folder has one and the
 * incoming release's files where it does not.
 */
#include "Release.h"

#include "FileOps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifndef QOR_RELEASED
#define QOR_RELEASED "2020-11-13T13:07:00"
#endif

namespace qor::update {

std::optional<QString> releaseMomentOf(const QByteArray& manifest)
{
    // Multiline so ^ and $ match at each line; trailing spaces, tabs and a CRLF's CR are allowed,
    // and only the date-time is captured, unchecked as a real date.
    static const QRegularExpression line(QStringLiteral("^released:[ \\t]*(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})[ \\t\\r]*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(manifest));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

QString builtRelease() { return QStringLiteral(QOR_RELEASED); }

QString installedRelease(const QString& folder)
{
    QFile f(QDir(folder).filePath(kReleaseManifest));
    // Only the first 4096 bytes are searched; a line further on counts as missing and the built
    // moment is returned.
    if (f.open(QIODevice::ReadOnly))
        if (const auto moment = releaseMomentOf(f.read(4096)))
            return *moment;
    return builtRelease();
}

bool installationsOwn(const QString& relativePath)
{
    if (relativePath.compare(QLatin1String("config.txt"), Qt::CaseInsensitive) == 0)
        return true;
    // Only pictures directly in forms/backgrounds match: forms/backgrounds/scan.JPG does,
    // forms/backgrounds/old/a.png does not.
    static const QRegularExpression picture(QStringLiteral("^forms/backgrounds/[^/]+\\.(png|jpe?g)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return picture.match(relativePath).hasMatch();
}

QStringList filesIn(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Real folders are left out of the list, though the iterator still enters them.
        if (info.isDir() && !info.isSymLink())
            continue; // links are listed as they are, never followed
        const QString relative = root.relativeFilePath(info.filePath());
        // The bookkeeping files are never listed, so they are neither carried nor owned.
        if (relative == kOwnedList || relative == kVersionId)
            continue;
        files << relative;
    }
    files.sort();
    return files;
}

std::optional<QSet<QString>> ownedFiles(const QString& folder)
{
    QFile f(QDir(folder).filePath(kOwnedList));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QSet<QString> owned;
    // An empty file gives an empty set, not nullopt, and installationFiles then keeps every file
    // as the installation's.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            owned.insert(QString::fromUtf8(line));
    return owned;
}

bool writeOwnedFiles(const QString& folder, const QStringList& files, QString* error)
{
    // One path per line with a final newline; an empty list writes only a newline, read back as an
    // empty set.
    return writeFileAtomically(QDir(folder).filePath(kOwnedList), files.join(u'\n').toUtf8() + '\n', error);
}

QStringList installationFiles(const QString& installed, const QStringList& newRelease)
{
    const std::optional<QSet<QString>> owned = ownedFiles(installed);
    const QSet<QString> incoming(newRelease.cbegin(), newRelease.cend());
    QStringList kept;
    for (const QString& file : filesIn(installed)) {
        // Example: with no list and a new release carrying lib.so, an installed lib.so counts as
        // the release's and is not kept, while an installed logo.png the release lacks is kept.
        const bool releases = owned ? owned->contains(file) : incoming.contains(file);
        if (installationsOwn(file) || !releases)
            kept << file;
    }
    return kept;
}

} // namespace qor::update
