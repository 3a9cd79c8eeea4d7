#include "OutputFile.h"

#include "Config.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace qor {

FileAccess outputAccess(const Config& config)
{
    const QString shared = config.value(QStringLiteral("sharedoutput")).trimmed();
    return shared.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ? FileAccess::OwnerAndGroup
                                                                           : FileAccess::OwnerOnly;
}

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw FileError(QStringLiteral("Cannot write %1: %2").arg(native(path), reason));
}

QFile::Permissions permissionsFor(FileAccess access)
{
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (access == FileAccess::OwnerAndGroup)
        p |= QFile::ReadGroup;
    return p;
}

// Whether what was written is on the disk, not only in the system's cache.
bool syncToDisk(QFile& file, QString* reason)
{
#ifdef Q_OS_WIN
    if (::_commit(file.handle()) == 0)
        return true;
    *reason = QStringLiteral("the file could not be flushed to the disk");
    return false;
#else
    if (::fsync(file.handle()) == 0)
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
}

bool replace(const QString& from, const QString& to, QString* reason)
{
#ifdef Q_OS_WIN
    if (::MoveFileExW(reinterpret_cast<const wchar_t*>(native(from).utf16()),
                      reinterpret_cast<const wchar_t*>(native(to).utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *reason = QStringLiteral("the file could not be put in place (error %1)").arg(::GetLastError());
    return false;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
}

// The new name is only lasting once the folder that holds it is on the disk too.
bool syncFolder(const QString& folder, QString* reason)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    Q_UNUSED(reason);
    return true; // MOVEFILE_WRITE_THROUGH returns once the move is on the disk
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
#endif
}

#ifndef Q_OS_WIN
// A staging file is held locked by the process writing it; one nobody holds was left by a
// process that was killed, and goes before a new one is made for the same name.
void removeAbandoned(const QDir& folder, const QString& fileName)
{
    const QString prefix = QLatin1Char('.') + fileName + QLatin1Char('.');
    const QStringList found = folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : found) {
        const QString path = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            QFile::remove(path + QStringLiteral("-journal"));
            QFile::remove(path);
        }
        ::close(fd);
    }
}
#endif

} // namespace

// Unbuffered writes, each checked to its last byte: a short write is a failure, never a
// smaller file.
class OutputFile::Device : public QIODevice {
public:
    explicit Device(const QString& path) : file_(path) {}

    bool start()
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QFile& file() { return file_; }
    qint64 written() const { return written_; }
    const QString& failure() const { return failure_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (!failure_.isEmpty())
            return -1;
        qint64 done = 0;
        while (done < len) {
            const qint64 n = file_.write(data + done, len - done);
            if (n <= 0) {
                failure_ = file_.errorString();
                if (failure_.isEmpty())
                    failure_ = QStringLiteral("the disk took only part of the file");
                written_ += done;
                return -1;
            }
            done += n;
        }
        written_ += done;
        return done;
    }

private:
    QFile file_;
    qint64 written_ = 0;
    QString failure_;
};

OutputFile::OutputFile(const QString& path, FileAccess access) : path_(path)
{
    const QFileInfo info(path);
#ifndef Q_OS_WIN
    removeAbandoned(QDir(info.absolutePath()), info.fileName());
#endif
    // A hidden name of its own beside the final one, on the same disk, so the rename is atomic.
    QTemporaryFile staging(QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName()
                                                              + QStringLiteral(".XXXXXX")));
    staging.setAutoRemove(false);
    if (!staging.open())
        fail(path, staging.errorString());
    staging_ = staging.fileName();
#ifndef Q_OS_WIN
    // Held through a descriptor of its own, so that it outlives the closing below.
    lock_ = ::fcntl(int(staging.handle()), F_DUPFD_CLOEXEC, 0);
    if (lock_ >= 0)
        ::flock(lock_, LOCK_EX | LOCK_NB);
#endif
    // Owner-only from the start (and group-readable only when asked), before any data goes in.
    if (!staging.setPermissions(permissionsFor(access))) {
        const QString reason = staging.errorString();
        staging.remove();
#ifndef Q_OS_WIN
        if (lock_ >= 0)
            ::close(lock_); // the destructor does not run after a throw here
#endif
        fail(path, reason);
    }
    staging.close();
}

OutputFile::~OutputFile()
{
    device_.reset();
    if (!committed_ && !staging_.isEmpty())
        QFile::remove(staging_);
#ifndef Q_OS_WIN
    if (lock_ >= 0)
        ::close(lock_);
#endif
}

QIODevice& OutputFile::device()
{
    if (!device_) {
        device_ = std::make_unique<Device>(staging_);
        if (!device_->start())
            fail(path_, device_->file().errorString());
    }
    return *device_;
}

bool OutputFile::failed() const
{
    return device_ && !device_->failure().isEmpty();
}

void OutputFile::commit()
{
    if (committed_)
        return;
    if (failed())
        fail(path_, device_->failure());
    QFile own(staging_);
    QFile& file = device_ ? device_->file() : own;
    if (!device_ && !file.open(QIODevice::ReadWrite))
        fail(path_, file.errorString());
    QString reason;
    if (!file.flush())
        fail(path_, file.errorString());
    if (!syncToDisk(file, &reason))
        fail(path_, reason);
    const qint64 size = file.size();
    if (size <= 0)
        fail(path_, QStringLiteral("nothing was written"));
    if (device_ && size != device_->written())
        fail(path_, QStringLiteral("only %1 of %2 bytes reached the disk").arg(size).arg(device_->written()));
    if (device_)
        device_->close();
    file.close();
    if (file.error() != QFileDevice::NoError)
        fail(path_, file.errorString());
    if (!replace(staging_, path_, &reason))
        fail(path_, reason);
    committed_ = true;
    if (!syncFolder(QFileInfo(path_).absolutePath(), &reason))
        fail(path_, QStringLiteral("the file is in place but its folder could not be synced: ") + reason);
}

} // namespace qor
