// Start-up of the main window: config.txt, the connections, the sign-in and the first list.
#include "AppFixture.h"

#include "MainScreen.h"
#include "StartupRules.h"
#include "Tf_Login.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTimer>

using namespace qor;
using namespace qor::test;

namespace {

// The name the caption must start with, as the test database's hospital row gives it.
const QString kHospital = QStringLiteral("SAN ISIDRO DEMO GENERAL HOSPITAL");
// A path under a folder that does not exist, so any config that ends up using it cannot connect.
const QString kMissingDb = QStringLiteral("/nonexistent/folder/his.sqlite");

// One config.txt variant: build derives the file text from the working config, and starts says
// whether start-up should get through the sign-in to the first list.
struct ConfigShape {
    const char* label;
    // config.txt made from the working one and a database that does not exist
    QString (*build)(const QString& working, const QString& missingDb);
    bool starts;
};

// Each instance opens a fresh harness on the first available engine and closes it afterwards, so
// the variants share no program state.
class StartupWithConfig : public ::testing::TestWithParam<ConfigShape>, public AppHarness {
protected:
    void SetUp() override { open(availableEngines().front()); }
    void TearDown() override { close(); }
};

} // namespace

// A starting config must give no messages, exactly one sign-in dialog, the full caption, a
// non-empty list and a running update timer. A refused one must give a single error, no sign-in
// and a stopped update timer.
TEST_P(StartupWithConfig, ConnectsToWhatTheFileNamesOrStops)
{
    const ConfigShape& shape = GetParam();
    writeConfig(shape.build(testDb->configText(), kMissingDb));
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    const MainScreen main(f_Main);
    if (shape.starts) {
        EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("f_Login")});
        EXPECT_EQ(f_Main->windowTitle(), app::mainCaption(kHospital));
        EXPECT_FALSE(listedIds().empty());
        EXPECT_TRUE(main.updateTimerByObjectName()->isActive());
    } else {
        // Comparing every text with a one-item list built from the last message checks that
        // exactly one message was shown.
        ASSERT_EQ(messages.texts(), QStringList{messages.last().text});
        EXPECT_EQ(messages.last().kind, MessageKind::Error);
        EXPECT_TRUE(modals.shown().isEmpty()); // stopped before the sign-in
        EXPECT_FALSE(main.updateTimerByObjectName()->isActive());
    }
}

// The cases show how db: lines are chosen. Prepending the missing path keeps the working line last
// and it still starts, while appending it makes the missing one last and start-up stops. Only a
// lower-case key at the very start of a line counts, blanks after the colon are dropped, and an
// unknown driver stops start-up.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupWithConfig,
    ::testing::Values(
        ConfigShape{"AsWritten", [](const QString& w, const QString&) { return w; }, true},
        ConfigShape{"LaterDbLineWins",
                    [](const QString& w, const QString& m) { return QStringLiteral("db:") + m + u'\n' + w; }, true},
        ConfigShape{"EarlierDbLineLoses",
                    [](const QString& w, const QString& m) { return w + QStringLiteral("db:") + m + u'\n'; }, false},
        ConfigShape{"CapitalisedKeyIgnored",
                    [](const QString& w, const QString& m) { return w + QStringLiteral("Db:") + m + u'\n'; }, true},
        ConfigShape{"IndentedKeyIgnored",
                    [](const QString& w, const QString& m) { return w + QStringLiteral(" db:") + m + u'\n'; }, true},
        ConfigShape{"LeadingBlanksOfTheValueRemoved",
                    [](const QString& w, const QString&) {
                        return QString(w).replace(QStringLiteral("db:"), QStringLiteral("db:    "));
                    },
                    true},
        ConfigShape{"UnknownDriverStops",
                    [](const QString& w, const QString&) { return w + QStringLiteral("driver:oracle\n"); }, false}),
    [](const auto& info) { return std::string(info.param.label); });

namespace {
// The same per-test harness as the parameterised suite, for single cases that write their own
// config.
class StartupRefusal : public ::testing::Test, public AppHarness {
protected:
    void SetUp() override { open(availableEngines().front()); }
    void TearDown() override { close(); }
};
} // namespace

TEST_F(StartupRefusal, MissingDatabaseFileIsNamedWithItsLineAndNeverCreated)
{
    // The file name ends with a blank, so finding it inside quotes in the message shows the
    // trailing blank of the value is kept. The process id makes the name differ from run to run.
    const QString missing = QDir::temp().filePath(QStringLiteral("qor-no-such-%1.db ").arg(QCoreApplication::applicationPid()));
    writeConfig(QStringLiteral("driver:sqlite\ndb:") + missing + u'\n');
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().kind, MessageKind::Error);
    EXPECT_TRUE(messages.last().text.contains(u'"' + missing + u'"')) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("config.txt, line 2"))) << messages.last().text.toStdString();
    EXPECT_TRUE(modals.shown().isEmpty());
    // The failed connection must not leave an SQLite file behind at that path.
    EXPECT_FALSE(QFile::exists(missing));
}

// With no config text written, the program warns that the file is missing and goes on until the
// hospital query fails. That gives exactly two messages, a warning then an error, with no sign-in
// and no running update timer.
TEST_P(AppOnEngine, MissingConfigWarnsThenStopsAtTheHospitalQuery)
{
    writeConfig(QString());
    expectSignIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    startUp();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Config.txt not found. Please create a config textfile."));
    EXPECT_EQ(messages.shown()[1].kind, MessageKind::Error);
    EXPECT_TRUE(modals.shown().isEmpty());
    EXPECT_FALSE(MainScreen(f_Main).updateTimerByObjectName()->isActive());
}

// Checks what a signed-in start leaves: both captions, the date range from today, the LASTNAME
// filter, the admitted choice, both timers and the listed rows.
TEST_P(AppOnEngine, SignedInStartShowsTheDefaultRangeOfAdmittedPatients)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    ASSERT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(f_Login->windowTitle(), QStringLiteral("Qorvane CF4 Template V1.02 1113202013700"));
    EXPECT_EQ(f_Main->windowTitle(),
              QStringLiteral("SAN ISIDRO DEMO GENERAL HOSPITAL Qorvane CF4 Template V1.02 Build 1113202013700"));
    const MainScreen main(f_Main);
    const app::DateRange range = app::defaultDateRange(QDate::currentDate());
    EXPECT_EQ(main.admittedFrom()->date(), range.from);
    EXPECT_EQ(main.admittedTo()->date(), range.to);
    EXPECT_EQ(main.filter()->currentText(), QStringLiteral("LASTNAME"));
    EXPECT_TRUE(main.admitted()->isChecked());
    EXPECT_FALSE(main.discharged()->isChecked());
    EXPECT_EQ(main.thisBuildsReleaseMoment(), app::buildReleased());
    // The update timer runs at 1,000,000 ms, about every 16.7 minutes. The refresh timer is given
    // 20,000 ms but not started.
    EXPECT_EQ(main.updateTimerByObjectName()->interval(), 1000000);
    EXPECT_TRUE(main.updateTimerByObjectName()->isActive());
    EXPECT_FALSE(main.refreshTimerByObjectName()->isActive());
    EXPECT_EQ(main.refreshTimerByObjectName()->interval(), 20000);

    // Every listed admission is still in the ward and was admitted inside the range.
    const Dataset& list = dm_1->brw_IpdList;
    ASSERT_GT(list.recordCount(), 0);
    for (int r = 0; r < list.recordCount(); ++r) {
        EXPECT_TRUE(list.valueAt(r, QStringLiteral("DATETIMEDISCHARGED")).isNull());
        const QDate admitted = list.valueAt(r, QStringLiteral("DATETIMEADMITTED")).toDateTime().date();
        EXPECT_TRUE(admitted >= range.from && admitted <= range.to);
    }
    // The posted, draft and empty counters must add up to the listed rows, so every row falls
    // under exactly one of them.
    EXPECT_EQ(dm_1->posted + dm_1->draft + dm_1->empty, list.recordCount());
}

TEST_P(AppOnEngine, AbandonedSignInEndsTheProgramWithAnEmptyList)
{
    // An empty name and password with false as the third argument play a sign-in that never
    // succeeds.
    expectSignIn(QString(), QString(), false);
    startUp();
    // The last attempt, made as the dialog closes, says what comes next rather than "try again".
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("No user is signed in. The program will now close.")});
    const MainScreen main(f_Main);
    EXPECT_TRUE(main.programEnding());
    // The rest of start-up still ran, but nobody is signed in, so nothing was listed.
    EXPECT_EQ(f_Main->windowTitle(), app::mainCaption(kHospital));
    EXPECT_FALSE(dm_1->brw_IpdList.isOpen());
    // The list was never opened, yet each legend still shows its label with a count of zero.
    EXPECT_EQ(main.legend(QStringLiteral("Empty")), QStringLiteral("Empty (0)"));
    EXPECT_EQ(main.legend(QStringLiteral("Draft")), QStringLiteral("Draft (0)"));
    EXPECT_EQ(main.legend(QStringLiteral("Posted")), QStringLiteral("Posted (0)"));
}

TEST_P(AppOnEngine, ExitApplicationAsksFirst)
{
    startAs(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
    const MainScreen main(f_Main);
    // The first answer, No, must leave the program running with its update timer active. The
    // second, Yes, ends it.
    messages.answer({false, true});
    main.choose(QStringLiteral("Exit Application"));
    EXPECT_EQ(messages.last().kind, MessageKind::Confirmation);
    EXPECT_EQ(messages.last().text, QStringLiteral("Do you want to exit application?"));
    EXPECT_FALSE(main.programEnding());
    EXPECT_TRUE(main.updateTimerByObjectName()->isActive());
    main.choose(QStringLiteral("Exit Application"));
    EXPECT_TRUE(main.programEnding());
}

TEST_P(AppOnEngine, ClosingTheMainWindowEndsTheProgramWithoutAQuestion)
{
    startAs(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
    f_Main->show();
    // Closing the window directly skips the confirmation that the menu item asks.
    f_Main->close();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(MainScreen(f_Main).programEnding());
}

// The sign-in tests (SignInTest.cpp) share this instantiation.
INSTANTIATE_TEST_SUITE_P(Engines, AppOnEngine, engines(), paramLabel);
