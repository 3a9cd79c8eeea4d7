// QOR-updater run as a program against a download server on loopback: a signed release
// installs and QOR starts again; anything else leaves the installed version as it was and
// starts it again.
#include "LoopbackHttpServer.h"
#include "TestPackages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor::test;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// A stand-in for QOR that writes down which version started, and where.
QByteArray client(const char* version)
{
    return QByteArray("#!/bin/sh\necho \"") + version + " $(pwd)\" >> \"$QOR_TEST_MARKER\"\n";
}

} // namespace

class UpdaterRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        installed = root.filePath(QStringLiteral("QOR"));
        site = root.filePath(QStringLiteral("site"));
        marker = root.filePath(QStringLiteral("started.txt"));
        server.serveFolder(site);
        writeFile(installed + QStringLiteral("/QOR"), client("v1"), true);
        writeFile(installed + QStringLiteral("/forms/cf4-page1.png"), "the hospital's own scan");
        writeConfig(key.updateKey());
    }

    void writeConfig(const QString& updateKey, const QString& downloadServer = {})
    {
        const QString server_ = downloadServer.isEmpty() ? QStringLiteral("127.0.0.1:%1").arg(server.port()) : downloadServer;
        QString text = QStringLiteral("server: db.hospital.local\ndb: HIS\npassword: not-for-the-log\n"
                                      "downloadserver: %1\n").arg(server_);
        if (!updateKey.isNull())
            text += QStringLiteral("updatekey: %1\n").arg(updateKey);
        writeFile(installed + QStringLiteral("/config.txt"), text.toUtf8());
    }

    QByteArray v2Package(bool withClient = true) const
    {
        QList<ZipItem> items{{QStringLiteral("forms/cf4.json"), "{\"pages\": []}"},
                             {QStringLiteral("QOR-updater"), "stand-in", true, 0100755}};
        if (withClient)
            items.prepend({QStringLiteral("QOR"), client("v2"), false, 0100755}); // stored: its text is findable
        return makeZip(items);
    }

    void publish(const QByteArray& package, const QByteArray& signature)
    {
        writeFile(site + QStringLiteral("/QOR-kvbr/QOR.zip"), package);
        if (signature.isNull())
            QFile::remove(site + QStringLiteral("/QOR-kvbr/QOR.zip.sig"));
        else
            writeFile(site + QStringLiteral("/QOR-kvbr/QOR.zip.sig"), signature);
    }

    // Runs the updater as the client starts it, from the client's folder, and waits for it.
    int runUpdater(QStringList arguments, const QString& program = QStringLiteral(QOR_UPDATER_PROGRAM))
    {
        QProcess updater;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QOR_TEST_MARKER"), marker);
        updater.setProcessEnvironment(env);
        updater.setWorkingDirectory(installed);
        updater.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        updater.start(program, arguments);
        EXPECT_TRUE(updater.waitForStarted(10000));
        // The loop keeps running so the web server in this process can answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return updater.state() == QProcess::NotRunning; }, 60000));
        return updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -1;
    }

    int update(const QStringList& more = {})
    {
        return runUpdater(QStringList{QStringLiteral("2"), QStringLiteral("--unattended"), QStringLiteral("--install"),
                                      installed}
                          + more);
    }

    // The versions of QOR started so far, waiting a while for the next one to write.
    QStringList started(int expected)
    {
        (void)QTest::qWaitFor([&] { return readText(marker).count(u'\n') >= expected; }, 15000);
        QStringList lines = readText(marker).split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = line.section(u' ', 0, 0) + (line.section(u' ', 1) == installed ? QString() : QStringLiteral(" elsewhere"));
        return lines;
    }

    QString installedClient() const { return readText(installed + QStringLiteral("/QOR")); }
    QString log() const { return readText(installed + QStringLiteral("-update.log")); }

    QTemporaryDir root;
    LoopbackHttpServer server;
    SigningKey key = makeKey();
    QString installed, site, marker;
};

TEST_F(UpdaterRun, ASignedReleaseMadeByTheReleaseScriptInstallsAndStartsAgain)
{
    // The release as an installation's operator makes it.
    const QString build = root.filePath(QStringLiteral("build"));
    writeFile(build + QStringLiteral("/QOR"), client("v2"), true);
    writeFile(build + QStringLiteral("/forms/cf4.json"), "{\"pages\": []}");
    writeFile(root.filePath(QStringLiteral("fixes.txt")), "Fixed the CF4 print\n");
    const QString pem = key.writePem(root.filePath(QStringLiteral("release-key.pem")));
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"), {QStringLiteral(QOR_RELEASE_SCRIPT), QStringLiteral("pack"), QStringLiteral("--from"),
                                         build, QStringLiteral("--released"), QStringLiteral("2021-03-01T09:30:00"),
                                         QStringLiteral("--out"), site, QStringLiteral("--key"), pem,
                                         QStringLiteral("--fixes"), root.filePath(QStringLiteral("fixes.txt"))});
    ASSERT_TRUE(script.waitForFinished(60000));
    const QString said = QString::fromUtf8(script.readAll());
    ASSERT_EQ(script.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("updatekey: ") + key.updateKey())) << said.toStdString();
    EXPECT_EQ(readText(site + QStringLiteral("/QOR/index.php")), QStringLiteral("2021-03-01T09:30:00"));
    EXPECT_EQ(readText(site + QStringLiteral("/QOR/bugsfix.php")), QStringLiteral("Fixed the CF4 print\n"));
    EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("/QOR/updates.php")));

    ASSERT_EQ(update(), 0) << log().toStdString();
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v2")));
    EXPECT_TRUE(QFileInfo(installed + QStringLiteral("/QOR")).isExecutable());
    EXPECT_EQ(readText(installed + QStringLiteral("/forms/cf4-page1.png")), QStringLiteral("the hospital's own scan"));
    EXPECT_TRUE(readText(installed + QStringLiteral("/config.txt")).contains(QStringLiteral("updatekey:")));
    EXPECT_EQ(readText(installed + QStringLiteral(".previous/QOR")), QString::fromUtf8(client("v1")));
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".new")));
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v2")}); // in the folder the client ran in
    EXPECT_EQ(server.requests(), (QStringList{"/QOR-kvbr/QOR.zip", "/QOR-kvbr/QOR.zip.sig"}));
    EXPECT_FALSE(log().contains(QStringLiteral("not-for-the-log")));

    // One rollback brings the version before back, and starts it.
    ASSERT_EQ(runUpdater({QStringLiteral("--rollback"), QStringLiteral("--unattended"), QStringLiteral("--install"),
                          installed}),
              0);
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
    EXPECT_EQ(started(2), (QStringList{QStringLiteral("v2"), QStringLiteral("v1")}));
}

TEST_F(UpdaterRun, AnythingButAWholeSignedReleaseIsRefusedAndTheOldVersionStartsAgain)
{
    const SigningKey stranger = makeKey();
    const QByteArray package = v2Package();
    QByteArray tampered = package;
    ASSERT_GT(tampered.indexOf("echo \"v2"), 0);
    tampered[tampered.indexOf("echo \"v2") + 7] = '3'; // a different program, same length
    const struct {
        const char* what;
        QByteArray package;
        QByteArray signature; // null: none published
        QString updateKey;    // null: none configured
        LoopbackHttpServer::Behaviour delivery;
        const char* logged;
    } cases[] = {
        {"tampered", tampered, sign(key, package), key.updateKey(), LoopbackHttpServer::Behaviour::Normal,
         "signature does not match"},
        {"signed by another key", package, sign(stranger, package), key.updateKey(),
         LoopbackHttpServer::Behaviour::Normal, "signature does not match"},
        {"checked against another key", package, sign(key, package), stranger.updateKey(),
         LoopbackHttpServer::Behaviour::Normal, "signature does not match"},
        {"unsigned", package, QByteArray(), key.updateKey(), LoopbackHttpServer::Behaviour::Normal,
         "unsigned package is never installed"},
        {"cut short", package, sign(key, package), key.updateKey(), LoopbackHttpServer::Behaviour::CutShort,
         "could not be downloaded"},
        {"no update key", package, sign(key, package), QString(), LoopbackHttpServer::Behaviour::Normal,
         "No update key is set"},
        {"signed, but no QOR in it", v2Package(false), sign(key, v2Package(false)), key.updateKey(),
         LoopbackHttpServer::Behaviour::Normal, "The package has no QOR"},
        {"signed, but not a package", "<html>maintenance</html>", sign(key, "<html>maintenance</html>"),
         key.updateKey(), LoopbackHttpServer::Behaviour::Normal, "could not be unpacked"},
    };
    int starts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        publish(c.package, c.signature);
        writeConfig(c.updateKey);
        if (c.delivery != LoopbackHttpServer::Behaviour::Normal)
            server.setRoute(QStringLiteral("/QOR-kvbr/QOR.zip"), {200, c.package, c.delivery});
        else
            server.removeRoute(QStringLiteral("/QOR-kvbr/QOR.zip"));
        EXPECT_EQ(update(), 1);
        EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
        EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".new")));
        EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".previous")));
        EXPECT_TRUE(log().contains(QLatin1String(c.logged))) << log().toStdString();
        ++starts;
        EXPECT_EQ(started(starts).value(starts - 1), QStringLiteral("v1"));
    }
    // Nobody at the download server's address.
    writeConfig(key.updateKey(), QStringLiteral("127.0.0.1:1"));
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
    ++starts;
    EXPECT_EQ(started(starts).value(starts - 1), QStringLiteral("v1"));
}

TEST_F(UpdaterRun, ACrashBetweenUnpackingAndSwappingLeavesAWorkingInstallation)
{
    // What a run that died after unpacking leaves: the installed version beside a half copy.
    writeFile(installed + QStringLiteral(".new/QOR"), "#!/bin/sh\nexit 1\n", true);
    QProcess old;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_TEST_MARKER"), marker);
    old.setProcessEnvironment(env);
    old.setWorkingDirectory(installed);
    old.start(installed + QStringLiteral("/QOR"), {});
    ASSERT_TRUE(old.waitForFinished(10000));
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v1")});

    // The next update clears the leftover and installs.
    publish(v2Package(), sign(key, v2Package()));
    ASSERT_EQ(update(), 0) << log().toStdString();
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v2")));
    EXPECT_TRUE(log().contains(QStringLiteral("removed an unfinished new version")));
    EXPECT_EQ(started(2).value(1), QStringLiteral("v2"));
}

TEST_F(UpdaterRun, ItWaitsForTheClientAndForOtherCopiesWithoutEndingThem)
{
    publish(v2Package(), sign(key, v2Package()));
    // The client that asked, still closing; and another copy running from the installed folder.
    QProcess closing;
    closing.start(QStringLiteral("sleep"), {QStringLiteral("2")});
    ASSERT_TRUE(closing.waitForStarted());
    const qint64 closingPid = closing.processId();
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), installed + QStringLiteral("/other-copy")));
    QFile::setPermissions(installed + QStringLiteral("/other-copy"),
                          QFile::permissions(installed + QStringLiteral("/other-copy")) | QFileDevice::ExeOwner);
    QProcess other;
    other.start(installed + QStringLiteral("/other-copy"), {QStringLiteral("4")});
    ASSERT_TRUE(other.waitForStarted());

    ASSERT_EQ(update({QStringLiteral("--pid"), QString::number(closingPid)}), 0) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Waiting for process %1").arg(closingPid))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Other copies still run")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit); // it ended on its own
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v2")));
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v2")});
}

TEST_F(UpdaterRun, StartedFromTheInstalledFolderItWorksFromACopy)
{
    publish(v2Package(), sign(key, v2Package()));
    const QString inside = installed + QStringLiteral("/QOR-updater");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_UPDATER_PROGRAM), inside));
    // As the client starts it: beside the client, product "2", no installed folder given.
    EXPECT_EQ(runUpdater({QStringLiteral("2"), QStringLiteral("--unattended")}, inside), 0);
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v2")}) << log().toStdString();
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v2")));
    // The package brought its own updater; the installation's copy went with the old version.
    EXPECT_EQ(readText(inside), QStringLiteral("stand-in"));
}

TEST_F(UpdaterRun, AnotherProductIsRefused)
{
    publish(v2Package(), sign(key, v2Package()));
    EXPECT_EQ(runUpdater({QStringLiteral("7"), QStringLiteral("--unattended"), QStringLiteral("--install"), installed}), 1);
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v1")});
}

TEST_F(UpdaterRun, QorAmongTheSystemsProgramsIsLeftToItsPackage)
{
    // As the Debian package lays it out: the programs in bin/ beside others, the forms apart.
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    writeFile(bin + QStringLiteral("/QOR"), client("v1"), true);
    writeFile(bin + QStringLiteral("/hisdb"), "another program", true);
    writeFile(root.filePath(QStringLiteral("usr/share/qor/forms/frp_CF4.json")), "{\"pages\": []}");
    const QString inside = bin + QStringLiteral("/QOR-updater");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_UPDATER_PROGRAM), inside));
    installed = bin;
    writeConfig(key.updateKey());
    publish(v2Package(), sign(key, v2Package()));

    EXPECT_EQ(runUpdater({QStringLiteral("2"), QStringLiteral("--unattended")}, inside), 1);
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
    EXPECT_EQ(readText(bin + QStringLiteral("/hisdb")), QStringLiteral("another program"));
    EXPECT_FALSE(QFileInfo::exists(bin + QStringLiteral(".new")));
    EXPECT_FALSE(QFileInfo::exists(bin + QStringLiteral(".previous")));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("not in a folder of its own"))) << log().toStdString();
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v1")});
    // Nor is the previous version brought back there.
    EXPECT_EQ(runUpdater({QStringLiteral("--rollback"), QStringLiteral("--unattended")}, inside), 1);
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
    EXPECT_FALSE(QFileInfo::exists(bin + QStringLiteral(".previous")));
}
