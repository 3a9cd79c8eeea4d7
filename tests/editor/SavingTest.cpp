#include "EditorFixture.h"

#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace qor;
using namespace qor::test;

TEST_P(EditorTest, SaveAnnouncesItselfAndStampsTheUpdate)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    const QVariant created = stored(id, "CREATEDDATETIME");
    signIn("AQUINO", "aquino123");
    click(screen().button("&Save"));

    ASSERT_EQ(messages->shown().size(), 2) << messages->texts().join("|").toStdString();
    EXPECT_EQ(messages->shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages->shown()[0].text, "No medicine record to save!");
    EXPECT_EQ(messages->shown()[1].kind, MessageKind::Information);
    EXPECT_EQ(messages->shown()[1].text, "Updated successfully");
    EXPECT_EQ(stored(id, "CREATEDBY").toInt(), 1);
    EXPECT_EQ(stored(id, "CREATEDDATETIME"), created);
    EXPECT_EQ(stored(id, "UPDATEDBY").toInt(), 7);
    EXPECT_FALSE(stored(id, "UPDATEDDATETIME").isNull());
    EXPECT_EQ(stored(id, "RECORDHOLDERTIME"), stored(id, "UPDATEDDATETIME"));
    EXPECT_EQ(stored(id, "RECORDHOLDERID").toInt(), 7);
    EXPECT_EQ(dm_1->qry_RFA.state(), Dataset::State::Edit);
    EXPECT_EQ(dm_1->qry_HospRec.state(), Dataset::State::Edit);
}

TEST_P(EditorTest, SavingARowNotYetStoredAnnouncesItsCreation)
{
    const qint64 id = demo::kDischargedWithoutSummary;
    open(id);
    // A summary row being inserted, as the editor holds one for a new admission before it shows.
    retarget(dm_1->qry_RFA, conditions::noRows());
    dm_1->qry_RFA.append();
    click(screen().button("&Save"));
    EXPECT_EQ(messages->texts(), (QStringList{"No medicine record to save!", "Created successfully"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID AND CREATEDBY = 1", {{"ID", id}}).toInt(),
              2);
}

TEST_P(EditorTest, SaveOnAPostedSummaryWritesNothingButSaysSo)
{
    const qint64 id = demo::kDischargedPosted;
    open(id);
    const QVariant updated = stored(id, "UPDATEDDATETIME");
    const QVariant holder = stored(id, "RECORDHOLDERTIME");
    click(screen().button("&Save"));
    EXPECT_EQ(messages->texts(), QStringList{"Saved successfully"});
    EXPECT_EQ(stored(id, "UPDATEDDATETIME"), updated);
    EXPECT_EQ(stored(id, "RECORDHOLDERTIME"), holder);
}

TEST_P(EditorTest, EverySaveWritesTheMirrorColumns)
{
    const qint64 id = demo::kAdmittedDraft;
    setSummary(id, {{"PAIN", "Y"}, {"SKINEN", "N"}, {"SKINMUSCLES", "N"}});
    open(id);
    clickTab(tab::kSigns);
    type(screen().cf4Field("PAIN_SITE"), "epigastric");
    clickTab(tab::kExamA);
    screen().cf4<QLineEdit>("SYSTOLIC")->clear();
    type(screen().cf4Field("SYSTOLIC"), "135");
    screen().cf4<QLineEdit>("DIALOTIC")->clear();
    type(screen().cf4Field("DIALOTIC"), "85");
    clickTab(tab::kExamB);
    click(screen().findingBox("SKINMUSCLES"));
    clickTab(tab::kOrders);

    EXPECT_EQ(stored(id, "SYSTOLIC").toString(), "135");
    EXPECT_EQ(stored(id, "SYSTOLICBP").toString(), "135");
    EXPECT_EQ(stored(id, "DIASTOLICBP").toString(), "85");
    EXPECT_EQ(stored(id, "PAIN_SITE").toString(), "epigastric");
    EXPECT_EQ(stored(id, "PAINOTH").toString(), "epigastric");
    EXPECT_EQ(stored(id, "SKINMUSCLES").toString(), "Y");
    EXPECT_EQ(stored(id, "SKINDECMO").toString(), "Y");
    EXPECT_EQ(stored(id, "HOSPITALRECORDID").toLongLong(), id);
}

TEST_P(EditorTest, TheFirstTabChangeWritesTheSupplementaryDocumentShown)
{
    const qint64 id = demo::kDischargedDraft;
    signIn("AQUINO", "aquino123");
    open(id);
    click(screen().documentButton("Patient's Clinical Record"));
    ASSERT_EQ(screen().shownDocument(), "Patient's Clinical Record");
    // Showing the record wrote it with the stamp of the user who showed it.
    EXPECT_EQ(scalar("SELECT UPDATEDBY FROM HIS_PHICPCR WHERE HOSPRECID = :ID", {{"ID", id}}).toInt(), 7);
    auto* family = screen().onTab<QPlainTextEdit>(tab::kRecordI, "Family History");
    ASSERT_TRUE(family);
    family->clear();
    type(family, "NO FAMILY HISTORY OF ASTHMA");
    clickTab(tab::kRecordII);
    EXPECT_EQ(scalar("SELECT FAMHISTORY FROM HIS_PHICPCR WHERE HOSPRECID = :ID", {{"ID", id}}).toString(),
              "NO FAMILY HISTORY OF ASTHMA");
    EXPECT_EQ(scalar("SELECT UPDATEDBY FROM HIS_PHICPCR WHERE HOSPRECID = :ID", {{"ID", id}}).toInt(), 7);
    EXPECT_EQ(dm_1->qry_PCR.state(), Dataset::State::Edit);
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();
}

TEST_P(EditorTest, SaveStoresTheMedicineRecordAndDeleteCancelsALine)
{
    const qint64 id = demo::kWithMedicineRecord;
    setSummary(id, {{"CF4POSTED", "N"}});
    const QVariantMap admission{{"ID", id}};
    const int lines = scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND CANCELLED = 'N'", admission).toInt();
    ASSERT_GT(lines, 1);
    open(id);
    ASSERT_EQ(dm_1->tb_Drugs.recordCount(), lines);
    click(screen().button("&Save"));
    EXPECT_EQ(messages->texts(), (QStringList{"Updating medicine record complete.", "Updated successfully"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND CANCELLED = 'N'", admission).toInt(), lines);

    clickTab(tab::kDrugs);
    dm_1->tb_Drugs.setRecNo(1);
    const qint64 removed = dm_1->tb_Drugs.value("ID").toLongLong();
    screen().gridAction("Drugs and Medicine", "Delete")->trigger();
    EXPECT_EQ(dm_1->tb_Drugs.recordCount(), lines - 1);
    EXPECT_EQ(scalar("SELECT CANCELLED FROM HIS_PHICDRUGS WHERE ID = :ID", {{"ID", removed}}).toString(), "Y");
    EXPECT_EQ(scalar("SELECT CANCELLEDBY FROM HIS_PHICDRUGS WHERE ID = :ID", {{"ID", removed}}).toInt(), userId());
}
