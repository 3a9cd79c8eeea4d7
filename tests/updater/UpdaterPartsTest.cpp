// The updater's parts on their own: addresses, signatures, unpacking and the folder swap.
#include "Installation.h"
#include "Signature.h"
#include "TestPackages.h"
#include "UpdateServer.h"
#include "ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor::update;
using namespace qor::test;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text.toUtf8());
}

} // namespace

TEST(UpdateServer, AddressesFromAHostOrAUrl)
{
    const struct {
        const char* server;
        const char* url; // empty: refused
    } cases[] = {
        {"updates.hospital.local", "http://updates.hospital.local/QOR/index.php?id=2"},
        {" 10.0.0.5:8080 ", "http://10.0.0.5:8080/QOR/index.php?id=2"},
        {"http://updates.hospital.local/", "http://updates.hospital.local/QOR/index.php?id=2"},
        {"https://updates.hospital.local", "https://updates.hospital.local/QOR/index.php?id=2"},
        {"HTTPS://updates.hospital.local/releases/", "https://updates.hospital.local/releases/QOR/index.php?id=2"},
        {"", ""},
        {"ftp://updates.hospital.local", ""},
        {"http://", ""},
        {"updates.hospital.local/?x=1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const QUrl url = serverUrl(QLatin1String(c.server), kReleaseMomentPath);
        EXPECT_EQ(url.isValid(), *c.url != 0);
        if (*c.url) {
            EXPECT_EQ(url.toString(), QLatin1String(c.url));
        }
    }
    EXPECT_EQ(serverUrl(QStringLiteral("dl.local"), kPackagePath).toString(), QStringLiteral("http://dl.local/QOR-kvbr/QOR.zip"));
    EXPECT_EQ(serverUrl(QStringLiteral("dl.local"), kSignaturePath).toString(),
              QStringLiteral("http://dl.local/QOR-kvbr/QOR.zip.sig"));
}

TEST(Signature, OnlyTheKeysOwnSignatureOfTheseBytesPasses)
{
    const SigningKey key = makeKey();
    const SigningKey other = makeKey();
    const QByteArray package = makeZip({{QStringLiteral("QOR"), "v2"}});
    const QByteArray good = sign(key, package);
    QByteArray tampered = package;
    tampered[10] = char(tampered[10] ^ 0x01);

    EXPECT_TRUE(verifySignature(key.publicKey, package, good));
    EXPECT_FALSE(verifySignature(key.publicKey, tampered, good));
    EXPECT_FALSE(verifySignature(key.publicKey, package.left(package.size() - 1), good));
    EXPECT_FALSE(verifySignature(key.publicKey, package, sign(other, package)));
    EXPECT_FALSE(verifySignature(other.publicKey, package, good));
    EXPECT_FALSE(verifySignature(key.publicKey, package, QByteArray(64, '\0')));
    EXPECT_FALSE(verifySignature(key.publicKey, package, good.left(63)));
}

TEST(Signature, KeysAndSignaturesAsTheyAreWritten)
{
    const SigningKey key = makeKey();
    EXPECT_EQ(parseUpdateKey(key.updateKey()), key.publicKey);
    EXPECT_EQ(parseUpdateKey(QStringLiteral("  ") + key.updateKey() + QStringLiteral(" ")), key.publicKey);
    const QByteArray der = QByteArray::fromHex("302a300506032b6570032100") + key.publicKey;
    EXPECT_EQ(parseUpdateKey(QString::fromLatin1(der.toBase64())), key.publicKey);
    for (const char* bad : {"", "not base64 at all!", "AAAA", "MCowBQYDK2VwAyEA"})
        EXPECT_FALSE(parseUpdateKey(QLatin1String(bad))) << bad;

    const QByteArray signature = sign(key, "x");
    EXPECT_EQ(parseSignature(signature), signature);
    EXPECT_EQ(parseSignature(signature.toBase64() + "\n"), signature);
    EXPECT_FALSE(parseSignature(QByteArray()));
    EXPECT_FALSE(parseSignature(signature.left(32)));
    EXPECT_FALSE(parseSignature("<html>404</html>"));
}

TEST(Unzip, UnpacksStoredAndDeflatedFilesWithTheirModes)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    const QByteArray big(100000, 'a');
    QString error;
    ASSERT_TRUE(unzipTo(makeZip({{QStringLiteral("QOR"), "#!/bin/sh\n", false, 0100755},
                                 {QStringLiteral("forms/"), {}, false, 040755},
                                 {QStringLiteral("forms/cf4.svg"), big, true},
                                 {QStringLiteral("notes/readme.txt"), "made on Windows", true, 0},
                                 {QStringLiteral("empty.txt"), {}, true}}),
                        out, &error))
        << error.toStdString();
    EXPECT_EQ(readText(out + QStringLiteral("/QOR")), QStringLiteral("#!/bin/sh\n"));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/QOR")).isExecutable());
    EXPECT_FALSE(QFileInfo(out + QStringLiteral("/forms/cf4.svg")).isExecutable());
    EXPECT_EQ(QFileInfo(out + QStringLiteral("/forms/cf4.svg")).size(), big.size());
    EXPECT_EQ(readText(out + QStringLiteral("/notes/readme.txt")), QStringLiteral("made on Windows"));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/empty.txt")));
}

TEST(Unzip, RefusesWhatCouldLandOutsideOrIsDamaged)
{
    const QByteArray good = makeZip({{QStringLiteral("QOR"), QByteArray(5000, 'q')}});
    QByteArray flipped = good;
    flipped[40] = char(flipped[40] ^ 0x55); // inside the compressed data
    const struct {
        const char* what;
        QByteArray archive;
    } cases[] = {
        {"parent folder", makeZip({{QStringLiteral("../QOR"), "x"}})},
        {"deeper parent", makeZip({{QStringLiteral("forms/../../evil"), "x"}})},
        {"absolute", makeZip({{QStringLiteral("/etc/evil"), "x"}})},
        {"backslash", makeZip({{QStringLiteral("..\\evil"), "x"}})},
        {"drive letter", makeZip({{QStringLiteral("C:/evil"), "x"}})},
        {"link", makeZip({{QStringLiteral("QOR"), "/bin/sh", false, 0120777}})},
        {"twice", makeZip({{QStringLiteral("QOR"), "a"}, {QStringLiteral("qor"), "b"}})},
        {"cut short", good.left(good.size() / 2)},
        {"damaged", flipped},
        {"not a zip", QByteArray("<html>Not Found</html>")},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QString error;
        EXPECT_FALSE(unzipTo(c.archive, dir.filePath(QStringLiteral("inner/out")), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("evil"))));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("inner/QOR"))));
    }
}

TEST(InstalledFolder, OnlyAFolderOfQorsOwnIsUpdated)
{
    QTemporaryDir root;
    const auto at = [&](const char* path) { return root.filePath(QLatin1String(path)); };
    writeText(Installation::clientProgram(at("release")), QStringLiteral("client"));
    writeText(at("release/forms/frp_CF4.json"), QStringLiteral("{}"));
    writeText(Installation::clientProgram(at("usr/bin")), QStringLiteral("client")); // a system package's layout
    writeText(at("usr/share/qor/forms/frp_CF4.json"), QStringLiteral("{}"));
    writeText(at("formsonly/forms/frp_CF4.json"), QStringLiteral("{}"));
    struct Case {
        const char* folder;
        bool own;
    } cases[] = {{"release", true}, {"usr/bin", false}, {"formsonly", false}, {"missing", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Installation(at(c.folder)).ownFolder(), c.own) << c.folder;
}

class Swap : public ::testing::Test {
protected:
    void SetUp() override
    {
        installed = root.filePath(QStringLiteral("QOR"));
        writeText(installed + QStringLiteral("/QOR"), QStringLiteral("v1"));
        writeText(installed + QStringLiteral("/config.txt"), QStringLiteral("server: db"));
        writeText(installed + QStringLiteral("/forms/cf4-page1.png"), QStringLiteral("hospital scan"));
        writeText(installed + QStringLiteral("/forms/cf4.json"), QStringLiteral("old template"));
    }
    void stageV2(Installation& installation)
    {
        writeText(installation.staging() + QStringLiteral("/QOR"), QStringLiteral("v2"));
        writeText(installation.staging() + QStringLiteral("/forms/cf4.json"), QStringLiteral("new template"));
    }
    QString installedText(const char* file) const { return readText(installed + QLatin1Char('/') + QLatin1String(file)); }

    QTemporaryDir root;
    QString installed;
};

TEST_F(Swap, TheNewVersionKeepsTheInstallationsOwnFilesAndThePreviousIsKept)
{
    Installation installation(installed);
    stageV2(installation);
    QString error;
    ASSERT_TRUE(installation.carryOver(&error)) << error.toStdString();
    ASSERT_TRUE(installation.swapIn(&error)) << error.toStdString();
    EXPECT_EQ(installedText("QOR"), QStringLiteral("v2"));
    EXPECT_EQ(installedText("forms/cf4.json"), QStringLiteral("new template"));
    EXPECT_EQ(installedText("config.txt"), QStringLiteral("server: db"));
    EXPECT_EQ(installedText("forms/cf4-page1.png"), QStringLiteral("hospital scan"));
    EXPECT_EQ(readText(installation.previous() + QStringLiteral("/QOR")), QStringLiteral("v1"));
    EXPECT_FALSE(QFileInfo::exists(installation.staging()));

    // One rollback brings v1 back, and v2 waits as the previous.
    ASSERT_TRUE(installation.rollback(&error)) << error.toStdString();
    EXPECT_EQ(installedText("QOR"), QStringLiteral("v1"));
    EXPECT_EQ(installedText("forms/cf4.json"), QStringLiteral("old template"));
    EXPECT_EQ(readText(installation.previous() + QStringLiteral("/QOR")), QStringLiteral("v2"));

    // A later update replaces the older previous.
    stageV2(installation);
    writeText(installation.staging() + QStringLiteral("/QOR"), QStringLiteral("v3"));
    ASSERT_TRUE(installation.swapIn(&error));
    EXPECT_EQ(installedText("QOR"), QStringLiteral("v3"));
    EXPECT_EQ(readText(installation.previous() + QStringLiteral("/QOR")), QStringLiteral("v1"));
}

TEST_F(Swap, NothingToSwapOrRollBackLeavesTheInstallationAlone)
{
    Installation installation(installed);
    QString error;
    EXPECT_FALSE(installation.swapIn(&error));
    EXPECT_FALSE(installation.rollback(&error));
    EXPECT_EQ(installedText("QOR"), QStringLiteral("v1"));
}

TEST_F(Swap, AnInterruptedUpdateIsMendedOnTheNextRun)
{
    Installation installation(installed);
    // Stopped after unpacking, before the swap: the installation works and the leftover goes.
    stageV2(installation);
    EXPECT_EQ(installation.recover().done, QStringLiteral("removed an unfinished new version"));
    EXPECT_EQ(installedText("QOR"), QStringLiteral("v1"));
    EXPECT_FALSE(QFileInfo::exists(installation.staging()));
    EXPECT_TRUE(installation.recover().done.isEmpty());

    // Stopped between the renames of a swap done in steps: the version set aside comes back.
    ASSERT_TRUE(QDir().rename(installed, installation.previous()));
    EXPECT_FALSE(installation.recover().done.isEmpty());
    EXPECT_EQ(installedText("QOR"), QStringLiteral("v1"));
    ASSERT_TRUE(QDir().rename(installed, installed + QStringLiteral(".swap")));
    EXPECT_FALSE(installation.recover().done.isEmpty());
    EXPECT_EQ(installedText("QOR"), QStringLiteral("v1"));
}
