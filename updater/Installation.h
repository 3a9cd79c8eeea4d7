#pragma once
#include <QString>

// The installed folder and its siblings during an update: the new version is unpacked
// beside it, swapped in by renaming, and the version it replaced is kept for one rollback.
//   <parent>/QOR              the installed version
//   <parent>/QOR.new          the new version being unpacked
//   <parent>/QOR.previous     the version before the last update or rollback
//   <parent>/QOR.swap         a version set aside between the renames of a swap done in steps
//   <parent>/QOR.discard      an older previous version on its way out
//   <parent>/QOR-update.state the swap in progress (see SwapJournal.h)
// Every swap is journaled: a run killed at any step leaves a complete version under the
// installed name (or, between two renames of a swap done in steps, under QOR.swap or
// QOR.new), and the next run finishes what the journal began.
namespace qor::update {

struct Recovery {
    bool ok = true;
    QString done;    // what was mended, for the log (empty: nothing)
    QString problem; // when !ok: why the folders were left as they are
};

class Installation {
public:
    explicit Installation(const QString& folder);

    QString folder() const { return folder_; }
    QString staging() const { return folder_ + QStringLiteral(".new"); }
    QString previous() const { return folder_ + QStringLiteral(".previous"); }
    QString aside() const { return folder_ + QStringLiteral(".swap"); }
    QString discard() const { return folder_ + QStringLiteral(".discard"); }
    QString stateFile() const { return folder_ + QStringLiteral("-update.state"); }
    QString logFile() const { return folder_ + QStringLiteral("-update.log"); }
    // The client program inside a folder of this kind.
    static QString clientProgram(const QString& folder);

    // Whether the folder is QOR's own, as a release or the Windows installation lays it out:
    // the client with its forms beside it. A system folder where a package put QOR among
    // other programs (/usr/bin) is not; that package's manager updates it.
    bool ownFolder() const;

    // Finishes a swap an interrupted run began, or mends what a run of an older updater left.
    Recovery recover();

    // The installation's own files (config.txt, logo, scans, anything its release does not
    // own) are copied into the new version, in place of any the release carries, with their
    // owner, group and mode; the new version's list of its own files is written.
    bool carryOver(QString* error) const;

    // The new version becomes the installed one and the installed one becomes the previous
    // (replacing any older previous). On failure the installed folder is as it was.
    bool swapIn(QString* error);

    // The previous version comes back, with the installation's own files as they are now;
    // the installed one becomes the previous.
    bool rollback(QString* error);

private:
    bool begin(const QString& operation, const QString& other, QString* error);
    bool completeSwap(const QString& other, QString* error);
    bool finishInstall(QString* error);
    bool carryInto(const QString& target, QString* error) const;
    void step(const QString& name);

    QString folder_;
    QString operation_, installedId_, otherId_;
};

// Removes a folder and everything in it, never following a link; true when it is gone.
bool removeFolder(const QString& folder);

// Copies a folder with everything in it (files keep their permissions; links are left out).
bool copyFolder(const QString& from, const QString& to, QString* error);

} // namespace qor::update
