#pragma once
#include <QString>

// The installed folder and its siblings during an update: the new version is unpacked
// beside it, swapped in by renaming, and the version it replaced is kept for one rollback.
//   <parent>/QOR            the installed version
//   <parent>/QOR.new        the new version being unpacked (a leftover is removed)
//   <parent>/QOR.previous   the version before the last update or rollback
namespace qor::update {

class Installation {
public:
    explicit Installation(const QString& folder);

    QString folder() const { return folder_; }
    QString staging() const { return folder_ + QStringLiteral(".new"); }
    QString previous() const { return folder_ + QStringLiteral(".previous"); }
    QString logFile() const { return folder_ + QStringLiteral("-update.log"); }
    // The client program inside a folder of this kind.
    static QString clientProgram(const QString& folder);

    // Whether the folder is QOR's own, as a release or the Windows installation lays it out:
    // the client with its forms beside it. A system folder where a package put QOR among
    // other programs (/usr/bin) is not; that package's manager updates it.
    bool ownFolder() const;

    // Mends what an interrupted run left: the installed folder missing while the previous one
    // exists is put back; a half-unpacked new version is removed. Returns what it did, for
    // the log (empty: nothing to mend).
    QString recover();

    // Files of the installed folder that the new version does not have (config.txt, a
    // hospital's own form scans, ...) are copied into it, so they survive the update.
    bool carryOver(QString* error) const;

    // The new version becomes the installed one and the installed one becomes the previous
    // (replacing any older previous). On failure the installed folder is as it was.
    bool swapIn(QString* error);

    // The previous version and the installed one change places.
    bool rollback(QString* error);

private:
    QString folder_;
};

// Removes a folder and everything in it; true when it is gone.
bool removeFolder(const QString& folder);

// Copies a folder with everything in it (files keep their permissions).
bool copyFolder(const QString& from, const QString& to, QString* error);

} // namespace qor::update
