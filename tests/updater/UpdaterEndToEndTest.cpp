// QOR-updater run as a program against a download server on loopback: a signed release
// installs and QOR starts again; anything else leaves the installed version as it was and
// starts it again.
#include "UpdaterRun.h"

#include <functional>

using namespace qor::test;

TEST_F(UpdaterRun, ASignedReleaseMadeByTheReleaseScriptInstallsAndStartsAgain)
{
    // The release as an installation's operator makes it.
    const QString build = root.filePath(QStringLiteral("build"));
    // The release folder the script packs holds an executable v2 client and one form; the fixes
    // text sits beside the folder.
    writeFile(build + QStringLiteral("/QOR"), client("v2"), true);
    writeFile(build + QStringLiteral("/forms/cf4.json"), "{\"pages\": []}");
    writeFile(root.filePath(QStringLiteral("fixes.txt")), "Fixed the CF4 print\n");
    // The PEM holds the test key's seed, so a signature the script makes checks out against
    // key.updateKey().
    const QString pem = key.writePem(root.filePath(QStringLiteral("release-key.pem")));
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    // Runs the release script's pack step through bash, passing the build folder, the release
    // time, the output site, the key and the fixes file.
    script.start(QStringLiteral("bash"), {QStringLiteral(QOR_RELEASE_SCRIPT), QStringLiteral("pack"), QStringLiteral("--from"),
                                         build, QStringLiteral("--released"), QStringLiteral("2021-03-01T09:30:00"),
                                         QStringLiteral("--out"), site, QStringLiteral("--key"), pem,
                                         QStringLiteral("--fixes"), root.filePath(QStringLiteral("fixes.txt"))});
    // Allows up to a minute for packing and signing.
    ASSERT_TRUE(script.waitForFinished(60000));
    const QString said = QString::fromUtf8(script.readAll());
    // The merged output goes into the failure message, so a broken script shows why it failed.
    ASSERT_EQ(script.exitCode(), 0) << said.toStdString();
    // The script must print the update key for the operator's config.txt, and it must match the
    // key made from the test key.
    EXPECT_TRUE(said.contains(QStringLiteral("updatekey: ") + key.updateKey())) << said.toStdString();
    // index.php names the release time given to --released, and bugsfix.php carries the fixes text
    // unchanged.
    EXPECT_EQ(readText(site + QStringLiteral("/QOR/index.php")), QStringLiteral("2021-03-01T09:30:00"));
    EXPECT_EQ(readText(site + QStringLiteral("/QOR/bugsfix.php")), QStringLiteral("Fixed the CF4 print\n"));
    EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("/QOR/updates.php")));

    // A full install must return 0; the log goes into the failure message.
    ASSERT_EQ(update(), 0) << log().toStdString();
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v2")));
    // The executable bit survives packing and unpacking.
    EXPECT_TRUE(QFileInfo(installed + QStringLiteral("/QOR")).isExecutable());
    // A file that belongs to the installation but not to the release must be kept.
    EXPECT_EQ(readText(installed + QStringLiteral("/forms/cf4-page1.png")), QStringLiteral("the hospital's own scan"));
    // config.txt is kept too, with its update key.
    EXPECT_TRUE(readText(installed + QStringLiteral("/config.txt")).contains(QStringLiteral("updatekey:")));
    // The old version is moved aside into the ".previous" folder for a later rollback, and no
    // ".new" folder is left.
    EXPECT_EQ(readText(installed + QStringLiteral(".previous/QOR")), QString::fromUtf8(client("v1")));
    EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".new")));
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v2")}); // in the folder the client ran in
    // Exactly two downloads, the package and then its signature.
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
    // A second key, to sign with or to check against in place of the right one.
    const SigningKey stranger = makeKey();
    const QByteArray package = v2Package();
    QByteArray tampered = package;
    // The text must be found at a position above 0, so the index below points into the package.
    ASSERT_GT(tampered.indexOf("echo \"v2"), 0);
    // "echo \"v2" is 8 characters, so index+7 is the '2'; it becomes '3', which changes the
    // program but not the package length, so only the signature can catch it.
    tampered[tampered.indexOf("echo \"v2") + 7] = '3'; // a different program, same length
    // Each case gives the package and signature published, the update key written to config.txt,
    // how the server delivers the package, and a text the log must contain.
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
        // Only the cut-short case replaces the package route with one that the server breaks off;
        // every other case removes that override, so what publish put up is served.
        if (c.delivery != LoopbackHttpServer::Behaviour::Normal)
            server.setRoute(QStringLiteral("/QOR-kvbr/QOR.zip"), {200, c.package, c.delivery});
        else
            server.removeRoute(QStringLiteral("/QOR-kvbr/QOR.zip"));
        // Every failure must return 1, leave v1 in place with no ".new" or ".previous" folder, and
        // start v1 again.
        EXPECT_EQ(update(), 1);
        EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
        EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".new")));
        EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".previous")));
        EXPECT_TRUE(log().contains(QLatin1String(c.logged))) << log().toStdString();
        ++starts;
        // starts counts the client starts so far; value() gives an empty string when that start is
        // missing, so the check fails instead of reading out of range.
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
    // Runs the installed client from its own folder with QOR_TEST_MARKER set as for the other
    // starts; started(1) then shows that v1 ran despite the leftover.
    old.setWorkingDirectory(installed);
    old.start(installed + QStringLiteral("/QOR"), {});
    ASSERT_TRUE(old.waitForFinished(10000));
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v1")});

    // The next update clears the leftover and installs.
    publish(v2Package(), sign(key, v2Package()));
    // The next update removes the leftover, says so in the log, and installs v2.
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
    // A two-second process whose pid is passed with --pid, as a client that is still closing.
    closing.start(QStringLiteral("sleep"), {QStringLiteral("2")});
    ASSERT_TRUE(closing.waitForStarted());
    const qint64 closingPid = closing.processId();
    // A copy of sleep that runs from inside the installed folder for four seconds, so another
    // program is using the installation.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), installed + QStringLiteral("/other-copy")));
    QFile::setPermissions(installed + QStringLiteral("/other-copy"),
                          QFile::permissions(installed + QStringLiteral("/other-copy")) | QFileDevice::ExeOwner);
    QProcess other;
    other.start(installed + QStringLiteral("/other-copy"), {QStringLiteral("4")});
    ASSERT_TRUE(other.waitForStarted());

    // The updater must wait for the pid and log it, and must log that other copies still run.
    ASSERT_EQ(update({QStringLiteral("--pid"), QString::number(closingPid)}), 0) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Waiting for process %1").arg(closingPid))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Other copies still run")));
    // The other copy must end on its own: a normal exit with code 0 means the updater did not kill
    // it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit); // it ended on its own
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v2")));
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v2")});
}

TEST_F(UpdaterRun, StartedFromTheInstalledFolderItWorksFromACopy)
{
    publish(v2Package(), sign(key, v2Package()));
    // The updater binary is copied into the installed folder and run from there, as the client
    // starts it.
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
    // Product "7" fails with 1 before any download, so the server saw no request and v1 starts
    // again.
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
    // The fixture's installed path now names the shared bin folder for the config and the checks
    // below.
    installed = bin;
    writeConfig(key.updateKey());
    publish(v2Package(), sign(key, v2Package()));

    // Refused with 1 before any download, and no ".new" or ".previous" appears beside bin, so the
    // other program there is untouched.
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

TEST_F(UpdaterRun, ItsWorkFolderIsPrivateAndItsCleanUpNeverFollowsAPlantedLink)
{
    // Another user's files, and links to them planted where work folders are looked for: the
    // shared temporary folder, named as earlier updaters named theirs, and the user's own
    // cache, named and marked like this updater's own.
    const QString victim = root.filePath(QStringLiteral("victim"));
    writeFile(victim + QStringLiteral("/records.txt"), "patient records");
    writeFile(victim + QStringLiteral("/.qor-updater-work"), "planted marker");
    // touch -d sets their times two days back, so a clean-up that removes old work folders would
    // pick them.
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("2 days ago"), victim,
                                                         victim + QStringLiteral("/records.txt"),
                                                         victim + QStringLiteral("/.qor-updater-work")}),
              0);
    const QString work = root.filePath(QStringLiteral("home/.cache/QOR-updater/work"));
    QDir().mkpath(work);
    QDir().mkpath(root.filePath(QStringLiteral("tmp")));
    // Both links point at the victim: one in tmp named like an earlier updater's folder, and one
    // in the cache work folder named like a copy folder.
    ASSERT_TRUE(QFile::link(victim, root.filePath(QStringLiteral("tmp/qor-updater-1-2"))));
    ASSERT_TRUE(QFile::link(victim, work + QStringLiteral("/copy-AAAAAA")));

    publish(v2Package(), sign(key, v2Package()));
    const QString inside = installed + QStringLiteral("/QOR-updater");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_UPDATER_PROGRAM), inside));
    // Run from inside the installation, so the updater works from a copy of itself.
    EXPECT_EQ(runUpdater({QStringLiteral("2"), QStringLiteral("--unattended")}, inside), 0);
    EXPECT_EQ(started(1), QStringList{QStringLiteral("v2")}) << log().toStdString();

    // The records stay and both links are still links, so the clean-up neither followed the links
    // nor removed them.
    EXPECT_EQ(readText(victim + QStringLiteral("/records.txt")), QStringLiteral("patient records"));
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("tmp/qor-updater-1-2"))).isSymLink());
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("/copy-AAAAAA")).isSymLink());
    // The copy it ran from: a fresh, owner-only folder of the user's, nothing in the shared one.
    const QStringList copies = QDir(work).entryList({QStringLiteral("copy-*")}, QDir::Dirs | QDir::NoSymLinks);
    ASSERT_EQ(copies.size(), 1);
    // 0x0077 masks Qt's group and other permission bits; both the copy and the work folder must
    // have none of them.
    EXPECT_EQ(QFileInfo(work + QLatin1Char('/') + copies[0]).permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(work).permissions() & 0x0077, 0);
    // No real folder is left in tmp.
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("tmp"))).entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(UpdaterRun, AReleaseNotNewerThanTheInstalledOneIsRefused)
{
    const struct {
        // Each case gives the installed release manifest, the release the package names, and the
        // log text.
        const char* what;
        const char* installedManifest; // null: the installed folder names no release
        const char* released;          // null: the package names none
        const char* logged;
    } cases[] = {
        {"older", "released: 2021-03-01T09:30:00\n", "2021-02-28T09:30:00", "not newer than the installed release"},
        {"the same", "released: 2021-03-01T09:30:00\n", "2021-03-01T09:30:00", "not newer than the installed release"},
        {"older than the build of an installation without a manifest", nullptr, "2019-01-01T00:00:00",
         "not newer than the installed release 2020-11-13T13:07:00"},
        {"naming no release", nullptr, nullptr, "does not say which release it is"},
    };
    int starts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing or removing QOR-release.txt sets up the installed side before each run.
        if (c.installedManifest)
            writeFile(installed + QStringLiteral("/QOR-release.txt"), c.installedManifest);
        else
            QFile::remove(installed + QStringLiteral("/QOR-release.txt"));
        const QByteArray package = v2Package(true, c.released);
        publish(package, sign(key, package));
        // Each case must fail with 1, keep v1, leave no ".new" or ".previous", log its text and
        // start v1 again.
        EXPECT_EQ(update(), 1);
        EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
        EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".new")));
        EXPECT_FALSE(QFileInfo::exists(installed + QStringLiteral(".previous")));
        EXPECT_TRUE(log().contains(QLatin1String(c.logged))) << log().toStdString();
        ++starts;
        EXPECT_EQ(started(starts).value(starts - 1), QStringLiteral("v1"));
    }
    // A newer one installs, and names its release for the next comparison.
    writeFile(installed + QStringLiteral("/QOR-release.txt"), "released: 2021-03-01T09:30:00\n");
    // One second newer than the manifest is enough, since the release must be strictly newer.
    const QByteArray newer = v2Package(true, "2021-03-01T09:30:01");
    publish(newer, sign(key, newer));
    EXPECT_EQ(update(), 0) << log().toStdString();
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v2")));
    // After installing, the manifest names the new release, so the same package a second time is
    // refused.
    EXPECT_EQ(readText(installed + QStringLiteral("/QOR-release.txt")), QStringLiteral("released: 2021-03-01T09:30:01\n"));
    EXPECT_EQ(update(), 1); // the same release again
    EXPECT_EQ(installedClient(), QString::fromUtf8(client("v2")));
}

TEST_F(UpdaterRun, ABadConfigTxtIsAMessageAndQorStartsAgain)
{
    publish(v2Package(), sign(key, v2Package()));
    const QString config = installed + QStringLiteral("/config.txt");
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { QDir().mkpath(config); }},
        {"a device", [&] { QFile::link(QStringLiteral("/dev/zero"), config); }},
        {"a pipe", [&] { QProcess::execute(QStringLiteral("mkfifo"), {config}); }},
        {"too large", [&] { writeFile(config, QByteArray(64 * 1024, 'x')); }},
    };
    int starts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's config, whether it was a folder or a file, link or pipe.
        QDir(config).removeRecursively();
        QFile::remove(config);
        c.make();
        // Checks that the make step worked; isSymLink also counts a link whose target
        // QFileInfo::exists does not accept.
        ASSERT_TRUE(QFileInfo::exists(config) || QFileInfo(config).isSymLink());
        // Each bad config must fail with 1 and log the message, and v1 must still start again.
        EXPECT_EQ(update(), 1);
        EXPECT_TRUE(log().contains(QStringLiteral("The update was not installed"))) << log().toStdString();
        EXPECT_EQ(installedClient(), QString::fromUtf8(client("v1")));
        ++starts;
        EXPECT_EQ(started(starts).value(starts - 1), QStringLiteral("v1"));
    }
}
