/*
 * Builds the files a release test needs: Ed25519 keys made with OpenSSL, and raw 32-byte seeds
 * turned back into keys to sign with or to write as PEM. It also builds zip archives field by
 * field. makeZip writes each item's local header and data in turn while it collects the matching
 * central directory entries. It then appends the directory and the end record, so each offset is
 * known as soon as it is written.
 */
#include "TestPackages.h"

#include <QFile>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace qor::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key openPrivateKey(const SigningKey& key)
{
    // An Ed25519 private key is its 32-byte seed, so privateKey must hold at least 32 bytes.
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(key.privateKey.constData()), 32),
               &EVP_PKEY_free);
}

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    // Zip fields are little-endian whatever the host's byte order.
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray deflateRaw(const QByteArray& data)
{
    z_stream z{};
    // A negative window size makes zlib write raw deflate data with no header or checksum of its
    // own, which is what zip method 8 stores.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible output, so one deflate call with Z_FINISH completes;
    // the buffer is then cut down to total_out.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

SigningKey makeKey()
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                   &EVP_PKEY_CTX_free);
    EVP_PKEY* raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        throw std::runtime_error("no Ed25519 key");
    Key pkey(raw, &EVP_PKEY_free);
    SigningKey key;
    // n goes in as the buffer size and comes back as the bytes written, so it is reset before the
    // public key call.
    size_t n = 32;
    key.privateKey.resize(32);
    key.publicKey.resize(32);
    EVP_PKEY_get_raw_private_key(pkey.get(), reinterpret_cast<unsigned char*>(key.privateKey.data()), &n);
    n = 32;
    EVP_PKEY_get_raw_public_key(pkey.get(), reinterpret_cast<unsigned char*>(key.publicKey.data()), &n);
    return key;
}

QString SigningKey::writePem(const QString& path) const
{
    Key pkey = openPrivateKey(*this);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher is given, so the PEM is written unencrypted.
    PEM_write_bio_PrivateKey(bio.get(), pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data, size);
    // The path is returned either way, so a caller can pass it straight on.
    return path;
}

QByteArray sign(const SigningKey& key, const QByteArray& message)
{
    Key pkey = openPrivateKey(key);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 signatures are 64 bytes; Ed25519 takes no separate digest, hence the null digest and
    // the one-shot EVP_DigestSign.
    QByteArray signature(64, '\0');
    size_t n = 64;
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get());
    EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &n,
                   reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
    return signature;
}

QByteArray makeZip(const QList<ZipItem>& items)
{
    QByteArray out, directory;
    for (const ZipItem& item : items) {
        // A trailing slash marks a folder; folders are stored, never deflated.
        const bool folder = item.name.endsWith(QLatin1Char('/'));
        const QByteArray name = item.utf8Name ? item.name.toUtf8() : item.name.toLatin1();
        const bool deflated = item.deflate && !folder;
        const QByteArray packed = deflated ? deflateRaw(item.data) : item.data;
        // The CRC covers the unpacked data, which zip readers check after inflating.
        const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(item.data.constData()), uInt(item.data.size())));
        // Bit 11 of the flags says the name is UTF-8; otherwise the name was written as Latin-1.
        const quint16 flags = item.utf8Name ? 0x800 : 0;
        // The offset of this local header, kept for the central directory entry; for example, a
        // first item "a" stored with 3 bytes takes 30 header bytes plus 1 plus 3, so the second
        // item starts at 34.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, flags);
        put16(out, deflated ? 8 : 0);
        put16(out, 0);
        // The time field is 0 and the date field is a fixed value, the same in both headers, so
        // nothing in an archive depends on when it was made.
        put16(out, 0x5A21);
        put32(out, crc);
        put32(out, quint32(packed.size()));
        put32(out, quint32(item.data.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name + packed;

        put32(directory, 0x02014b50);
        // A high byte of 3 says Unix made the entry, which tells readers to take the mode from the
        // external attributes; 20 alone leaves host 0, as from Windows.
        put16(directory, item.unixMode ? quint16((3 << 8) | 20) : 20);
        put16(directory, 20);
        put16(directory, flags);
        put16(directory, deflated ? 8 : 0);
        put16(directory, 0);
        put16(directory, 0x5A21);
        put32(directory, crc);
        put32(directory, quint32(packed.size()));
        put32(directory, quint32(item.data.size()));
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        // A Unix mode goes in the upper 16 bits of the external attributes; without one, 0x10 is
        // the DOS folder attribute.
        put32(directory, item.unixMode ? item.unixMode << 16 : (folder ? 0x10 : 0));
        put32(directory, offset);
        directory += name;
    }
    // The directory follows the last item's data; the end record gives the directory's size and
    // offset, with items.size() as both the count on this disk and the total.
    const quint32 directoryAt = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(items.size()));
    put16(out, quint16(items.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryAt);
    put16(out, 0);
    return out;
}

} // namespace qor::test
