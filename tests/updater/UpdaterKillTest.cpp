// The updater killed at every step of its swaps, on the one-step exchange and on the renames
// in steps that Windows always takes: QOR stays runnable, and --rollback or the next update
// finishes what was begun, with the installation's own files intact.
#include "UpdaterRun.h"

using namespace qor::test;

namespace {

const QString kConfig = QStringLiteral("config.txt");

struct Mode {
    const char* name;
    bool inSteps; // the renames in steps, forced as on Windows
};
const Mode kModes[] = {{"one-step exchange", false}, {"renames in steps", true}};

} // namespace

class UpdaterKilled : public UpdaterRun {
protected:
    void SetUp() override
    {
        UpdaterRun::SetUp();
        quiet = true;
        publish(v2Package(), sign(key, v2Package()));
    }

    // v1 installed, an older v0 kept as the previous version.
    void freshInstallation()
    {
        for (const QString& suffix : {QString(), QStringLiteral(".new"), QStringLiteral(".previous"), QStringLiteral(".swap"),
                                      QStringLiteral(".discard")})
            QDir(installed + suffix).removeRecursively();
        QFile::remove(installed + QStringLiteral("-update.state"));
        QFile::remove(installed + QStringLiteral("-update.log"));
        writeFile(installed + QStringLiteral("/QOR"), client("v1"), true);
        writeFile(installed + QStringLiteral("/forms/cf4-page1.png"), "the hospital's own scan");
        writeConfig(key.updateKey());
        writeFile(installed + QStringLiteral(".previous/QOR"), client("v0"), true);
        writeFile(installed + QStringLiteral(".previous/forms/cf4.json"), "{}");
        config = readText(installed + QLatin1Char('/') + kConfig);
    }

    QString versionIn(const QString& folder) const
    {
        const QString text = readText(folder + QStringLiteral("/QOR"));
        for (const char* v : {"v0", "v1", "v2"})
            if (text == QString::fromUtf8(client(v)))
                return QLatin1String(v);
        return text.isEmpty() ? QStringLiteral("none") : QStringLiteral("damaged");
    }

    // A whole version with the installation's files, under the installed name or, in the
    // instant between two renames, under the name the journal set it aside as.
    void expectRunnable(bool inSteps)
    {
        if (QFileInfo::exists(installed)) {
            EXPECT_TRUE(versionIn(installed) == QLatin1String("v1") || versionIn(installed) == QLatin1String("v2"))
                << versionIn(installed).toStdString();
            EXPECT_EQ(readText(installed + QLatin1Char('/') + kConfig), config);
            return;
        }
        EXPECT_TRUE(inSteps) << "no installed folder after a one-step exchange";
        const QString aside = installed + (QFileInfo::exists(installed + QStringLiteral(".swap")) ? QStringLiteral(".swap")
                                                                                                   : QStringLiteral(".new"));
        EXPECT_NE(versionIn(aside), QStringLiteral("none"));
        EXPECT_EQ(readText(aside + QLatin1Char('/') + kConfig), config);
    }

    void expectSettled(const char* now, const char* before)
    {
        EXPECT_EQ(versionIn(installed), QLatin1String(now));
        EXPECT_EQ(versionIn(installed + QStringLiteral(".previous")), QLatin1String(before));
        EXPECT_EQ(readText(installed + QLatin1Char('/') + kConfig), config);
        EXPECT_EQ(readText(installed + QStringLiteral("/forms/cf4-page1.png")), QStringLiteral("the hospital's own scan"));
        for (const char* leftover : {".new", ".swap", ".discard", "-update.state"})
            EXPECT_FALSE(QFileInfo::exists(installed + QLatin1String(leftover))) << leftover;
    }

    int killedAt(int step, bool inSteps, const QStringList& arguments)
    {
        extraEnv = {};
        extraEnv.insert(QStringLiteral("QOR_UPDATER_TEST_STOP_AT"), QString::number(step));
        if (inSteps)
            extraEnv.insert(QStringLiteral("QOR_UPDATER_TEST_NO_EXCHANGE"), QStringLiteral("1"));
        const int code = runUpdater(arguments);
        extraEnv = {};
        if (inSteps)
            extraEnv.insert(QStringLiteral("QOR_UPDATER_TEST_NO_EXCHANGE"), QStringLiteral("1"));
        return code;
    }

    QStringList updateArgs() const
    {
        return {QStringLiteral("2"), QStringLiteral("--unattended"), QStringLiteral("--install"), installed};
    }
    QStringList rollbackArgs() const
    {
        return {QStringLiteral("--rollback"), QStringLiteral("--unattended"), QStringLiteral("--install"), installed};
    }

    // Where the client ran when its folder is gone for an instant: a folder with its own copy
    // of config.txt.
    void runFromElsewhere()
    {
        workDir = root.filePath(QStringLiteral("desktop"));
        QDir().mkpath(workDir);
        QFile::remove(workDir + QLatin1Char('/') + kConfig);
        writeFile(workDir + QLatin1Char('/') + kConfig, config.toUtf8());
    }

    QString config;
};

TEST_F(UpdaterKilled, AtEveryStepOfAnUpdateRollbackOrTheNextUpdateFinishesIt)
{
    for (const Mode& mode : kModes) {
        int steps = 0;
        for (int step = 1; step < 20; ++step) {
            SCOPED_TRACE(std::string(mode.name) + ", killed at step " + std::to_string(step));
            // Repaired by --rollback: the update is finished, then undone.
            freshInstallation();
            workDir.clear();
            const int code = killedAt(step, mode.inSteps, updateArgs());
            if (code == 0) {
                expectSettled("v2", "v1");
                break;
            }
            ++steps;
            ASSERT_EQ(code, -1) << log().toStdString();
            expectRunnable(mode.inSteps);
            runFromElsewhere();
            EXPECT_EQ(runUpdater(rollbackArgs()), 0) << log().toStdString();
            expectSettled("v1", "v2");
            EXPECT_EQ(runUpdater(updateArgs()), 0) << log().toStdString();
            expectSettled("v2", "v1");

            // Repaired by the next update: finished; the same release is then not installed again.
            freshInstallation();
            workDir.clear();
            ASSERT_EQ(killedAt(step, mode.inSteps, updateArgs()), -1);
            runFromElsewhere();
            EXPECT_EQ(runUpdater(updateArgs()), 1) << log().toStdString();
            EXPECT_TRUE(log().contains(QStringLiteral("finished an interrupted update"))) << log().toStdString();
            EXPECT_TRUE(log().contains(QStringLiteral("not newer"))) << log().toStdString();
            expectSettled("v2", "v1");
        }
        // exchange, retire and keep the previous, remove the older, finish; in steps also the
        // three renames.
        EXPECT_EQ(steps, mode.inSteps ? 8 : 5) << mode.name;
    }
}

TEST_F(UpdaterKilled, AtEveryStepOfARollbackTheNextRunFinishesIt)
{
    for (const Mode& mode : kModes) {
        int steps = 0;
        for (int step = 1; step < 20; ++step) {
            SCOPED_TRACE(std::string(mode.name) + ", killed at step " + std::to_string(step));
            freshInstallation();
            workDir.clear();
            extraEnv = {};
            ASSERT_EQ(runUpdater(updateArgs()), 0) << log().toStdString();
            // Settings changed after the update go back with the rollback.
            writeConfig(key.updateKey(), QStringLiteral("127.0.0.1:%1/").arg(server.port()));
            config = readText(installed + QLatin1Char('/') + kConfig);
            const int code = killedAt(step, mode.inSteps, rollbackArgs());
            if (code == 0) {
                expectSettled("v1", "v2");
                break;
            }
            ++steps;
            ASSERT_EQ(code, -1) << log().toStdString();
            expectRunnable(mode.inSteps);
            // The next update finishes the rollback, then installs the newer release again.
            runFromElsewhere();
            EXPECT_EQ(runUpdater(updateArgs()), 0) << log().toStdString();
            EXPECT_TRUE(log().contains(QStringLiteral("finished an interrupted rollback"))) << log().toStdString();
            expectSettled("v2", "v1");
        }
        // carry the installation's files, exchange, finish; in steps also the three renames.
        EXPECT_EQ(steps, mode.inSteps ? 6 : 3) << mode.name;
    }
}
