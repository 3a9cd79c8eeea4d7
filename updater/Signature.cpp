/*
 * Parses an Ed25519 public key and a signature from their base64 or raw forms and verifies a
 * message against them with OpenSSL; parsing and verification each refuse input of the wrong size.
 */
#include "Signature.h"

#include <openssl/evp.h>

#include <memory>

namespace qor::update {

namespace {

constexpr int kKeySize = 32;
constexpr int kSignatureSize = 64;
// The DER prefix of an Ed25519 public key (SubjectPublicKeyInfo, OID 1.3.101.112).
const QByteArray kDerPrefix = QByteArray::fromHex("302a300506032b6570032100");

std::optional<QByteArray> fromBase64(const QByteArray& text)
{
    // Trimmed first so a trailing newline passes; any other character outside base64 fails the
    // decode.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

std::optional<QByteArray> parseUpdateKey(const QString& text)
{
    const auto bytes = fromBase64(text.toLatin1());
    if (!bytes)
        return std::nullopt;
    // A raw 32-byte key, or a 44-byte form that starts with the 12-byte prefix and is cut down to
    // its last 32 bytes.
    if (bytes->size() == kKeySize)
        return bytes;
    if (bytes->size() == kDerPrefix.size() + kKeySize && bytes->startsWith(kDerPrefix))
        return bytes->mid(kDerPrefix.size());
    return std::nullopt;
}

std::optional<QByteArray> parseSignature(const QByteArray& file)
{
    // A 64-byte file is taken as the raw signature; 64 base64 characters decode to only 48 bytes,
    // so the two forms cannot be confused.
    if (file.size() == kSignatureSize)
        return file;
    const auto bytes = fromBase64(file);
    if (bytes && bytes->size() == kSignatureSize)
        return bytes;
    return std::nullopt;
}

bool verifySignature(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    if (publicKey.size() != kKeySize || signature.size() != kSignatureSize)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                    size_t(publicKey.size())),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 uses no separate digest, so the digest type is null and the message is verified in
    // one EVP_DigestVerify call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only a return of 1 accepts; 0 and negative error codes both reject.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size()))
        == 1;
}

} // namespace qor::update
