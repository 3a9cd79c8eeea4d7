#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Detached Ed25519 signatures of release packages.
namespace qor::update {

// The installation's public key ("updatekey:"): base64 of the 32 key bytes, or of the key
// in its DER form (as `openssl pkey -pubout -outform DER` writes it). Nothing when malformed.
std::optional<QByteArray> parseUpdateKey(const QString& text);

// A signature file: the 64 signature bytes as they are, or as base64 text.
std::optional<QByteArray> parseSignature(const QByteArray& file);

// True only when signature is publicKey's signature of exactly these bytes.
bool verifySignature(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

} // namespace qor::update
