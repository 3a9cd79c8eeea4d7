/*
 * Parameterised Google Test cases, run once for each engine that availableEngines() yields, that
 * open an admission in the clinical summary editor and check what the opening stores, shows and
 * sends. Each test picks a demo admission and may first alter its rows with exec or the user with
 * signIn. It then calls open and inspects the screen helper, values read back through stored, the
 * recorded messages and any sign-in dialog scripted beforehand through modals. Two tests hook the
 * connection's statement observer, or that and the Qt message handler, around one opening to count
 * the SQL sent and check the line it logs. Both remove their hooks before asserting on what was
 * captured.
 */
#include "EditorFixture.h"

#include "Tf_Login.h"
#include "MainScreen.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace qor;
using namespace qor::test;

namespace {


} // namespace

// An admission without a summary row gets one when opened. The row carries the signed-in user as
// creator and holder, and the editor starts on the CF4 document at the reason tab with the
// discharge line and its caption hidden.
TEST_P(EditorTest, NewAdmissionGetsItsSummaryRowStampedWhenShown)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    // Precondition: the demo data must hold no summary row for this admission, so every stored
    // value checked below was written by open itself.
    ASSERT_FALSE(stored(id, "ID").isValid());
    open(id);

    // A new row starts with the OB section marked not applicable, both on screen and as 'Y' in the
    // table.
    EXPECT_TRUE(screen().cf4<QCheckBox>("OBAPPLICABLE")->isChecked());
    EXPECT_EQ(stored(id, "OBAPPLICABLE").toString(), "Y");
    EXPECT_EQ(stored(id, "CREATEDBY").toInt(), userId());
    EXPECT_FALSE(stored(id, "CREATEDDATETIME").isNull());
    EXPECT_EQ(stored(id, "RECORDHOLDERID").toInt(), userId());
    EXPECT_EQ(stored(id, "RECORDHOLDERNAME").toString(), "DR. ANTONIO B. SANTOS");
    // The expected holder address is whatever the main window reports, not a fixed value.
    EXPECT_EQ(stored(id, "RECORDHOLDERIP").toString(), f_Main->GetIPAddress());
    // One reading of the server clock stamps both.
    EXPECT_EQ(stored(id, "RECORDHOLDERTIME"), stored(id, "CREATEDDATETIME"));
    // The joined texts appear in the failure output, so an unexpected dialog is visible when this
    // check fails.
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();

    EXPECT_EQ(screen().shownDocument(), "CF4");
    EXPECT_EQ(screen().currentTab(), tab::kReason);
    // kCf4 is a list of tab captions in order; the CF4 document shows exactly those tabs.
    EXPECT_EQ(screen().visibleTabs(), tab::kCf4);
    // The button of the shown document is drawn flat; DocumentButtonsShowTheirTabs checks that the
    // other buttons stay raised.
    EXPECT_TRUE(screen().documentButton("CF4")->isFlat());
    EXPECT_EQ(f_RFA->windowTitle(), "Patient's Clinical Summary");
    EXPECT_TRUE(f_RFA->isMaximized());
    EXPECT_EQ(screen().patientLine()->text(), "(ER) 1002-SANTOS, ANA MARIE VILLANUEVA");
    EXPECT_TRUE(screen().dischargedLine()->isHidden());
    EXPECT_TRUE(screen().dischargedCaption()->isHidden());
}

// With two summary rows for one admission, the editor loads the one with the smallest ID. The
// discharge summary row is deleted first, so that dataset starts in Insert state. The count
// staying at two shows that opening added no CF4 row.
TEST_P(EditorTest, ExistingSummaryOpensItsLowestRowAndStartsMissingDocuments)
{
    const qint64 id = demo::kTwoSummaryRows;
    exec("DELETE FROM HIS_PHICDISCHARGESUMMARY WHERE HOSPRECID = :ID", {{"ID", id}});
    // MIN(ID) is read before open, so the expectation does not depend on anything open does to the
    // rows.
    const qint64 lowest = scalar("SELECT MIN(ID) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID", {{"ID", id}}).toLongLong();
    open(id);

    EXPECT_EQ(dm_1->qry_RFA.value("ID").toLongLong(), lowest);
    EXPECT_EQ(dm_1->qry_DisSum.state(), Dataset::State::Insert);
    // The discharged line must show some text; its exact format is not checked here.
    EXPECT_FALSE(screen().dischargedLine()->isHidden());
    EXPECT_FALSE(screen().dischargedLine()->text().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID", {{"ID", id}}).toInt(), 2);
}

// A second opening of an already settled admission may read the server clock once, run the
// admission query once and send a single write. The observer records every statement so each of
// these can be counted.
TEST_P(EditorTest, ReopeningReadsTheClockAndTheAdmissionOnceAndWritesOnlyTheStamp)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id); // the first opening may still tidy the rows it finds
    f_RFA->close();
    // Closing the editor returns to the main window's search; waiting for it keeps that search's
    // statements out of the list recorded next.
    ASSERT_TRUE(f_Main->waitForSearch());

    QStringList sent;
    // simplified() collapses runs of whitespace into single spaces, so the patterns below can rely
    // on text such as 'FROM HIS_HOSPITALRECORD H '.
    dm_1->db_1.setStatementObserver([&sent](const QString& sql, const QVariantMap&) { sent << sql.simplified(); });
    open(id);
    // An empty function removes the observer before the lambda's captured list goes out of scope.
    dm_1->db_1.setStatementObserver({});

    // Counts statements with at least one match, so a statement matching twice still counts once.
    const auto count = [&sent](const QRegularExpression& pattern) {
        return int(std::count_if(sent.cbegin(), sent.cend(), [&](const QString& s) { return pattern.match(s).hasMatch(); }));
    };
    // The alternatives cover the ways the dialects ask for the current time, strftime being
    // SQLite's.
    const QRegularExpression clock(QStringLiteral("CURRENT_TIMESTAMP|LOCALTIMESTAMP|strftime"));
    const QRegularExpression admission(QStringLiteral("FROM HIS_HOSPITALRECORD H "));
    // Anchored at the start, so only statements beginning with UPDATE or INSERT count as writes; a
    // SELECT that merely contains 'UPDATE' is not counted.
    const QRegularExpression writes(QStringLiteral("^(UPDATE|INSERT)"));
    EXPECT_EQ(count(clock), 1) << sent.join(u'\n').toStdString();
    EXPECT_EQ(count(admission), 1) << sent.join(u'\n').toStdString();
    // The save on showing writes the summary's stamps and nothing that stayed as it was.
    EXPECT_EQ(count(writes), 1) << sent.join(u'\n').toStdString();
    // The one write kept the signed-in user as holder.
    EXPECT_EQ(stored(id, "RECORDHOLDERID").toInt(), userId());
}

namespace {

// Non-null only while a test collects the SQL log; while it is null the handler drops every
// message.
QStringList* sqlLog = nullptr;

// Message handler that keeps only messages of the qor.sql category and drops all others, so the
// test's other output is silenced while it is installed.
void keepSqlLines(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (sqlLog && QLatin1String(context.category) == QLatin1String("qor.sql"))
        *sqlLog << text;
}

} // namespace

// Opening through the main window's View Patient action logs one summary line in qor.sql, and
// closing logs another. The opening line's statement count must equal what the observer counted,
// and its round trips follow from the engine and connection.
TEST_P(EditorTest, OpeningAndClosingLogTheirStatementsAndRoundTrips)
{
    const qint64 id = demo::kAdmittedDraft;
    for (int warm = 0; warm < 2; ++warm) { // prepares what later openings run again
        open(id);
        f_RFA->close();
        ASSERT_TRUE(f_Main->waitForSearch());
    }

    QStringList lines;
    int sent = 0;
    sqlLog = &lines;
    // Enabling the debug level of qor.sql lets the editor's summary lines reach the handler. The
    // empty rule set given afterwards clears the rules again.
    QLoggingCategory::setFilterRules(QStringLiteral("qor.sql.debug=true"));
    // The previous handler is saved and reinstalled only after closing, so the closing line is
    // captured too.
    const QtMessageHandler previous = qInstallMessageHandler(keepSqlLines);
    retarget(dm_1->brw_IpdList, conditions::byId(id));
    dm_1->db_1.setStatementObserver([&sent](const QString&, const QVariantMap&) { ++sent; });
    action(f_Main, "&View Patient")->trigger();
    dm_1->db_1.setStatementObserver({});
    // Visibility is read here, but asserted only after the handler and filter rules are restored,
    // so a failed assertion cannot leave them installed.
    const bool shown = f_RFA->isVisible();
    f_RFA->close();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    sqlLog = nullptr;
    ASSERT_TRUE(shown);
    ASSERT_TRUE(f_Main->waitForSearch());

    const QRegularExpression opening(
        QStringLiteral("^opening admission %1: (\\d+) statements, (\\d+) round trips, (\\d+\\.\\d) ms$").arg(id));
    const QStringList opened = lines.filter(opening);
    ASSERT_EQ(opened.size(), 1) << lines.join(u'\n').toStdString();
    const QRegularExpressionMatch m = opening.match(opened.first());
    // The logged statement count must match what the observer saw over the same opening.
    EXPECT_EQ(m.captured(1).toInt(), sent);
    // Each statement again is one round trip to a server, and so are the begin and commit of
    // the save on showing (the begin travels with the next statement through ODBC); a SQLite
    // file makes none.
    const Dialect& dialect = dm_1->db_1.dialect();
    // Worked example: with 14 statements sent to a server reached directly, 14 + 2 = 16 round
    // trips are expected; through ODBC, 14 + 1 = 15; a SQLite file reports 0.
    const int transactionTrips = dialect.engine() == Engine::Sqlite ? 0 : dialect.viaOdbc() ? 1 : 2;
    EXPECT_EQ(m.captured(2).toInt(), dialect.engine() == Engine::Sqlite ? 0 : sent + transactionTrips);
    EXPECT_GT(m.captured(3).toDouble(), 0.0); // the time spent in them
    // Only the prefix of the closing line is checked; its numbers are not compared.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^closing admission %1: \\d+ statements").arg(id))).size(), 1)
        << lines.join(u'\n').toStdString();
}

// When another user holds the summary, one information message names that holder and their
// address. The summary then opens anyway, and the holder stamp passes to the signed-in user.
TEST_P(EditorTest, AnotherHolderIsToldThenTheSummaryOpens)
{
    open(demo::kHeldElsewhere);
    ASSERT_EQ(messages->count(MessageKind::Information), 1);
    const QString told = messages->texts(MessageKind::Information).first();
    EXPECT_TRUE(told.contains("DR. MARIA CRISTINA L. REYES")) << told.toStdString();
    EXPECT_TRUE(told.contains("192.168.10.23")) << told.toStdString();
    EXPECT_EQ(stored(demo::kHeldElsewhere, "RECORDHOLDERID").toInt(), userId());
}

// A PHARMACY sign-in shows only the medicine tab. Of the seven document buttons, only the first
// stays visible, and it is not drawn flat.
TEST_P(EditorTest, PharmacyUserSeesOnlyTheMedicineTab)
{
    signIn("PHARMACY", "pharma123");
    open(demo::kDischargedDraft);
    EXPECT_EQ(screen().visibleTabs(), QStringList{"Drugs and Medicine (Rx Access)"});
    EXPECT_EQ(screen().currentTab(), "Drugs and Medicine (Rx Access)");
    const QList<QPushButton*> documents = screen().documentButtons();
    ASSERT_EQ(documents.size(), 7);
    EXPECT_FALSE(documents[0]->isHidden());
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(documents[i]->isHidden()) << documents[i]->text().toStdString();
    EXPECT_FALSE(documents[0]->isFlat());
}

// The posting box and the print button follow the signed-in user's posting right: both are hidden
// for DOCTOR and shown for ADMIN.
TEST_P(EditorTest, PostingBoxAndPrintFollowThePostingRight)
{
    signIn("DOCTOR", "doctor123");
    open(demo::kAdmittedDraft);
    EXPECT_TRUE(screen().box("POST CLINICAL SUMMARY")->isHidden());
    EXPECT_TRUE(screen().printButton()->isHidden());
    f_RFA->hide();
    signIn("ADMIN", "admin123");
    open(demo::kAdmittedDraft);
    EXPECT_FALSE(screen().box("POST CLINICAL SUMMARY")->isHidden());
    EXPECT_FALSE(screen().printButton()->isHidden());
}

// One row of the document table: the button text, the tabs expected in order with the first
// becoming current, and the print button caption.
struct DocumentCase {
    const char* button;
    QStringList tabs;
    const char* printCaption;
};

TEST_P(EditorTest, DocumentButtonsShowTheirTabs)
{
    // '&&' is Qt's escape for a literal ampersand, so text() returns it doubled while the button
    // shows a single '&'.
    const DocumentCase cases[] = {
        {"Discharge Summary", {tab::kDischarge}, "Print Discharge Summary"},
        {"Medical Abstract", {tab::kAbstract}, "Print Medical Abstract"},
        {"Patient's Clinical Record", {tab::kRecordI, tab::kRecordII}, "Print PCR"},
        {"OB History and PE", {tab::kOb}, "Print OB History && PE"},
        {"CF3", {tab::kPrenatal, tab::kDelivery}, "Print CF3"},
        {"CF4", tab::kCf4, "Print CF4"},
    };
    open(demo::kAdmittedDraft);
    for (const DocumentCase& c : cases) {
        auto* button = screen().documentButton(c.button);
        click(button);
        EXPECT_EQ(screen().shownDocument(), QLatin1String(c.button));
        EXPECT_EQ(screen().visibleTabs(), c.tabs) << c.button;
        EXPECT_EQ(screen().currentTab(), c.tabs.first()) << c.button;
        EXPECT_EQ(screen().printButton()->text(), c.printCaption);
        EXPECT_TRUE(button->isFlat()) << c.button;
        // Exactly one document button is flat at a time; after each click, every other button must
        // be raised.
        for (QPushButton* other : screen().documentButtons()) {
            if (other != button) {
                EXPECT_FALSE(other->isFlat()) << c.button;
            }
        }
    }
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();

    // The referral document is reached through chooseReferral rather than a document button; its
    // button must still turn flat.
    screen().chooseReferral("Refferal Letter");
    EXPECT_EQ(screen().shownDocument(), "Refferal Letter");
    EXPECT_EQ(screen().visibleTabs(), QStringList{tab::kReferralLetter});
    EXPECT_EQ(screen().printButton()->text(), "Print Refferal Letter");
    EXPECT_TRUE(screen().documentButton("Refferal")->isFlat());
}

// Leaving the reason tab saves first and warns second. onShow reads the stored column while the
// warning is up, so 'COUGH' found there proves the save happened before the message. The tab still
// changes afterwards.
TEST_P(EditorTest, LeavingATabSavesBeforeItWarnsAndMovesOn)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    type(screen().memo("History of Present Illness"), "COUGH");
    QVariant storedWhenWarned;
    messages->onShow = [&](const RecordedMessage&) { storedWhenWarned = stored(id, "HISTORYOFPRESENTILLNESS"); };
    clickTab(tab::kSigns);
    ASSERT_EQ(messages->count(MessageKind::Warning), 1);
    EXPECT_EQ(messages->last().title, "REASON FOR ADMISSON");
    EXPECT_EQ(storedWhenWarned.toString(), "COUGH");
    EXPECT_EQ(screen().currentTab(), tab::kSigns);
}

// For a posted summary, leaving a tab shows nothing and leaves UPDATEDDATETIME unchanged, yet the
// doctors' orders are read again. Cancelling every order behind the editor's back therefore
// empties qry_DocOrder.
TEST_P(EditorTest, LeavingATabOfAPostedSummaryNeitherSavesNorWarnsButReloadsOrders)
{
    const qint64 id = demo::kDischargedPosted;
    open(id);
    const QVariant updated = stored(id, "UPDATEDDATETIME");
    exec("UPDATE HIS_DOCTORSORDER SET CANCELLED = 'Y' WHERE HOSPITALRECNO = :ID", {{"ID", id}});
    clickTab(tab::kExamA);
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(stored(id, "UPDATEDDATETIME"), updated);
    EXPECT_TRUE(dm_1->qry_DocOrder.isEmpty());
}

// Override opens the sign-in dialog with a purpose line. Signing in as another physician switches
// the user line in the editor and main window and enables the QOR selector. A later save then
// stamps UPDATEDBY and the holder name from the new user.
TEST_P(EditorTest, OverrideEnablesTheSelectorAndLaterSavesStampTheNewUser)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    EXPECT_EQ(screen().userLine()->text(), "User : DR. ANTONIO B. SANTOS");
    EXPECT_FALSE(screen().combo("QOR")->isEnabled());
    // The sign-in dialog says what this sign-in is for, before anyone signs in.
    QString purpose;
    // The script runs when the dialog named f_Login opens. It records the purpose label only if
    // that label is visible, types the credentials and presses Return to accept.
    modals->expect("f_Login", [&](QDialog& dialog) {
        auto* line = dialog.findChild<QLabel*>("lblPurpose");
        purpose = line && line->isVisible() ? line->text() : QString();
        for (auto [name, text] : {std::pair{"edit_username", "AQUINO"}, std::pair{"edit_password", "aquino123"}})
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QLatin1String(name)), QLatin1String(text));
        QTest::keyClick(dialog.findChild<QLineEdit*>("edit_password"), Qt::Key_Return);
    });
    click(screen().button("Override"));
    EXPECT_EQ(purpose, "Sign in as the physician who takes over this summary.");
    // The same dialog object stays in use after this sign-in, so its purpose line must be hidden
    // again once the override ends.
    EXPECT_TRUE(f_Login->findChild<QLabel*>("lblPurpose")->isHidden()); // an ordinary sign-in later has no such line
    // Who is signed in now shows, in the editor and in the main window.
    EXPECT_EQ(screen().userLine()->text(), "User : DR. RAMON D. AQUINO");
    EXPECT_EQ(MainScreen(f_Main).signedInUser(), "User : DR. RAMON D. AQUINO");
    EXPECT_TRUE(screen().combo("QOR")->isEnabled());
    click(screen().button("&Save"));
    EXPECT_EQ(stored(id, "UPDATEDBY").toInt(), 7);
    EXPECT_EQ(stored(id, "RECORDHOLDERNAME").toString(), "DR. RAMON D. AQUINO");
}

// Escape in the override sign-in cancels it. No message appears, the program keeps running, and
// the user, the disabled selector and the unsaved memo text all stay as they were.
TEST_P(EditorTest, CancellingAnOverrideKeepsTheUserTheEditorAndTheProgram)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    type(screen().memo("History of Present Illness"), " STILL HERE");
    leave();
    modals->expect("f_Login", [](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>("edit_username"), "NOBODY");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Clearing here means only messages caused by the cancelled override remain to check.
    messages->clear();
    click(screen().button("Override"));
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_FALSE(f_Main->terminationRequested());
    EXPECT_TRUE(f_RFA->isVisible());
    EXPECT_EQ(screen().userLine()->text(), "User : DR. ANTONIO B. SANTOS");
    EXPECT_FALSE(screen().combo("QOR")->isEnabled());
    EXPECT_TRUE(screen().memo("History of Present Illness")->toPlainText().contains(" STILL HERE"));
    EXPECT_EQ(f_Main->userid(), userId());
}

// After an ADMIN override, choosing a physician in the QOR combo writes QORID and QORNAME at once,
// while the summary row stays in Edit state.
TEST_P(EditorTest, ChoosingTheQorPhysicianStoresHisNameAtOnce)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    expectSignIn("ADMIN", "admin123");
    click(screen().button("Override"));
    QComboBox* qor = screen().combo("QOR");
    ASSERT_TRUE(qor);
    const int aquino = qor->findText("DR. RAMON D. AQUINO");
    ASSERT_GE(aquino, 0);
    qor->setCurrentIndex(aquino);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // choice would.
    emit qor->activated(aquino);
    EXPECT_EQ(stored(id, "QORID").toInt(), 7);
    EXPECT_EQ(stored(id, "QORNAME").toString(), "DR. RAMON D. AQUINO");
    EXPECT_EQ(dm_1->qry_RFA.state(), Dataset::State::Edit);
}

// Each listed object name must carry its on-screen caption as its accessible name. Beyond those,
// every named input widget in the editor must have some accessible name.
TEST_P(EditorTest, EveryControlIsNamedAfterItsCaption)
{
    open(demo::kAdmittedDraft);
    const std::pair<const char*, const char*> named[] = {
        {"CHIEFCOMPLAINT", "Chief Complaint"}, {"HISTORYOFPRESENTILLNESS", "History of Present Illness"},
        {"PMH_ASTHMA", "Asthma"}, {"PMH_OTHERSTEXT", "Others"}, {"FULLTERM", "FULL TERM"},
        {"LMP", "LAST MENSTRUATION PERIOD"}, {"OBAPPLICABLE", "NOT APPLICABLE"}, {"PAIN_SITE", "(site)"},
        {"PERTINENT_OTHERS_STATE", "Others"}, {"SYSTOLIC", "BP:"}, {"DIALOTIC", "/"}, {"VITALTEMP", "Temp:"},
        {"GENALTEREDSENSORIUMTXT", "Altered sensorium"}, {"HEENOTH", "Others"}, {"HEENTEN", "Essentially normal"},
        {"cxDBLookupComboBox1", "QOR"}, {"CF4POSTED", "POST CLINICAL SUMMARY"}, {"btnSave", "Save"},
        {"cxButton2", "Close"}, {"cxButton17", "Medical Abstract"}, {"WB", "Well-baby"},
    };
    for (const auto& [name, caption] : named) {
        auto* w = byObjectName<QWidget>(QLatin1String(name));
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(w->accessibleName(), QLatin1String(caption)) << name;
    }
    for (QWidget* w : f_RFA->findChildren<QWidget*>()) {
        // A line edit inside a spin box or combo box is that control's own editor, so it is
        // skipped; the outer control is checked instead.
        const bool input = qobject_cast<QAbstractButton*>(w) || qobject_cast<QPlainTextEdit*>(w)
                           || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                           || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())
                               && !qobject_cast<QComboBox*>(w->parentWidget()));
        // Widgets without an object name are not checked.
        if (input && !w->objectName().isEmpty()) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
}

// The suite is instantiated once for each available engine, and engineLabel names each instance.
INSTANTIATE_TEST_SUITE_P(Engines, EditorTest, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
