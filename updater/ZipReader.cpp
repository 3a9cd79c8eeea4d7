/*
 * Unpacks a zip held wholly in memory by working back from its end: it finds and checks the
 * end-of-directory record, then walks the central directory one entry at a time. Each entry's
 * name, flags and mode are vetted before anything is written. Its data is then found through the
 * local header, copied or inflated, and checked against the recorded size and CRC-32 before the
 * file is written under the folder. Bytes gives bounds tests and little-endian reads, fail turns
 * each refusal into false with a reason, and the first bad entry stops the run.
 */
#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>

#include <zlib.h>

namespace qor::update {

namespace {

// Signatures of the three zip records, and the fixed sizes of those records before their
// variable-length parts.
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr int kEndSize = 22;
constexpr int kEntrySize = 46;
constexpr int kLocalSize = 30;

// Holds only a reference, so the array must outlive it; u16, u32 and at read without checking, so
// callers test has first.
class Bytes {
public:
    explicit Bytes(const QByteArray& data) : data_(data) {}
    // Negative offsets or lengths are refused; for example at 10 with n 12 fits a 22-byte array
    // exactly, since 22 <= 22.
    bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at + n <= data_.size(); }
    quint16 u16(qint64 at) const { return qFromLittleEndian<quint16>(data_.constData() + at); }
    quint32 u32(qint64 at) const { return qFromLittleEndian<quint32>(data_.constData() + at); }
    const char* at(qint64 offset) const { return data_.constData() + offset; }
    qint64 size() const { return data_.size(); }

private:
    const QByteArray& data_;
};

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// A relative name whose parts are plain names: nothing above, beside or outside the folder.
bool safeName(const QString& name)
{
    // Backslashes, colons and NUL are refused so that Windows-style names such as "C:x" or
    // "a\..\b" cannot reach outside the folder.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    QString path = name;
    // One trailing slash marks a folder entry and is dropped; "a//" still leaves an empty part and
    // is refused.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

bool inflateRaw(const char* in, qint64 inSize, QByteArray& out)
{
    z_stream z{};
    // Negative window bits select raw deflate with no zlib header, which is how zip stores its
    // data.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    z.avail_in = uInt(inSize);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    // The caller sizes out to the recorded size, so success means the stream ended and filled out
    // exactly; data that is longer stops for lack of room and fails.
    const bool whole = rc == Z_STREAM_END && z.total_out == uLong(out.size());
    inflateEnd(&z);
    return whole;
}

} // namespace

bool unzipTo(const QByteArray& archive, const QString& folder, QString* error, const UnzipLimits& limits)
{
    const Bytes b(archive);
    if (archive.size() < kEndSize)
        return fail(error, QStringLiteral("the package is not a zip archive"));
    qint64 end = -1;
    // The end record is 22 bytes followed by a comment of up to 0xFFFF bytes, so the scan starts
    // at the last place it can begin and goes back at most that far; for a 100-byte archive that
    // means offsets 78 down to 0.
    for (qint64 at = archive.size() - kEndSize; at >= 0 && at >= archive.size() - kEndSize - 0xFFFF; --at)
        if (b.u32(at) == kEndOfDirectory) {
            end = at;
            break;
        }
    if (end < 0)
        return fail(error, QStringLiteral("the package is not a zip archive (or it is incomplete)"));
    const quint16 count = b.u16(end + 10);
    const quint32 directorySize = b.u32(end + 12);
    const quint32 directoryAt = b.u32(end + 16);
    // Both disk numbers must be 0, and the entries on this disk must equal the total.
    if (b.u16(end + 4) != 0 || b.u16(end + 6) != 0 || count != b.u16(end + 8))
        return fail(error, QStringLiteral("the package spans several files"));
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryAt == 0xFFFFFFFF)
        return fail(error, QStringLiteral("the package uses zip64, which is not supported"));
    if (count > limits.maxEntries)
        return fail(error, QStringLiteral("the package has too many files"));
    // The directory must lie inside the archive and end before the end record.
    if (!b.has(directoryAt, directorySize) || qint64(directoryAt) + directorySize > end)
        return fail(error, QStringLiteral("the package's table of contents is damaged"));

    const QDir root(folder);
    if (!root.mkpath(QStringLiteral(".")))
        return fail(error, QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(folder)));
    QSet<QString> seen;
    qint64 total = 0;
    qint64 at = directoryAt;
    for (int i = 0; i < count; ++i) {
        if (!b.has(at, kEntrySize) || b.u32(at) != kDirectoryEntry)
            return fail(error, QStringLiteral("the package's table of contents is damaged"));
        const quint16 madeBy = b.u16(at + 4);
        const quint16 flags = b.u16(at + 8);
        const quint16 method = b.u16(at + 10);
        const quint32 crc = b.u32(at + 16);
        const quint32 packed = b.u32(at + 20);
        const quint32 size = b.u32(at + 24);
        const quint16 nameLength = b.u16(at + 28);
        const quint16 extraLength = b.u16(at + 30);
        const quint16 commentLength = b.u16(at + 32);
        const quint32 external = b.u32(at + 38);
        const quint32 localAt = b.u32(at + 42);
        if (!b.has(at + kEntrySize, nameLength))
            return fail(error, QStringLiteral("the package's table of contents is damaged"));
        const QByteArray rawName(b.at(at + kEntrySize), nameLength);
        // Flag bit 0x800 marks UTF-8 names; without it the name is read as Latin-1.
        const QString name = (flags & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        // The extra and comment lengths are not bounds-checked here; the has test at the start of
        // the next entry catches an overrun.
        at += kEntrySize + nameLength + extraLength + commentLength;

        if (!safeName(name))
            return fail(error, QStringLiteral("the package holds a file named \"%1\" outside its folder").arg(name));
        // Names are compared in lower case, so "A.txt" and "a.txt" clash, as they would overwrite
        // each other on a case-insensitive file system.
        const QString key = name.toLower();
        if (seen.contains(key))
            return fail(error, QStringLiteral("the package holds \"%1\" twice").arg(name));
        seen.insert(key);
        if (flags & 0x1)
            return fail(error, QStringLiteral("the package holds an encrypted file"));
        // A high made-by byte of 3 means Unix; its mode then sits in the top 16 bits of the
        // external attributes, where file type 0120000 is a link.
        const bool unixMode = (madeBy >> 8) == 3;
        const quint32 mode = unixMode ? external >> 16 : 0;
        if (unixMode && (mode & 0170000) == 0120000)
            return fail(error, QStringLiteral("the package holds a link (\"%1\")").arg(name));
        if (packed == 0xFFFFFFFF || size == 0xFFFFFFFF || localAt == 0xFFFFFFFF)
            return fail(error, QStringLiteral("the package uses zip64, which is not supported"));

        // Folder entries only create the folder; their sizes and data are not looked at.
        if (name.endsWith(QLatin1Char('/'))) {
            if (!root.mkpath(name))
                return fail(error, QStringLiteral("cannot create the folder %1").arg(name));
            continue;
        }
        if (method != 0 && method != 8)
            return fail(error, QStringLiteral("the package holds \"%1\" compressed in an unknown way").arg(name));
        // The limit is applied to the recorded unpacked size before any memory is allocated;
        // inflateRaw then refuses data that does not produce exactly that size.
        total += size;
        if (total > limits.maxTotalBytes)
            return fail(error, QStringLiteral("the package unpacks to more than %1 bytes").arg(limits.maxTotalBytes));
        if (!b.has(localAt, kLocalSize) || b.u32(localAt) != kLocalHeader)
            return fail(error, QStringLiteral("the package is damaged at \"%1\"").arg(name));
        // The data follows the 30-byte local header and its own name and extra fields, whose
        // lengths may differ from the directory's; for example localAt 0 with lengths 8 and 4
        // gives dataAt 42.
        const qint64 dataAt = qint64(localAt) + kLocalSize + b.u16(localAt + 26) + b.u16(localAt + 28);
        // Entry data must end before the directory starts.
        if (!b.has(dataAt, packed) || dataAt + packed > directoryAt)
            return fail(error, QStringLiteral("the package is damaged at \"%1\"").arg(name));

        QByteArray content;
        if (method == 0) {
            if (packed != size)
                return fail(error, QStringLiteral("the package is damaged at \"%1\"").arg(name));
            content = QByteArray(b.at(dataAt), size);
        } else {
            content.resize(size);
            if (!inflateRaw(b.at(dataAt), packed, content))
                return fail(error, QStringLiteral("the package is damaged at \"%1\"").arg(name));
        }
        if (crc32(0L, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())) != crc)
            return fail(error, QStringLiteral("the package is damaged at \"%1\" (checksum)").arg(name));

        const QString path = root.filePath(name);
        // Creates parent folders for files whose folders have no entries of their own.
        if (!root.mkpath(QFileInfo(path).path()))
            return fail(error, QStringLiteral("cannot create the folder of %1").arg(name));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size() || !out.flush())
            return fail(error, QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        out.close();
        // Only execute bits are copied from the mode and added to the permissions the file already
        // has; the owner bit sets both ExeOwner and ExeUser.
        if (unixMode && (mode & 0111)) {
            QFileDevice::Permissions p = out.permissions();
            if (mode & 0100)
                p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
            if (mode & 0010)
                p |= QFileDevice::ExeGroup;
            if (mode & 0001)
                p |= QFileDevice::ExeOther;
            out.setPermissions(p);
        }
    }
    return true;
}

} // namespace qor::update
