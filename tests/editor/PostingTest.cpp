/*
 * Parameterised tests of posting the clinical summary by clicking its POST CLINICAL SUMMARY box.
 * Each test prepares a demo admission with makeComplete, setSummary or direct exec updates, queues
 * any confirmation answer with messages->answer, opens the admission and clicks. It then checks
 * the recorded warnings, confirmations and information messages in order, the posting columns read
 * back with stored, and which controls are locked. The admission record's own posting columns,
 * read with storedAdmission, receive the posted values only when the editor closes.
 */
#include "EditorFixture.h"

#include "DatasetGrid.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace qor;
using namespace qor::test;

// A patient still admitted is refused before any field check or confirmation: one warning appears,
// the box stays unticked and nothing is stored.
TEST_P(EditorTest, APatientStillAdmittedCannotBePosted)
{
    const qint64 id = demo::kAdmittedDraft;
    makeComplete(id);
    open(id);
    click(screen().box("POST CLINICAL SUMMARY"));
    EXPECT_EQ(messages->texts(MessageKind::Warning),
              QStringList{"Patient is not yet discharged! Cannot post CF4 at the moment."});
    EXPECT_FALSE(screen().box("POST CLINICAL SUMMARY")->isChecked());
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(messages->count(MessageKind::Confirmation), 0);
}

// PAIN 'Y' without a site fails the signs tab. VITALRR is cleared as well, yet only one tab
// warning appears, so checking stops at the first failing tab and the general refusal follows.
TEST_P(EditorTest, PostingStopsAtTheFirstFailingTab)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    setSummary(id, {{"PAIN", "Y"}, {"PAIN_SITE", QVariant()}, {"VITALRR", QVariant()}});
    open(id);
    click(screen().box("POST CLINICAL SUMMARY"));
    const QStringList warnings = messages->texts(MessageKind::Warning);
    ASSERT_EQ(warnings.size(), 2) << warnings.join("|").toStdString();
    EXPECT_EQ(messages->shown()[0].title, "PERTINENT SIGNS AND SYMPTOMS");
    // The whole text is compared, including its CRLF breaks and the starred '*PAIN' line.
    EXPECT_EQ(warnings[0], "Please input required fields: \r\n\r\n*PAIN\r\n");
    EXPECT_EQ(warnings[1], "Pls. fill in all required fields! Cannot post CF4 at the moment.");
    EXPECT_FALSE(screen().box("POST CLINICAL SUMMARY")->isChecked());
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
}

// Every drug line is made complete and uncancelled, then the line with the largest ID loses its
// route. Posting must stop with the drug warning and leave that line current in the visible grid.
// Every line before it keeps a route.
TEST_P(EditorTest, AnIncompleteDrugLineStopsThePostingWithThatLineShown)
{
    const qint64 id = demo::kWithMedicineRecord;
    makeComplete(id);
    // WB 'N' keeps the summary from being declared well-baby, so the drug lines themselves are
    // checked.
    setSummary(id, {{"CF4POSTED", "N"}, {"WB", "N"}});
    exec("UPDATE HIS_PHICDRUGS SET CANCELLED = 'N', FREQNAME = 'OD', ROUTENAME = 'ORAL', DOSSAGE = '1 TAB' "
         "WHERE HOSPID = :ID",
         {{"ID", id}});
    exec("UPDATE HIS_PHICDRUGS SET ROUTENAME = NULL WHERE ID = (SELECT MAX(ID) FROM HIS_PHICDRUGS WHERE HOSPID = :ID)",
         {{"ID", id}});
    open(id);
    click(screen().box("POST CLINICAL SUMMARY"));
    EXPECT_EQ(messages->texts(MessageKind::Warning),
              (QStringList{"Dosage, Frequency and Route must not be empty!",
                           "Pls. fill in all required fields! Cannot post CF4 at the moment."}));
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
    // The line without a route is the one on screen, with the keyboard in the list.
    DatasetGrid* list = screen().grid("Drugs and Medicine");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    const Dataset& lines = dm_1->tb_Drugs;
    ASSERT_GE(lines.recNo(), 0);
    EXPECT_TRUE(lines.text("ROUTE").trimmed().isEmpty());
    // The grid's current row must equal the dataset's record number, so the failing line is the
    // one selected on screen.
    EXPECT_EQ(list->view()->currentIndex().row(), lines.recNo());
    for (int row = 0; row < lines.recNo(); ++row)
        EXPECT_FALSE(lines.valueAt(row, "ROUTE").toString().trimmed().isEmpty()) << row;
}

// Answering no keeps the box unticked and enabled and leaves the row in Edit. Closing the editor
// afterwards still posts nothing, neither in the summary nor in the admission.
TEST_P(EditorTest, AnsweringNoLeavesTheSummaryUnposted)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    open(id);
    messages->answer(false);
    click(screen().box("POST CLINICAL SUMMARY"));
    EXPECT_EQ(messages->texts(MessageKind::Confirmation),
              QStringList{"Note: No changes can be made after posting. Do you want to continue?"});
    EXPECT_FALSE(screen().box("POST CLINICAL SUMMARY")->isChecked());
    EXPECT_TRUE(screen().box("POST CLINICAL SUMMARY")->isEnabled());
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(dm_1->qry_RFA.state(), Dataset::State::Edit);
    f_RFA->close();
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_NE(storedAdmission(id, "CF4POSTED").toString(), "Y");
}

// A confirmed posting stores the poster's id and time, returns the editor to the reason tab, and
// disables inputs with a stated reason. The admission row receives the same flag, poster and time
// only once the editor closes.
TEST_P(EditorTest, AConfirmedPostingLocksTheSummaryAndReachesTheAdmissionOnClose)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    signIn("AQUINO", "aquino123");
    open(id);
    // Starting from another tab shows that posting moves the editor back to the reason tab.
    clickTab(tab::kExamB);
    // Clearing after the tab change leaves only the posting's own messages to compare.
    messages->clear();
    messages->answer(true);
    click(screen().box("POST CLINICAL SUMMARY"));

    EXPECT_EQ(messages->texts(MessageKind::Information),
              QStringList{"Patient Clinical Summary has been posted successfully!"});
    // The record is empty but declared "Well-baby": the page passes with its notice.
    EXPECT_EQ(messages->texts(MessageKind::Warning), QStringList{"No medicine has been generated!"});
    EXPECT_EQ(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(stored(id, "CF4POSTEDBY").toInt(), 7);
    const QVariant postedAt = stored(id, "CF4POSTEDDATETIME");
    EXPECT_FALSE(postedAt.isNull());
    EXPECT_EQ(screen().currentTab(), tab::kReason);
    EXPECT_TRUE(screen().box("POST CLINICAL SUMMARY")->isChecked());
    EXPECT_FALSE(screen().box("POST CLINICAL SUMMARY")->isEnabled());
    EXPECT_FALSE(screen().cf4Field("HISTORYOFPRESENTILLNESS")->isEnabled());
    EXPECT_FALSE(screen().onTab<QPushButton>(tab::kOrders, "&Add Doctors Order")->isEnabled());
    // A locked button says why, to the pointer and to a screen reader.
    const QString why = "The clinical summary is posted: it can no longer be changed.";
    EXPECT_EQ(screen().onTab<QPushButton>(tab::kOrders, "&Add Doctors Order")->toolTip(), why);
    EXPECT_EQ(screen().onTab<QPushButton>(tab::kDrugs, "&Generate Medicine Record")->accessibleDescription(), why);
    // Each medicine button on the drugs tab must be disabled once the summary is posted.
    for (const char* name : {"&Generate Medicine Record", "&Save Medicine Record", "Add Medicine"})
        EXPECT_FALSE(screen().onTab<QPushButton>(tab::kDrugs, QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(screen().onTab<QGroupBox>(tab::kDrugs, "NO MEDICINE CATEGORY")->isEnabled());
    EXPECT_FALSE(screen().gridAction("Drugs and Medicine", "Delete")->isEnabled());

    f_RFA->close();
    EXPECT_EQ(storedAdmission(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(storedAdmission(id, "CF4POSTEDBY").toInt(), 7);
    EXPECT_EQ(storedAdmission(id, "CF4POSTEDDATETIME"), postedAt);
}

// Granting UNPOSTQOR to the PHARMACY login makes the posting box visible for it. After posting,
// that user stays on the medicine tab with Save Medicine Record disabled.
TEST_P(EditorTest, APharmacyUserWhoPostsLandsOnTheMedicineTab)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    exec("UPDATE USERADMIN SET UNPOSTQOR = 'Y' WHERE LOGINNAME = 'PHARMACY'");
    signIn("PHARMACY", "pharma123");
    open(id);
    ASSERT_FALSE(screen().box("POST CLINICAL SUMMARY")->isHidden());
    messages->answer(true);
    click(screen().box("POST CLINICAL SUMMARY"));
    EXPECT_EQ(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(screen().currentTab(), "Drugs and Medicine (Rx Access)");
    EXPECT_FALSE(screen().button("&Save Medicine Record")->isEnabled());
}

// Opening a draft summary copies its posting columns to the admission. The flag arrives as 'N',
// and the null poster replaces the admission's earlier non-null value with 0.
TEST_P(EditorTest, AMissingPosterIsCopiedAsZero)
{
    const qint64 id = demo::kDischargedDraft;
    setSummary(id, {{"CF4POSTED", "N"}, {"CF4POSTEDBY", QVariant()}, {"CF4POSTEDDATETIME", QVariant()}});
    exec("UPDATE HIS_HOSPITALRECORD SET CF4POSTEDBY = 5 WHERE ID = :ID", {{"ID", id}});
    open(id);
    EXPECT_EQ(storedAdmission(id, "CF4POSTED").toString(), "N");
    EXPECT_EQ(storedAdmission(id, "CF4POSTEDBY").toInt(), 0);
}
