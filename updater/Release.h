#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What a release is and what it owns. A package carries QOR-release.txt with the line
// "released: 2021-03-01T09:30:00", the same moment the version server announces; being inside
// the signed package, the moment is covered by the signature. Everything else of an installed
// folder that its release does not own is the installation's (config.txt, the logo, form
// scans) and is kept across updates and rollbacks.
namespace qor::update {

inline const QString kReleaseManifest = QStringLiteral("QOR-release.txt");

// The updater's own bookkeeping inside a version folder: never a release's, never kept.
inline const QString kOwnedList = QStringLiteral(".qor-owned");
inline const QString kVersionId = QStringLiteral(".qor-updater-id");

// "2021-03-01T09:30:00" read from a manifest's text; nothing when it has no such line.
std::optional<QString> releaseMomentOf(const QByteArray& manifest);

// The release installed in folder: its manifest's moment, or for a folder installed before
// releases carried one, the moment this updater was built with.
QString installedRelease(const QString& folder);
QString builtRelease();

// Files a release never owns even when it carries them: the installation's settings, logo and
// scanned form pictures (the release's own form pictures are drawings, not PNG or JPEG).
bool installationsOwn(const QString& relativePath);

// The files (relative paths) under folder, links among them as links, folders and the updater's
// own bookkeeping left out.
QStringList filesIn(const QString& folder);

// The files the release installed in folder owns; nothing when the folder was installed
// before the updater kept that list.
std::optional<QSet<QString>> ownedFiles(const QString& folder);
bool writeOwnedFiles(const QString& folder, const QStringList& files, QString* error);

// Files of the installed folder that belong to the installation rather than to its release.
// newRelease lists the files of the release about to come in: where the installed folder
// has no list of its own files, what the new release carries counts as the release's.
QStringList installationFiles(const QString& installed, const QStringList& newRelease);

} // namespace qor::update
