#pragma once
#include "Error.h"

#include <QFile>
#include <QIODevice>
#include <QString>
#include <memory>

namespace qor {

struct Config;

// A file that cannot be written, synced or put in its place.
class FileError : public Error {
public:
    using Error::Error;
};

// Who may read a file of patient data: its owner alone, or its owner's group as well.
enum class FileAccess { OwnerOnly, OwnerAndGroup };

// "sharedoutput: yes" in the installation settings lets the owner's group read the exports.
FileAccess outputAccess(const Config& config);

// A file of patient data written beside its final name and put in its place only when every
// byte is known to be on the disk: a full disk, a failed write or a killed process leaves what
// was there before untouched (a killed process's staging file goes when the name is next
// written). The file never exists readable by anyone but its owner (and group, when asked).
class OutputFile {
public:
    // Creates the staging file beside path; throws FileError when the folder refuses it.
    explicit OutputFile(const QString& path, FileAccess access = FileAccess::OwnerOnly);
    ~OutputFile(); // removes the staging file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const QString& path() const { return path_; }
    // Where the contents go before the commit, for a writer that opens files by name (SQLite).
    const QString& stagingPath() const { return staging_; }
    // Writes through to the staging file; the first failed or short write is remembered and
    // fails every later one and the commit.
    QIODevice& device();
    bool failed() const;

    // Checks every write, syncs the file, renames it over the final name and syncs the folder.
    // An empty file is a failure. Throws FileError; the final name is then left as it was.
    void commit();

private:
    class Device;
    QString path_;
    QString staging_;
    std::unique_ptr<Device> device_;
    bool committed_ = false;
    int lock_ = -1; // held while the staging file is being written
};

} // namespace qor
