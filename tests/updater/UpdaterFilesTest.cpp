// What the updater may delete, what it keeps, and which release a package is.
#include "FileOps.h"
#include "Installation.h"
#include "Release.h"
#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace qor::update;

namespace {

// Returns the file's text decoded as UTF-8, or the marker "<missing>" when it cannot be opened, so
// that comparing it with expected text fails visibly instead of quietly matching an empty file.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Creates the parent folders first so that a test can write a deep path in one call, and truncates
// so that a rewrite replaces all of the old text. A failed ASSERT_TRUE here returns only from this
// helper, not from the test that called it.
void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text.toUtf8());
}

// Sets the given paths two days back with touch so that removeOldWorkFolders with a one-hour limit
// treats them as old. The -h flag ages a link itself, not its target. The helper fails if touch
// exits with a nonzero code.
void makeOld(const QStringList& paths)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), QStringList{QStringLiteral("-h"), QStringLiteral("-d"),
                                                                      QStringLiteral("2 days ago")}
                                                             + paths),
              0);
}

// Uses lstat so that a link reports its own mode and owner, not its target's. The result starts
// zero-filled and stays that way if lstat fails, because its return value is ignored.
struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

// Sets up a real folder with content, a tree holding a link to that folder and a link to a file
// inside it, and a top-level link to the folder. Removing the tree or the link must delete only
// the links.
TEST(UpdaterFiles, RemovalNeverFollowsALink)
{
    QTemporaryDir root;
    const QString victim = root.filePath(QStringLiteral("victim"));
    writeText(victim + QStringLiteral("/records.txt"), QStringLiteral("patient records"));
    const QString tree = root.filePath(QStringLiteral("tree"));
    writeText(tree + QStringLiteral("/inner/file"), QStringLiteral("x"));
    ASSERT_TRUE(QFile::link(victim, tree + QStringLiteral("/inner/link-to-folder")));
    ASSERT_TRUE(QFile::link(victim + QStringLiteral("/records.txt"), tree + QStringLiteral("/link-to-file")));
    const QString topLink = root.filePath(QStringLiteral("top-link"));
    ASSERT_TRUE(QFile::link(victim, topLink));

    // Removing the tree and removing the link both report success. A path that never existed also
    // counts as success.
    EXPECT_TRUE(removeTree(tree));
    EXPECT_TRUE(removeTree(topLink));
    EXPECT_TRUE(removeTree(root.filePath(QStringLiteral("never-there"))));
    // Checks with existsNoFollow because the links themselves must be gone. The victim's file must
    // still hold its text.
    EXPECT_FALSE(existsNoFollow(tree));
    EXPECT_FALSE(existsNoFollow(topLink));
    EXPECT_EQ(readText(victim + QStringLiteral("/records.txt")), QStringLiteral("patient records"));
}

TEST(UpdaterFiles, OnlyOldWorkFoldersOfTheUpdatersOwnAreRemoved)
{
    QTemporaryDir root;
    // Points the cache location into the temporary folder only for the workBase call, then unsets
    // it so that later code sees the default again.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("cache"))));
    const QString base = workBase();
    qunsetenv("XDG_CACHE_HOME");
    ASSERT_TRUE(base.startsWith(root.path())) << base.toStdString();
    // The base and each work folder must be private to their owner, with mode bits 0700.
    EXPECT_EQ(statOf(base).st_mode & 0777, 0700u);

    QString error;
    const QString mine = createWorkFolder(base, &error);
    ASSERT_FALSE(mine.isEmpty()) << error.toStdString();
    EXPECT_EQ(statOf(mine).st_mode & 0777, 0700u);
    // A second creation in the same base gives a distinct folder. It stays young because makeOld
    // never touches it.
    const QString young = createWorkFolder(base, &error);
    EXPECT_NE(mine, young);

    // Sets up two decoys beside the real work folder. One is a link into the base pointing at an
    // outside folder that carries the marker file. The other is an unmarked real folder with
    // owner-only mode. Both decoys are aged just like the real folder.
    const QString victim = root.filePath(QStringLiteral("victim"));
    writeText(victim + QStringLiteral("/records.txt"), QStringLiteral("patient records"));
    writeText(victim + QStringLiteral("/.qor-updater-work"), QStringLiteral("planted"));
    ASSERT_TRUE(QFile::link(victim, base + QStringLiteral("/copy-planted")));
    writeText(base + QStringLiteral("/copy-unmarked/file"), QStringLiteral("not the updater's"));
    ::chmod(QFile::encodeName(base + QStringLiteral("/copy-unmarked")).constData(), 0700);
    // Ages both the real work folder and its .qor-updater-work marker, and ages the planted folder
    // and its marker the same way.
    makeOld({mine, mine + QStringLiteral("/.qor-updater-work"), victim, victim + QStringLiteral("/.qor-updater-work"),
             base + QStringLiteral("/copy-planted"), base + QStringLiteral("/copy-unmarked")});

    // Exactly one removal is expected, and it is mine. The young folder is too new, copy-planted
    // is a link (it stays a link and its target keeps its records), and copy-unmarked has no
    // marker file.
    EXPECT_EQ(removeOldWorkFolders(base, 3600), 1);
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo::exists(young));
    EXPECT_EQ(readText(victim + QStringLiteral("/records.txt")), QStringLiteral("patient records"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/copy-planted")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/copy-unmarked/file")));

    // A base that is a link is not worked in.
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    // Works out the path workBase would return under a cache rooted at "linked" by swapping the
    // root prefix in base. It then makes that last component a link to another folder, and
    // workBase must return an empty string.
    const QString linked = QString(base).replace(root.filePath(QStringLiteral("cache")), root.filePath(QStringLiteral("linked")));
    QDir().mkpath(QFileInfo(linked).path());
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("linked"))));
    EXPECT_TRUE(workBase().isEmpty());
    qunsetenv("XDG_CACHE_HOME");
}

// A null moment means releaseMomentOf must return no value. The space after the colon is optional,
// and CRLF endings and a leading comment line are accepted. A date without a time, trailing text,
// a leading space and empty text all give no value.
TEST(UpdaterFiles, TheReleaseMomentComesFromItsManifestLine)
{
    const struct {
        const char* manifest;
        const char* moment; // null: none
    } cases[] = {
        {"released: 2021-03-01T09:30:00\n", "2021-03-01T09:30:00"},
        {"# QOR\r\nreleased:2021-03-01T09:30:00\r\n", "2021-03-01T09:30:00"},
        {"released: 2021-03-01\n", nullptr},
        {"released: 2021-03-01T09:30:00 later\n", nullptr},
        {" released: 2021-03-01T09:30:00\n", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> moment = releaseMomentOf(c.manifest);
        EXPECT_EQ(moment.has_value(), c.moment != nullptr) << c.manifest;
        // Compares the text only when both sides have a value, so a has_value mismatch reported
        // above never dereferences an empty optional.
        if (moment && c.moment) {
            EXPECT_EQ(*moment, QLatin1String(c.moment));
        }
    }
    QTemporaryDir root;
    // With no QOR-release.txt in the folder, installedRelease matches builtRelease(). Once the
    // file is written, its released line is returned instead.
    EXPECT_EQ(installedRelease(root.path()), builtRelease());
    writeText(root.filePath(QStringLiteral("QOR-release.txt")), QStringLiteral("released: 2022-01-01T00:00:00\n"));
    EXPECT_EQ(installedRelease(root.path()), QStringLiteral("2022-01-01T00:00:00"));
}

// The fixture's v1 installation has each of its files marked by text that tells the installation's
// own copy apart from a release's.
class KeptFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        installed = root.filePath(QStringLiteral("QOR"));
        writeText(installed + QStringLiteral("/QOR"), QStringLiteral("v1"));
        writeText(installed + QStringLiteral("/config.txt"), QStringLiteral("server: hospital-db"));
        writeText(installed + QStringLiteral("/forms/backgrounds/logo.png"), QStringLiteral("hospital logo"));
        writeText(installed + QStringLiteral("/forms/backgrounds/cf4_front.png"), QStringLiteral("hospital scan"));
        writeText(installed + QStringLiteral("/forms/cf4.json"), QStringLiteral("v1 template"));
    }
    // A release that carries files of the installation's own names too.
    void stage(Installation& installation, const QString& version)
    {
        // The staged release brings its own config.txt and logo.png, which clash with the
        // installation's names, so the tests show that the installation's copies win.
        // cf4_front.png is not staged at all, yet it must survive the update.
        writeText(installation.staging() + QStringLiteral("/QOR"), version);
        writeText(installation.staging() + QStringLiteral("/config.txt"), QStringLiteral("server: from-the-release"));
        writeText(installation.staging() + QStringLiteral("/forms/backgrounds/logo.png"), QStringLiteral("release logo"));
        writeText(installation.staging() + QStringLiteral("/forms/cf4.json"), version + QStringLiteral(" template"));
    }
    // Runs the steps in order: fill staging, carry over, then swap in. A failed ASSERT returns
    // only from this helper, so the test carries on after a failed step.
    void update(Installation& installation, const QString& version)
    {
        stage(installation, version);
        QString error;
        ASSERT_TRUE(installation.carryOver(&error)) << error.toStdString();
        ASSERT_TRUE(installation.swapIn(&error)) << error.toStdString();
    }
    QString in(const QString& folder, const char* file) const { return readText(folder + QLatin1Char('/') + QLatin1String(file)); }

    QTemporaryDir root;
    QString installed;
};

TEST_F(KeptFiles, TheInstallationsFilesSurviveUpdatesAndRollbacks)
{
    Installation installation(installed);
    update(installation, QStringLiteral("v2"));
    EXPECT_EQ(in(installed, "QOR"), QStringLiteral("v2"));
    EXPECT_EQ(in(installed, "forms/cf4.json"), QStringLiteral("v2 template"));
    EXPECT_EQ(in(installed, "config.txt"), QStringLiteral("server: hospital-db"));
    EXPECT_EQ(in(installed, "forms/backgrounds/logo.png"), QStringLiteral("hospital logo"));
    EXPECT_EQ(in(installed, "forms/backgrounds/cf4_front.png"), QStringLiteral("hospital scan"));
    // previous() holds the retired v1 folder, and it too still has the installation's config.
    EXPECT_EQ(in(installation.previous(), "config.txt"), QStringLiteral("server: hospital-db"));

    // Changed and added after the update: they go back with a rollback, and forward again.
    writeText(installed + QStringLiteral("/config.txt"), QStringLiteral("server: new-db"));
    // The config changed after the update and cf3_page1.jpg exists in no release. The rollback
    // must bring back v1's binary and template while keeping these current files, not the ones
    // saved with the previous version.
    writeText(installed + QStringLiteral("/forms/backgrounds/cf3_page1.jpg"), QStringLiteral("new scan"));
    QString error;
    ASSERT_TRUE(installation.rollback(&error)) << error.toStdString();
    EXPECT_EQ(in(installed, "QOR"), QStringLiteral("v1"));
    EXPECT_EQ(in(installed, "forms/cf4.json"), QStringLiteral("v1 template"));
    EXPECT_EQ(in(installed, "config.txt"), QStringLiteral("server: new-db"));
    EXPECT_EQ(in(installed, "forms/backgrounds/cf3_page1.jpg"), QStringLiteral("new scan"));
    EXPECT_EQ(in(installed, "forms/backgrounds/logo.png"), QStringLiteral("hospital logo"));

    // After two more updates, previous is the v3 folder. It still holds the new config and the
    // original logo, so the kept files carry across repeated swaps.
    update(installation, QStringLiteral("v3"));
    update(installation, QStringLiteral("v4"));
    EXPECT_EQ(in(installed, "QOR"), QStringLiteral("v4"));
    EXPECT_EQ(in(installed, "config.txt"), QStringLiteral("server: new-db"));
    EXPECT_EQ(in(installed, "forms/backgrounds/cf3_page1.jpg"), QStringLiteral("new scan"));
    EXPECT_EQ(in(installation.previous(), "config.txt"), QStringLiteral("server: new-db"));
    EXPECT_EQ(in(installation.previous(), "forms/backgrounds/logo.png"), QStringLiteral("hospital logo"));
}

TEST_F(KeptFiles, AKeptFileKeepsItsOwnerGroupAndMode)
{
    const QString config = installed + QStringLiteral("/config.txt");
    // When running as root, the group can be set to an arbitrary id, which tests a group other
    // than the default. Otherwise the caller can only chown to its own effective group.
    const gid_t group = ::geteuid() == 0 ? 4321 : ::getegid();
    ASSERT_EQ(::chown(QFile::encodeName(config).constData(), ::geteuid(), group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0640), 0);
    // Takes a snapshot before the update. Both the live copy and the retired copy must match its
    // owner, its group and all 07777 mode bits, including setuid, setgid and sticky.
    const struct stat before = statOf(config);

    Installation installation(installed);
    update(installation, QStringLiteral("v2"));
    for (const QString& path : {config, installation.previous() + QStringLiteral("/config.txt")}) {
        const struct stat now = statOf(path);
        EXPECT_EQ(now.st_uid, before.st_uid) << path.toStdString();
        EXPECT_EQ(now.st_gid, before.st_gid) << path.toStdString();
        EXPECT_EQ(now.st_mode & 07777, before.st_mode & 07777) << path.toStdString();
    }
    QString error;
    ASSERT_TRUE(installation.rollback(&error)) << error.toStdString();
    // After the rollback only the group, mode and content are checked again, not the owner.
    EXPECT_EQ(statOf(config).st_gid, before.st_gid);
    EXPECT_EQ(statOf(config).st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(readText(config), QStringLiteral("server: hospital-db"));
}

TEST_F(KeptFiles, AConfigTxtThatIsALinkStaysTheSameLink)
{
    const QString shared = root.filePath(QStringLiteral("shared-config.txt"));
    writeText(shared, QStringLiteral("server: shared-db"));
    const QString config = installed + QStringLiteral("/config.txt");
    QFile::remove(config);
    ASSERT_TRUE(QFile::link(shared, config));

    Installation installation(installed);
    update(installation, QStringLiteral("v2"));
    // After the update, both the live and the retired config.txt are still links to the same
    // shared file. The shared file's text is unchanged, so carrying it over neither copied it in
    // place of the link nor wrote through the link.
    EXPECT_EQ(QFileInfo(config).symLinkTarget(), shared);
    EXPECT_EQ(QFileInfo(installation.previous() + QStringLiteral("/config.txt")).symLinkTarget(), shared);
    EXPECT_EQ(readText(shared), QStringLiteral("server: shared-db"));
    QString error;
    ASSERT_TRUE(installation.rollback(&error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(config).symLinkTarget(), shared);
}
