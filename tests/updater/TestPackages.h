#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Release packages made in the test: signing keys, signatures and zip archives written
// byte by byte, so odd archives are as easy to make as good ones.
namespace qor::test {

struct SigningKey {
    QByteArray privateKey; // the 32-byte seed
    QByteArray publicKey;  // the 32 key bytes
    QString updateKey() const { return QString::fromLatin1(publicKey.toBase64()); } // "updatekey:"
    QString writePem(const QString& path) const;                                      // for the release script
};

SigningKey makeKey();
QByteArray sign(const SigningKey& key, const QByteArray& message);

struct ZipItem {
    QString name;
    QByteArray data;
    bool deflate = true;
    quint32 unixMode = 0100644; // 0: written as from Windows, without a mode
    bool utf8Name = false;
};
QByteArray makeZip(const QList<ZipItem>& items);

} // namespace qor::test
