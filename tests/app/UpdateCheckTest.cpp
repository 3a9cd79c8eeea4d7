// The update check: the version server's answers, the tray notice, the notes window and the
// start of the updater, against a web server on loopback.
#include "AppFixture.h"

#include "LoopbackHttpServer.h"
#include "MainScreen.h"
#include "Tf_Main.h"
#include "Tf_RFA.h"
#include "UpdateCheck.h"
#include "UpdateLogsScreen.h"
#include "UpdaterLaunch.h"
#include "dm1/Tdm_1.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::app;
using namespace qor::test;

namespace {

// The confirmation asked before the updater starts. Several tests match it word for word.
const QString kQuestion = QStringLiteral(
    "Note: Application will be terminated and will automatically run after a short while. Do you want to continue?");
// The build's release moment, equal to what buildReleased() gives. The server's answers are
// compared with it.
const QDateTime kBuild(QDate(2020, 11, 13), QTime(13, 7));

// One tick of the update timer, through its signal.
void tick()
{
    // Invoking the timeout signal runs the update check now instead of after the long interval.
    // With DirectConnection the connected handler has run by the time this returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(MainScreen(f_Main).updateTimerByObjectName(), "timeout", Qt::DirectConnection));
}

} // namespace

// Accepted forms include ISO text with or without milliseconds, and slashed dates read month first
// or day first by locale. Times may be 12-hour with AM/PM or 24-hour, a bare date gives midnight,
// and surrounding blanks and line ends are ignored. Empty text, HTML, an impossible month and
// words give no value.
TEST(UpdateRules, ReadsTheReleaseMomentWithTheRegionalConventions)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const QDateTime expected(QDate(2021, 3, 1), QTime(9, 30));
    const struct {
        const char* body;
        QLocale locale;
        QDateTime moment; // invalid: not a date
    } cases[] = {
        {"2021-03-01T09:30:00", us, expected},
        {"2021-03-01T09:30:00.000", uk, expected},
        {"3/1/2021 9:30:00 AM", us, expected},
        {"03/01/2021 09:30 AM", us, expected},
        {"3/1/2021 21:30", us, expected.addSecs(12 * 3600)},
        {"01/03/2021 09:30:00", uk, expected},
        {"  3/1/2021 9:30:00 AM\r\n", us, expected},
        {"\xEF\xBB\xBF" "2021-03-01T09:30:00\n", us, expected},
        {"3/1/2021", us, QDateTime(QDate(2021, 3, 1), QTime(0, 0))},
        {"", us, {}},
        {"<html><body>Fatal error</body></html>", us, {}},
        {"13/13/2021 9:30", us, {}},
        {"soon", us, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto read = parseReleaseMoment(QString::fromUtf8(c.body), c.locale);
        EXPECT_EQ(read.has_value(), c.moment.isValid());
        // Values are compared only when both sides are valid, so for rejected bodies the has_value
        // check alone decides.
        if (read && c.moment.isValid()) {
            EXPECT_EQ(*read, c.moment);
        }
    }
}

// Only a strictly later moment is new. Equal, earlier and invalid moments are not, while one
// millisecond later already is.
TEST(UpdateRules, OnlyALaterReleaseIsNew)
{
    EXPECT_FALSE(isNewerRelease(kBuild, kBuild));
    EXPECT_FALSE(isNewerRelease(kBuild.addDays(-30), kBuild));
    EXPECT_FALSE(isNewerRelease(kBuild.addMSecs(-1), kBuild));
    EXPECT_TRUE(isNewerRelease(kBuild.addMSecs(1), kBuild));
    EXPECT_TRUE(isNewerRelease(kBuild.addSecs(60), kBuild));
    EXPECT_FALSE(isNewerRelease(QDateTime(), kBuild));
}

// The balloon shows month/day/year on a 12-hour clock, and the notes window spells out the month.
// Seconds are dropped, not rounded (13:05:59 shows as 01:05 PM), and half past midnight shows as
// 12:30 AM.
TEST(UpdateRules, TextsOfTheNoticeAndTheNotesWindow)
{
    const QDateTime moment(QDate(2021, 3, 1), QTime(13, 5, 59));
    EXPECT_EQ(balloonText(moment), QStringLiteral("New Update is Available as of 03/01/2021 01:05 PM"));
    EXPECT_EQ(releaseMomentText(moment), QStringLiteral("March 01, 2021 01:05 PM"));
    EXPECT_EQ(balloonText(QDateTime(QDate(2021, 12, 24), QTime(0, 30))),
              QStringLiteral("New Update is Available as of 12/24/2021 12:30 AM"));
}

// Both notes empty skips the window. Both present gives the 420-high window headed Bug Fixes, with
// the fixes first and the news second. One present gives the 245-high window headed by its own
// kind, with that text alone.
TEST(UpdateRules, TheNotesDecideHowTheWindowLooks)
{
    using Kind = NotesView::Kind;
    const struct {
        const char* bugs;
        const char* news;
        Kind kind;
        int height;
        const char* heading;
        const char* first;
        const char* second;
    } cases[] = {
        {"", "", Kind::StraightToUpdate, 0, "", "", ""},
        {"Fixed A", "New B", Kind::BothNotes, 420, "Bug Fixes", "Fixed A", "New B"},
        {"Fixed A", "", Kind::BugFixesOnly, 245, "Bug Fixes", "Fixed A", ""},
        {"", "New B", Kind::WhatsNewOnly, 245, "What's New", "New B", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bugs) + "|" + c.news);
        const NotesView v = notesView(QLatin1String(c.bugs), QLatin1String(c.news));
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.height, c.height);
        EXPECT_EQ(v.heading, QLatin1String(c.heading));
        EXPECT_EQ(v.firstNotes, QLatin1String(c.first));
        EXPECT_EQ(v.secondNotes, QLatin1String(c.second));
    }
}

TEST(UpdateRules, AServerThatNeverAnswersIsGivenUp)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // The Silent route takes the request but never answers it.
    server.setRoute(QStringLiteral("/QOR/index.php"), {200, {}, LoopbackHttpServer::Behaviour::Silent});
    QNetworkAccessManager manager;
    // With a 300 ms limit the check gives up with no date and not newer, having asked only for the
    // moment page with id=2.
    const UpdateCheckResult r = checkForUpdate(manager, server.base(), kBuild, 300);
    EXPECT_FALSE(r.exactDate.has_value());
    EXPECT_FALSE(r.newer);
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/QOR/index.php?id=2")});
}

// Every test starts signed in as ADMIN with updateserver pointing at this loopback server, sign-in
// messages cleared, and a MainScreen on the main window.
class UpdateCheck : public AppOnEngine {
protected:
    void SetUp() override
    {
        AppOnEngine::SetUp();
        ASSERT_TRUE(server.listen());
        // Appending updateserver to the working config keeps the database lines and takes host and
        // port from the listening server.
        writeConfig(testDb->configText() + QStringLiteral("\nupdateserver: 127.0.0.1:%1\n").arg(server.port()));
        startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        messages.clear();
        main = MainScreen(f_Main);
    }
    void TearDown() override
    {
        QFile::remove(updaterPath());
        AppOnEngine::TearDown();
    }

    // Routes the three pages a check can read, each with status 200: the release moment, the bug
    // fixes and the new features.
    void serve(const QByteArray& moment, const QByteArray& bugs = "Fixed the CF4 print",
               const QByteArray& news = "Faster list")
    {
        server.setRoute(QStringLiteral("/QOR/index.php"), {200, moment});
        server.setRoute(QStringLiteral("/QOR/bugsfix.php"), {200, bugs});
        server.setRoute(QStringLiteral("/QOR/updates.php"), {200, news});
    }

    // A stand-in updater beside the test program that writes down how it was started.
    QString placeUpdater()
    {
        const QString record = QDir::current().filePath(QStringLiteral("updater-started.txt"));
        QFile script(updaterPath());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // Renamed into place, so that the test never reads it half written.
        script.write(QStringLiteral("#!/bin/sh\necho \"$PWD $*\" > '%1.part' && mv '%1.part' '%1'\n")
                         .arg(record)
                         .toUtf8());
        script.close();
        // Without the owner's execute bit the launch could not run the script.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return record;
    }

    // A click on the tray's balloon with no notes read asks the update question at once and
    // shows no notes window; the question is answered No.
    void expectNoNotes()
    {
        // The count of shown dialogs is taken first, so that a new notes window would show up as a
        // larger count.
        const auto shown = modals.shown().size();
        messages.clear();
        messages.answer(false);
        // Emitting messageClicked stands in for a click on the tray's balloon.
        emit main.trayIcon()->messageClicked();
        EXPECT_EQ(messages.texts(MessageKind::Confirmation), QStringList{kQuestion});
        EXPECT_EQ(modals.shown().size(), shown);
        EXPECT_FALSE(main.programEnding());
        messages.clear();
    }

    LoopbackHttpServer server;
    MainScreen main{nullptr};
};

// A later moment makes one tick fetch the moment and then both notes, store the moment, and show
// the tray icon with the balloon text as its tooltip. The timer keeps running and nothing is asked
// until the balloon is clicked.
TEST_P(UpdateCheck, ALaterReleaseIsAnnouncedInTheTray)
{
    QTimer* timer = main.updateTimerByObjectName();
    QSystemTrayIcon* tray = main.trayIcon();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000000);
    EXPECT_FALSE(tray->isVisible());
    serve("2021-03-01T13:05:00");
    tick();
    // All three pages are asked for with id=2, in this order.
    EXPECT_EQ(server.requests(), (QStringList{"/QOR/index.php?id=2", "/QOR/bugsfix.php?id=2", "/QOR/updates.php?id=2"}));
    EXPECT_EQ(main.releaseMomentLastRead(), QDateTime(QDate(2021, 3, 1), QTime(13, 5)));
    EXPECT_TRUE(tray->isVisible());
    EXPECT_EQ(tray->toolTip(), QStringLiteral("New Update is Available as of 03/01/2021 01:05 PM"));
    EXPECT_TRUE(timer->isActive()); // and again at the next tick
    EXPECT_TRUE(messages.isEmpty());
    // The notes as they came, in the window the balloon opens.
    modals.expect(QStringLiteral("f_ChangeLogs"), [](QDialog& d) {
        const UpdateLogsScreen logs(d);
        EXPECT_EQ(logs.notes(QStringLiteral("Bug Fixes"))->toPlainText(), QStringLiteral("Fixed the CF4 print"));
        EXPECT_EQ(logs.notes(QStringLiteral("What's New"))->toPlainText(), QStringLiteral("Faster list"));
        d.reject();
    });
    emit tray->messageClicked();
    // pendingScripts at zero shows that the notes window did open and its script ran.
    EXPECT_EQ(modals.pendingScripts(), 0);
}

// The cases share one program, so releaseMomentLastRead keeps what earlier ticks read. It stays
// invalid through the three unread answers and then takes the equal and the earlier moments. None
// of them shows the tray, and a balloon click afterwards asks at once.
TEST_P(UpdateCheck, EqualEarlierAndBrokenAnswersStaySilent)
{
    // The answers that are not read come first: nothing has been read before them.
    const struct {
        const char* what;
        LoopbackHttpServer::Route moment;
        QDateTime read; // invalid: nothing read
    } cases[] = {
        {"not a date", {200, "<b>Warning</b>: mysql_connect()"}, {}},
        {"server error", {500, "2099-01-01T00:00:00"}, {}},
        {"cut short", {200, "2099-01-01T00:00:00", LoopbackHttpServer::Behaviour::CutShort}, {}},
        {"equal", {200, "2020-11-13T13:07:00"}, kBuild},
        {"earlier", {200, "2020-11-01T08:00:00"}, QDateTime(QDate(2020, 11, 1), QTime(8, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRoute(QStringLiteral("/QOR/index.php"), c.moment);
        const auto asked = server.requests().size();
        tick();
        // Exactly one request per tick, since the notes pages are fetched only after a newer
        // moment.
        EXPECT_EQ(server.requests().size(), asked + 1); // the notes are never asked for
        EXPECT_EQ(main.releaseMomentLastRead(), c.read);
        EXPECT_FALSE(main.trayIcon()->isVisible());
        EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
        expectNoNotes();
    }
    // Nobody listening at all.
    writeConfig(testDb->configText() + QStringLiteral("\nupdateserver: 127.0.0.1:1\n"));
    tick();
    EXPECT_FALSE(main.trayIcon()->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
}

// The moment is kept although the news page answers 404. Even so, no tray notice appears and the
// bug fixes that did arrive are dropped.
TEST_P(UpdateCheck, NotesThatFailKeepTheMomentButShowNothing)
{
    serve("2021-03-01T13:05:00");
    server.setRoute(QStringLiteral("/QOR/updates.php"), {404, "missing"});
    tick();
    EXPECT_EQ(main.releaseMomentLastRead(), QDateTime(QDate(2021, 3, 1), QTime(13, 5)));
    EXPECT_FALSE(main.trayIcon()->isVisible());
    EXPECT_TRUE(messages.isEmpty());
    expectNoNotes(); // the bug fixes that came are not kept
}

// For each shape, a tick and then a balloon click open Update Logs with the spelled-out moment and
// the expected height. It must carry the heading of the first kind present, and its read-only
// boxes run bug fixes first, then news.
TEST_P(UpdateCheck, TheBalloonShowsTheNotesAsTheyCame)
{
    const struct {
        const char* bugs;
        const char* news;
        int height;
        const char* heading;
        bool second;
    } cases[] = {
        {"Fixed A\nFixed B", "New C", 420, "Bug Fixes", true},
        {"Fixed A", "", 245, "Bug Fixes", false},
        {"", "New C", 245, "What's New", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        serve("2021-03-01T13:05:00", c.bugs, c.news);
        tick();
        modals.expect(QStringLiteral("f_ChangeLogs"), [&](QDialog& w) {
            const UpdateLogsScreen logs(w);
            // The height is read after show(), which here stands in for the modal loop that runs
            // the dialog in real use.
            w.show(); // as the real modal loop would
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Update Logs"));
            EXPECT_EQ(logs.releaseMomentByObjectName(), QStringLiteral("March 01, 2021 01:05 PM"));
            EXPECT_EQ(w.height(), c.height);
            EXPECT_TRUE(logs.showsHeading(QLatin1String(c.heading)));
            const QList<QPlainTextEdit*> boxes = logs.shownNotes();
            ASSERT_EQ(boxes.size(), c.second ? 2 : 1);
            EXPECT_EQ(boxes[0], logs.notes(QLatin1String(c.heading)));
            // The first box holds the bug fixes when there are any, otherwise the news.
            EXPECT_EQ(boxes[0]->toPlainText(), QString::fromUtf8(*c.bugs ? c.bugs : c.news));
            EXPECT_TRUE(boxes[0]->isReadOnly());
            if (c.second) {
                EXPECT_EQ(boxes[1]->accessibleName(), QStringLiteral("What's New"));
                EXPECT_EQ(boxes[1]->toPlainText(), QLatin1String(c.news));
            }
            // A click on the balloon while the window is up does nothing.
            const auto shown = modals.shown().size();
            // A second balloon click while the window is open must open nothing and ask nothing.
            emit main.trayIcon()->messageClicked();
            EXPECT_EQ(modals.shown().size(), shown);
            EXPECT_TRUE(messages.isEmpty());
            w.reject();
        });
        emit main.trayIcon()->messageClicked();
        EXPECT_EQ(modals.pendingScripts(), 0);
    }
}

TEST_P(UpdateCheck, WithBothNotesEmptyTheBalloonAsksStraightAway)
{
    // Empty fixes and news that is only a line break count as both empty. The tray is still shown,
    // but its click asks the question without the window.
    serve("2021-03-01T13:05:00", "", "\n");
    tick();
    EXPECT_TRUE(main.trayIcon()->isVisible());
    const auto shown = modals.shown().size();
    messages.answer(false);
    emit main.trayIcon()->messageClicked();
    EXPECT_EQ(messages.texts(MessageKind::Confirmation), QStringList{kQuestion});
    EXPECT_EQ(modals.shown().size(), shown);
    EXPECT_FALSE(main.programEnding());
}

// System Update checks on demand rather than waiting for the timer. An equal moment costs one
// request and goes straight to the question, while a newer one fetches both notes and shows the
// window first.
TEST_P(UpdateCheck, SystemUpdateChecksAtOnce)
{
    // With no newer release seen in this run, it asks at once.
    serve("2020-11-13T13:07:00");
    messages.answer(false);
    main.choose(QStringLiteral("System Update"));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(messages.texts(MessageKind::Confirmation), QStringList{kQuestion});
    EXPECT_FALSE(modals.shown().contains(QStringLiteral("f_ChangeLogs")));
    EXPECT_FALSE(main.programEnding());
    // A newer one shows its notes first.
    serve("2021-03-01T13:05:00");
    modals.expect(QStringLiteral("f_ChangeLogs"), [](QDialog& d) { d.reject(); });
    main.choose(QStringLiteral("System Update"));
    EXPECT_EQ(modals.pendingScripts(), 0);
    // One request from the first choice and three from the second.
    EXPECT_EQ(server.requests().size(), 1 + 3);
    // Rejecting the notes window asks nothing, so the only confirmation is the one from the first
    // choice.
    EXPECT_EQ(messages.count(MessageKind::Confirmation), 1);
}

// A Yes ends the program and starts the updater from the current directory. It must receive the
// arguments 2, --pid and this program's process id.
TEST_P(UpdateCheck, UpdateStartsTheUpdaterForThisCopyAndEnds)
{
    const QString record = placeUpdater();
    serve("2020-11-13T13:07:00"); // the server answers: nothing newer than this build
    messages.answer(true); // no newer release read: the update question comes at once
    main.choose(QStringLiteral("System Update"));
    EXPECT_EQ(messages.texts(MessageKind::Confirmation), QStringList{kQuestion});
    EXPECT_TRUE(main.programEnding());
    // The updater runs on its own, so the test polls for up to 10 s for its record to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(),
              QDir::currentPath() + QStringLiteral(" 2 --pid ") + QString::number(QCoreApplication::applicationPid()));
}

// A No leaves the program running. A Yes with the updater removed shows one error that starts with
// the stated text and also leaves it running.
TEST_P(UpdateCheck, NoAnswerOrNoUpdaterKeepsTheProgramRunning)
{
    serve("2020-11-13T13:07:00");
    messages.answer(false);
    main.choose(QStringLiteral("System Update"));
    EXPECT_EQ(messages.texts(MessageKind::Confirmation), QStringList{kQuestion});
    EXPECT_FALSE(main.programEnding());
    QFile::remove(updaterPath());
    messages.answer(true);
    main.choose(QStringLiteral("System Update"));
    EXPECT_FALSE(main.programEnding());
    ASSERT_EQ(messages.count(MessageKind::Error), 1);
    EXPECT_TRUE(messages.last().text.startsWith(
        QStringLiteral("The updater could not be started, so QOR has not been updated and keeps running.")));
}

// With an unsaved change in the open editor, the update asks the editor's own question after its
// own. Cancel there keeps the editor open, the program running and the updater unstarted.
TEST_P(UpdateCheck, UnsavedEditsInTheEditorAreSettledFirst)
{
    const QString record = placeUpdater();
    serve("2020-11-13T13:07:00");
    f_Main->show();
    ASSERT_GT(dm_1->brw_IpdList.recordCount(), 0);
    main.choose(QStringLiteral("View Patient"));
    ASSERT_TRUE(f_RFA->isVisible());
    dm_1->qry_RFA.setValue(QStringLiteral("HISTORYOFPRESENTILLNESS"), QStringLiteral("CHANGED"));
    messages.clear();
    messages.answer(true);              // update
    messages.answer(Answer::Cancel);    // and keep the editor open after all
    main.choose(QStringLiteral("System Update"));
    EXPECT_EQ(messages.pendingAnswers(), 0); // both questions were asked
    EXPECT_TRUE(f_RFA->isVisible());
    EXPECT_FALSE(main.programEnding());
    // Waits 200 ms so that an updater started in error would have time to write its record.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(record));
}

// With text typed in the editor, the update answers the editor's own question before the
// program ends: Yes stores the text, No throws it away, and either way the holder is released.
TEST_P(UpdateCheck, TheEditorsCloseRunsBeforeTheUpdateEnds)
{
    const struct {
        const char* label;
        Answer answer;
        bool stored;
    } cases[] = {{"Yes", Answer::Yes, true}, {"No", Answer::No, false}};
    const QString typed = QStringLiteral("COUGH FOR A WEEK");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A Yes in the first case ended the program, so the harness is reopened on the same
        // engine, pointed at the server again and signed in anew for the next answer.
        if (f_Main->terminationRequested()) { // a fresh program for the next answer
            close();
            open(GetParam());
            writeConfig(testDb->configText() + QStringLiteral("\nupdateserver: 127.0.0.1:%1\n").arg(server.port()));
            startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        }
        placeUpdater();
        f_Main->show();
        // The admission of the list's current row, whose summary View Patient opens in the editor.
        const qint64 id = dm_1->brw_IpdList.value(QStringLiteral("ID")).toLongLong();
        MainScreen(f_Main).choose(QStringLiteral("View Patient"));
        ASSERT_TRUE(f_RFA->isVisible());
        // The first box is only a fallback. The loop then picks the visible History of Present
        // Illness box among all of them.
        auto* memo = f_RFA->findChildren<QPlainTextEdit*>().value(0);
        for (QPlainTextEdit* m : f_RFA->findChildren<QPlainTextEdit*>())
            if (m->accessibleName() == QLatin1String("History of Present Illness") && m->isVisible())
                memo = m;
        memo->setFocus();
        memo->selectAll();
        // Clearing the old text first makes the stored value, when kept, equal exactly what is
        // typed.
        QTest::keyClick(memo, Qt::Key_Delete);
        typeText(memo, typed);
        messages.clear();
        messages.answer(true);     // update
        messages.answer(c.answer); // the editor's question
        // SysUpdate is called directly rather than through the menu, so that its result can be
        // checked.
        EXPECT_TRUE(f_Main->SysUpdate());
        EXPECT_TRUE(f_Main->terminationRequested());
        EXPECT_FALSE(f_RFA->isVisible());
        const QVariantMap key{{QStringLiteral("ID"), id}};
        EXPECT_EQ(valueOf(QStringLiteral("SELECT HISTORYOFPRESENTILLNESS FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID"), key)
                          .toString() == typed,
                  c.stored);
        // With either answer RECORDHOLDERID ends up null, so the editor's hold on the summary is
        // released.
        EXPECT_TRUE(valueOf(QStringLiteral("SELECT RECORDHOLDERID FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID"), key)
                        .isNull());
    }
}

// Runs on the first available engine only, unlike the suites instantiated with engines().
INSTANTIATE_TEST_SUITE_P(Engines, UpdateCheck, ::testing::Values(availableEngines().front()), paramLabel);
