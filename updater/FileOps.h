#pragma once
#include <QByteArray>
#include <QString>

// File-system steps of the updater that must neither follow a planted link nor leave a
// half-written file behind.
namespace qor::update {

// Removes path: a folder with everything in it, or a file. A symbolic link anywhere, the
// path itself included, is removed as a link; what it points at is never touched. True when
// the path is gone.
bool removeTree(const QString& path);

// Writes the file under a temporary name, flushes it to disk and renames it into place, so a
// kill leaves the old content or the new, never a part.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error);

// Copies a file as the installation's own: same mode, owner and group as the original (a
// hard link where the copy's owner or group cannot be set). Replaces to atomically.
bool copyKeepingOwner(const QString& from, const QString& to, QString* error);

// The rename, followed by a flush of the folder that holds it where the system has one.
bool renameDurably(const QString& from, const QString& to);

// Everything written under folder reaches the disk.
bool syncFolder(const QString& folder);

// Whether path exists, without following a link at its end.
bool existsNoFollow(const QString& path);

} // namespace qor::update
