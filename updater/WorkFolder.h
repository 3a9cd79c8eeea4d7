#pragma once
#include <QString>

// The folder the updater runs from when it must leave the installed folder free: made fresh
// with a random name and owner-only rights, under a folder of the user's own (never a shared
// one such as /tmp), and removed later only when it is still the updater's own.
namespace qor::update {

// The user's folder for the updater's work folders (the user's cache or local data), made
// owner-only. Empty when no such folder can be made safely (a link, another owner, rights
// for others).
QString workBase();

// A new folder "copy-XXXXXX" under base with the updater's marker in it; empty on failure.
QString createWorkFolder(const QString& base, QString* error);

// Removes work folders under base older than maxAgeSeconds: only real folders (no link)
// owned by this user that carry the updater's marker. Returns how many were removed.
int removeOldWorkFolders(const QString& base, qint64 maxAgeSeconds);

} // namespace qor::update
