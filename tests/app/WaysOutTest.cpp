// Every way out of the program, or out of the user's session, with the editor open runs the
// editor's own close first; leaving the sign-in dialog always ends the program cleanly.
#include "AppFixture.h"
#include "Find.h"
#include "SignInScreen.h"

#include "Tf_Login.h"
#include "Tf_Main.h"
#include "Tf_RFA.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// Typed into the memo; comparing the stored column with it tells whether Yes saved the text and No
// discarded it.
const QString kTyped = QStringLiteral("FEVER FOR 3 DAYS");
// The end of the one error shown when the sign-in dialog is left while the server is down.
const QString kClosing = QStringLiteral("No user is signed in. The program will now close.");

// The ways out each test loops over; `leave` turns each into its trigger.
enum class Way { Exit, CloseWindow, LogOff };

// Label for `SCOPED_TRACE`, so a failure names the way out taken.
const char* wayName(Way w)
{
    switch (w) {
    case Way::Exit: return "Exit Application";
    case Way::CloseWindow: return "closing the main window";
    case Way::LogOff: return "Log off";
    }
    return "";
}

// Non-empty texts of the status bar's labels; joined with "|", they show whether a user's name is
// still on screen.
QStringList statusTexts()
{
    QStringList texts;
    for (const QLabel* l : f_Main->statusBar()->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            texts << l->text();
    return texts;
}

} // namespace

class WaysOut : public AppOnEngine {
protected:
    // Signs in, opens an admission and types into its History of Present Illness.
    qint64 openWithTypedText()
    {
        startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        f_Main->show();
        Dataset& list = dm_1->brw_IpdList;
        EXPECT_GT(list.recordCount(), 0);
        // Read before View Patient, so this is the admission at the list's current record.
        const qint64 id = list.value(QStringLiteral("ID")).toLongLong();
        action(f_Main, QStringLiteral("View Patient"))->trigger();
        EXPECT_TRUE(f_RFA->isVisible());
        // 1 matches the `userid()` the ADMIN sign-in gets, as the Cancel test checks.
        EXPECT_EQ(holder(id).toLongLong(), 1) << "opening stamps the holder";
        auto* memo = named<QPlainTextEdit>(f_RFA, QStringLiteral("History of Present Illness"));
        if (!memo)
            return id;
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        typeText(memo, kTyped);
        // Cleared so that counts taken after `leave` include only the questions asked on the way
        // out.
        messages.clear();
        return id;
    }

    QVariant stored(qint64 id, const char* column)
    {
        // The column name is pasted into the SQL, so only the literal names in this file are
        // passed; `ORDER BY ID` fixes the row order for an admission with several rows.
        return valueOf(QStringLiteral("SELECT %1 FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID ORDER BY ID")
                           .arg(QLatin1String(column)),
                       {{QStringLiteral("ID"), id}});
    }
    // The stamp left by an open editor; it is null once the editor has let the record go.
    QVariant holder(qint64 id) { return stored(id, "RECORDHOLDERID"); }

    // Takes the way out; the editor's question is answered `answer`.
    void leave(Way way, Answer answer)
    {
        // Answers are queued before the trigger, because the questions are modal and answered
        // during it.
        switch (way) {
        case Way::Exit:
            // Exit asks its own question first, so the queue holds that answer, then the editor's.
            messages.answer(true); // "Do you want to exit application?"
            messages.answer(answer);
            action(f_Main, QStringLiteral("Exit Application"))->trigger();
            break;
        case Way::CloseWindow:
            messages.answer(answer);
            f_Main->close();
            break;
        case Way::LogOff:
            messages.answer(answer);
            // After Cancel the user stays signed in and no sign-in dialog appears; otherwise
            // DOCTOR signs in next.
            if (answer != Answer::Cancel)
                expectSignIn(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
            action(f_Main, QStringLiteral("Log off"))->trigger();
            break;
        }
    }
};

TEST_P(WaysOut, EachWayOutRunsTheEditorsCloseFirst)
{
    // Three ways times two answers make six runs.
    const Way ways[] = {Way::Exit, Way::CloseWindow, Way::LogOff};
    const struct {
        const char* label;
        Answer answer;
        bool stored;
    } answers[] = {{"Yes stores the text", Answer::Yes, true}, {"No throws it away", Answer::No, false}};
    for (const Way way : ways) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(wayName(way)) + ", " + a.label);
            // Restarted per run, so a text kept by Yes cannot carry into the No run.
            close();
            open(GetParam());
            const qint64 id = openWithTypedText();
            leave(way, a.answer);
            // Exit asks two questions, the others only the editor's.
            EXPECT_EQ(messages.count(MessageKind::Confirmation), way == Way::Exit ? 2 : 1);
            EXPECT_FALSE(f_RFA->isVisible());
            // Yes must store the typed text; No must store something else.
            EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString() == kTyped, a.stored);
            EXPECT_TRUE(holder(id).isNull()) << "the holder stamp is released";
            if (way == Way::LogOff) {
                EXPECT_FALSE(f_Main->terminationRequested());
                // 2 is the DOCTOR queued in `leave`.
                EXPECT_EQ(f_Main->userid(), 2); // the next user signed in
            } else {
                EXPECT_TRUE(f_Main->terminationRequested());
            }
        }
    }
}

TEST_P(WaysOut, CancelInTheEditorKeepsTheProgramTheUserAndTheText)
{
    const Way ways[] = {Way::Exit, Way::CloseWindow, Way::LogOff};
    // One editor stays open across all three ways, so each Cancel must leave the same state for
    // the next.
    const qint64 id = openWithTypedText();
    for (const Way way : ways) {
        SCOPED_TRACE(wayName(way));
        messages.clear();
        leave(way, Answer::Cancel);
        EXPECT_FALSE(f_Main->terminationRequested());
        EXPECT_TRUE(f_Main->isVisible());
        EXPECT_TRUE(f_RFA->isVisible());
        EXPECT_EQ(named<QPlainTextEdit>(f_RFA, QStringLiteral("History of Present Illness"))->toPlainText(), kTyped);
        EXPECT_EQ(holder(id).toLongLong(), 1);
        EXPECT_EQ(f_Main->userid(), 1);
    }
    // Only the start-up sign-in was shown: Log off with Cancel stopped before signing out.
    EXPECT_EQ(modals.shown().count(QStringLiteral("f_Login")), 1) << "no sign-in dialog after the start-up's";
}

TEST_P(WaysOut, LogOffLeavesNoPatientAndNoNameOnScreen)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    f_Main->show();
    auto* search = named<QLineEdit>(f_Main, QStringLiteral("Search"));
    auto* list = named<QTableView>(f_Main, QStringLiteral("Patient list"));
    ASSERT_TRUE(search && list);
    // A search for "A" fills the list, so clearing it on sign-out can be seen.
    typeText(search, QStringLiteral("A"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(f_Main->waitForSearch());
    ASSERT_GT(list->model()->rowCount(), 0);
    ASSERT_TRUE(statusTexts().join(u'|').contains(QStringLiteral("User : DR. ANTONIO B. SANTOS")));

    bool checked = false;
    // Runs while the sign-in box is modal, in the gap between the two users.
    modals.expect(QStringLiteral("f_Login"), [&](QDialog& d) {
        // Behind the sign-in box, while nobody is signed in, and after any search that was
        // still under way has come back.
        QTest::qWait(50);
        // The wait stops a search still under way from refilling the list after the checks.
        f_Main->waitForSearch();
        EXPECT_EQ(list->model()->rowCount(), 0);
        EXPECT_TRUE(search->text().isEmpty());
        EXPECT_FALSE(statusTexts().join(u'|').contains(QStringLiteral("User :")));
        checked = true;
        SignInScreen(d).type(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
        SignInScreen(d).pressEnterInPassword();
    });
    action(f_Main, QStringLiteral("Log off"))->trigger();
    // Proves the checks inside the callback ran at all.
    EXPECT_TRUE(checked);
    // The next user gets the list afresh.
    ASSERT_TRUE(f_Main->waitForSearch());
    EXPECT_GT(list->model()->rowCount(), 0);
    EXPECT_TRUE(statusTexts().join(u'|').contains(QStringLiteral("User : DR. MARIA CRISTINA L. REYES")));
}

TEST_P(WaysOut, LeavingTheSignInDialogDuringAnOutageEndsTheProgram)
{
    // SQLite has no server that could refuse connections.
    if (testDb->engineCase().engine == Engine::Sqlite)
        GTEST_SKIP() << "an outage needs a server";
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    messages.clear();
    // Open connections are ended and new ones refused, so Log off meets a server that is down.
    testDb->refuseConnections(true);
    testDb->endConnections();
    bool shown = false;
    modals.expect(QStringLiteral("f_Login"), [&](QDialog& d) {
        shown = true;
        SignInScreen(d).type(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        d.close(); // the title-bar button
        EXPECT_FALSE(d.isVisible());
    });
    action(f_Main, QStringLiteral("Log off"))->trigger();
    // Connections are allowed again before the assertions, so a failing one leaves the server
    // usable.
    testDb->refuseConnections(false);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(f_Login->isVisible());
    EXPECT_TRUE(f_Main->terminationRequested());
    // Exactly one error, ending with the closing notice.
    ASSERT_EQ(messages.count(MessageKind::Error), 1);
    EXPECT_TRUE(messages.last().text.endsWith(kClosing)) << messages.last().text.toStdString();
}

// Runs on each engine `engines()` gives.
INSTANTIATE_TEST_SUITE_P(Engines, WaysOut, engines(), paramLabel);
