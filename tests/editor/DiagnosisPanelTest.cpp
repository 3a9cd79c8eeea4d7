// The "Diagnosis / ICD 10 Code" panel of the referral form: ICD-10 codes found in the
// browser by part of their code or title, recorded once, removed after a question.
#include "EditorFixture.h"

#include "DatasetGrid.h"
#include "DiagnosisPanel.h"
#include "IcdBrowserScreen.h"
#include "Tf_brwICD.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace qor;
using namespace qor::test;

namespace {

// Every stored count below reads this admission, so openReferralForm's default is what makes a
// test see its own rows.
constexpr qint64 kAdmission = demo::kDischargedWithoutSummary; // no diagnosis yet

// The CODE of each record in dataset order; an empty dataset gives an empty list.
QStringList listedCodes(const Dataset& ds)
{
    QStringList codes;
    for (int r = 0; r < ds.recordCount(); ++r)
        codes << ds.valueAt(r, "CODE").toString();
    return codes;
}

// Chooses the search mode, types the text and presses F3, as the user does.
void searchFor(const IcdBrowserScreen& browser, int mode, const QString& text)
{
    // Mode is the filter's index: index 0 shows as "Code" and the tests use 1 to search by title.
    // selectAll before typing makes the new text replace the previous search instead of adding to
    // it.
    browser.filter()->setCurrentIndex(mode);
    browser.search()->setFocus();
    browser.search()->selectAll();
    QTest::keyClicks(browser.search(), text);
    QTest::keyClick(browser.search(), Qt::Key_F3);
}

// Moves the list's cursor to the code's row.
void choose(const IcdBrowserScreen& browser, const QString& code)
{
    // The row is looked up in brw_icdcode and selected at that index in the grid, which needs the
    // two in the same order. ASSERT_GE stops only this helper when the code is not listed.
    const int row = listedCodes(dm_1->brw_icdcode).indexOf(code);
    ASSERT_GE(row, 0) << code.toStdString();
    browser.codes()->view()->selectRow(row);
}

} // namespace

// Fixture for the diagnosis panel: it finds the panel's controls on the referral form and adds
// codes through the browser dialog.
class DiagnosisPanelTest : public EditorTest {
protected:
    // The referral form's frame of diagnoses, by its title.
    DiagnosisPanel* panel() const
    {
        // qobject_cast gives null when the titled box is not a DiagnosisPanel, which
        // openReferralForm asserts against.
        return qobject_cast<DiagnosisPanel*>(screen().find<QGroupBox>(QStringLiteral("Diagnosis / ICD 10 Code")));
    }
    QToolButton* addButton() const { return screen().find<QToolButton>(QStringLiteral("Add Diagnosis")); }
    QToolButton* removeButton() const { return screen().find<QToolButton>(QStringLiteral("Remove Diagnosis")); }
    DatasetGrid* list() const { return screen().grid(QStringLiteral("Diagnosis / ICD 10 Code")); }
    // The chooser's entry is spelled "Refferal Form" as the screen shows it; messages are cleared
    // last so each test counts only its own.
    void openReferralForm(qint64 admission = kAdmission)
    {
        open(admission);
        screen().chooseReferral("Refferal Form");
        ASSERT_EQ(screen().currentTab(), tab::kReferralForm);
        ASSERT_TRUE(panel());
        ASSERT_TRUE(panel()->isVisible());
        messages->clear();
    }
    void addCode(int mode, const QString& text, const QString& code)
    {
        // The script is registered before the click because the modal dialog blocks until closed;
        // captures are by value since it runs after addCode's arguments would otherwise be gone.
        modals->expect("f_brwICD", [=](QDialog& dialog) {
            const IcdBrowserScreen browser(dialog);
            searchFor(browser, mode, text);
            choose(browser, code);
            QTest::mouseClick(browser.ok(), Qt::LeftButton);
        });
        click(addButton());
    }
    // Counts this admission's diagnosis rows with CANCELLED equal to "N" for live ones or "Y" for
    // removed ones.
    int stored(const char* cancelled) const
    {
        return scalar("SELECT COUNT(*) FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = :A AND CANCELLED = :C",
                      {{"A", kAdmission}, {"C", cancelled}})
            .toInt();
    }
};

TEST_P(DiagnosisPanelTest, TwoDiagnosesFoundByTypingPartOfTheirTitle)
{
    openReferralForm();
    EXPECT_EQ(panel()->title(), "Diagnosis / ICD 10 Code");
    EXPECT_TRUE(list()->isShowingEmptyText());
    EXPECT_EQ(list()->emptyText(), "No Data To Display");

    // Filled inside the script and compared after the dialog closes: title, mode shown, and the
    // row count before any search.
    QStringList firstShowing;
    modals->expect("f_brwICD", [&](QDialog& dialog) {
        const IcdBrowserScreen browser(dialog);
        // The first showing lists nothing until the user searches, in mode "Code".
        firstShowing << dialog.windowTitle() << browser.filter()->currentText()
                     << QString::number(browser.codes()->model()->rowCount());
        EXPECT_FALSE(browser.ok()->isEnabled());
        browser.filter()->setCurrentIndex(1);
        QTest::keyClicks(browser.search(), "pneumonia");
        // The search box turns typed letters to upper case.
        EXPECT_EQ(browser.search()->text(), "PNEUMONIA");
        QTest::keyClick(browser.search(), Qt::Key_Return); // searches; it does not pick
        EXPECT_TRUE(dialog.isVisible());
        const QStringList found = listedCodes(dm_1->brw_icdcode);
        EXPECT_TRUE(found.contains("J18.9"));
        EXPECT_TRUE(found.contains("J15.9"));
        choose(browser, "J18.9");
        QTest::mouseClick(browser.ok(), Qt::LeftButton);
    });
    click(addButton());
    // Expected first showing: title "Select ICD", mode "Code", and 0 rows.
    EXPECT_EQ(firstShowing, (QStringList{"Select ICD", "Code", "0"}));

    modals->expect("f_brwICD", [&](QDialog& dialog) {
        const IcdBrowserScreen browser(dialog);
        // Shown again: the last search stands, the mode is "Code" and the box is empty.
        EXPECT_TRUE(listedCodes(dm_1->brw_icdcode).contains("J18.9"));
        EXPECT_EQ(browser.filter()->currentText(), "Code");
        EXPECT_TRUE(browser.search()->text().isEmpty());
        searchFor(browser, 1, "dengue with w");
        // Only one title matches the partial text "dengue with w".
        EXPECT_EQ(listedCodes(dm_1->brw_icdcode), QStringList{"A97.1"});
        // Enter on the list picks the code.
        browser.codes()->view()->setFocus();
        browser.codes()->view()->selectRow(0);
        QTest::keyClick(browser.codes()->view(), Qt::Key_Return);
    });
    click(addButton());
    // No scripts left means both browser dialogs opened and played.
    EXPECT_EQ(modals->pendingScripts(), 0);
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join(" | ").toStdString();
    // The panel lists codes in the order they were added, both live in the table.
    EXPECT_EQ(listedCodes(dm_1->qry_icdrecord), (QStringList{"J18.9", "A97.1"}));
    EXPECT_EQ(list()->model()->rowCount(), 2);
    EXPECT_EQ(stored("N"), 2);
    // The creator is the signed-in user and the description is the chosen code's title, compared
    // trimmed.
    EXPECT_EQ(scalar("SELECT CREATEDBY FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = :A AND CODE = 'A97.1'",
                     {{"A", kAdmission}})
                  .toLongLong(),
              userId());
    EXPECT_EQ(scalar("SELECT DESCRIPTION FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = :A AND CODE = 'A97.1'",
                     {{"A", kAdmission}})
                  .toString()
                  .trimmed(),
              "DENGUE WITH WARNING SIGNS");
}

TEST_P(DiagnosisPanelTest, TheListFollowsWhatIsTyped)
{
    openReferralForm();
    QStringList afterPause, afterButton, afterMode;
    modals->expect("f_brwICD", [&](QDialog& dialog) {
        const IcdBrowserScreen browser(dialog);
        browser.search()->setFocus();
        // Typed in mode "Code" with no F3 or Enter: only the pause fills the list, with the three
        // A97 codes, sorted below because their order is not checked.
        QTest::keyClicks(browser.search(), "a97");
        QTest::qWait(600); // a pause in typing
        afterPause = listedCodes(dm_1->brw_icdcode);
        browser.search()->clear();
        QTest::keyClicks(browser.search(), "J18.9");
        browser.searchButton()->trigger(); // the box's button searches at once
        afterButton = listedCodes(dm_1->brw_icdcode);
        // setCurrentIndex alone does not emit activated, the signal of a user's choice, so it is
        // emitted too; "J18.9" read as a title then matches nothing.
        browser.filter()->setCurrentIndex(1); // the user changes the mode: the text is a title now
        emit browser.filter()->activated(1);
        afterMode = listedCodes(dm_1->brw_icdcode);
        QTest::mouseClick(browser.cancel(), Qt::LeftButton);
    });
    click(addButton());
    afterPause.sort();
    EXPECT_EQ(afterPause, (QStringList{"A97.0", "A97.1", "A97.2"}));
    EXPECT_EQ(afterButton, QStringList{"J18.9"});
    EXPECT_TRUE(afterMode.isEmpty());
    // Cancel leaves no row stored.
    EXPECT_EQ(stored("N"), 0);
}

TEST_P(DiagnosisPanelTest, TheSameCodeTwiceIsRefused)
{
    openReferralForm();
    // The same code is reached by code in mode 0 and then by title in mode 1; the second choice
    // gives one information message and no second row.
    addCode(0, "J18", "J18.9");
    EXPECT_TRUE(messages->isEmpty());
    addCode(1, "pneumonia, unspec", "J18.9");
    EXPECT_EQ(messages->texts(MessageKind::Information), QStringList{"Diagnosis already exist"});
    EXPECT_EQ(stored("N"), 1);
    EXPECT_EQ(listedCodes(dm_1->qry_icdrecord), QStringList{"J18.9"});
}

TEST_P(DiagnosisPanelTest, NothingChosenOrCancelledAddsNothingAndSaysNothing)
{
    openReferralForm();
    modals->expect("f_brwICD", [](QDialog& dialog) {
        const IcdBrowserScreen browser(dialog);
        // Nothing matches, so OK stays disabled; accepting the dialog directly must still add
        // nothing.
        searchFor(browser, 0, "NO SUCH CODE");
        EXPECT_EQ(browser.codes()->model()->rowCount(), 0);
        EXPECT_FALSE(browser.ok()->isEnabled());
        dialog.accept(); // however it was closed with OK
    });
    click(addButton());
    modals->expect("f_brwICD", [](QDialog& dialog) {
        const IcdBrowserScreen browser(dialog);
        searchFor(browser, 0, "I10");
        QTest::mouseClick(browser.cancel(), Qt::LeftButton);
    });
    click(addButton());
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(stored("N"), 0);
    // The diagnosis dataset stays open after both empty attempts.
    EXPECT_TRUE(dm_1->qry_icdrecord.isOpen());
}

TEST_P(DiagnosisPanelTest, RemovingAsksFirstAndNoLeavesEverything)
{
    openReferralForm();
    addCode(0, "J18.9", "J18.9");
    addCode(0, "I10", "I10");
    ASSERT_EQ(listedCodes(dm_1->qry_icdrecord), (QStringList{"J18.9", "I10"}));
    list()->view()->selectRow(0);
    messages->clear();

    // With the answer no, the question is asked once and the list the print reads and the table
    // both keep their two codes.
    messages->answer(false);
    click(removeButton());
    EXPECT_EQ(messages->texts(MessageKind::Confirmation), QStringList{"Continue to delete this record?"});
    EXPECT_EQ(listedCodes(dm_1->qry_icdrecord), (QStringList{"J18.9", "I10"})); // the print reads this list
    EXPECT_EQ(stored("N"), 2);

    messages->answer(true);
    click(removeButton());
    EXPECT_EQ(listedCodes(dm_1->qry_icdrecord), QStringList{"I10"});
    EXPECT_EQ(stored("N"), 1);
    // Removing marks the row cancelled by the signed-in user rather than deleting it.
    EXPECT_EQ(scalar("SELECT CANCELLEDBY FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = :A AND CODE = 'J18.9'",
                     {{"A", kAdmission}})
                  .toLongLong(),
              userId());

    // With the list empty, removing asks nothing and writes nothing.
    messages->answer(true);
    // This removal empties the list; the next one with nothing listed shows no message, and the
    // two cancelled rows prove both earlier removals were kept as rows.
    click(removeButton());
    ASSERT_TRUE(dm_1->qry_icdrecord.isEmpty());
    messages->clear();
    click(removeButton());
    EXPECT_TRUE(messages->isEmpty());
    EXPECT_EQ(stored("Y"), 2);
}

TEST_P(DiagnosisPanelTest, TheAdmissionsOwnDiagnosesAreShownWhenTheEditorOpens)
{
    // Opened on another admission, so the stored helper, which reads kAdmission, is not used here.
    openReferralForm(demo::kDischargedDraft);
    EXPECT_EQ(panel()->admission(), demo::kDischargedDraft);
    QStringList codes = listedCodes(dm_1->qry_icdrecord);
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"I10", "N39.0"}));
    // A double-click on the list does nothing.
    QTableView* view = list()->view();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    // Either nothing was shown or nothing shown was the browser: the double-click opened no
    // browser and kept both codes.
    EXPECT_TRUE(modals->shown().isEmpty() || !modals->shown().contains("f_brwICD"));
    EXPECT_EQ(listedCodes(dm_1->qry_icdrecord).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, DiagnosisPanelTest, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
