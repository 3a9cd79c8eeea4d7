#include "EditorFixture.h"

#include "DatasetGrid.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace qor;
using namespace qor::test;

TEST_P(EditorTest, APatientStillAdmittedCannotBePosted)
{
    const qint64 id = demo::kAdmittedDraft;
    makeComplete(id);
    open(id);
    click(f_RFA->CF4POSTED);
    EXPECT_EQ(messages->texts(MessageKind::Warning),
              QStringList{"Patient is not yet discharged! Cannot post CF4 at the moment."});
    EXPECT_FALSE(f_RFA->CF4POSTED->isChecked());
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(messages->count(MessageKind::Confirmation), 0);
}

TEST_P(EditorTest, PostingStopsAtTheFirstFailingTab)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    setSummary(id, {{"PAIN", "Y"}, {"PAIN_SITE", QVariant()}, {"VITALRR", QVariant()}});
    open(id);
    click(f_RFA->CF4POSTED);
    const QStringList warnings = messages->texts(MessageKind::Warning);
    ASSERT_EQ(warnings.size(), 2) << warnings.join("|").toStdString();
    EXPECT_EQ(messages->shown()[0].title, "PERTINENT SIGNS AND SYMPTOMS");
    EXPECT_EQ(warnings[0], "Please input required fields: \r\n\r\n*PAIN\r\n");
    EXPECT_EQ(warnings[1], "Pls. fill in all required fields! Cannot post CF4 at the moment.");
    EXPECT_FALSE(f_RFA->CF4POSTED->isChecked());
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
}

TEST_P(EditorTest, AnsweringNoLeavesTheSummaryUnposted)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    open(id);
    messages->answer(false);
    click(f_RFA->CF4POSTED);
    EXPECT_EQ(messages->texts(MessageKind::Confirmation),
              QStringList{"Note: No changes can be made after posting. Do you want to continue?"});
    EXPECT_FALSE(f_RFA->CF4POSTED->isChecked());
    EXPECT_TRUE(f_RFA->CF4POSTED->isEnabled());
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(dm_1->qry_RFA.state(), Dataset::State::Edit);
    f_RFA->close();
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_NE(storedAdmission(id, "CF4POSTED").toString(), "Y");
}

TEST_P(EditorTest, AConfirmedPostingLocksTheSummaryAndReachesTheAdmissionOnClose)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    signIn("AQUINO", "aquino123");
    open(id);
    clickTab(3);
    messages->clear();
    messages->answer(true);
    click(f_RFA->CF4POSTED);

    EXPECT_EQ(messages->texts(MessageKind::Information),
              QStringList{"Patient Clinical Summary has been posted successfully!"});
    // The record is empty but declared "Well-baby": the page passes with its notice.
    EXPECT_EQ(messages->texts(MessageKind::Warning), QStringList{"No medicine has been generated!"});
    EXPECT_EQ(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(stored(id, "CF4POSTEDBY").toInt(), 7);
    const QVariant postedAt = stored(id, "CF4POSTEDDATETIME");
    EXPECT_FALSE(postedAt.isNull());
    EXPECT_EQ(f_RFA->cxPageControl1->currentIndex(), 0);
    EXPECT_TRUE(f_RFA->CF4POSTED->isChecked());
    EXPECT_FALSE(f_RFA->CF4POSTED->isEnabled());
    EXPECT_FALSE(f_RFA->HISTORYOFPRESENTILLNESS->isEnabled());
    EXPECT_FALSE(f_RFA->cxButton3->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(f_RFA->cxButton7), static_cast<QWidget*>(f_RFA->cxButton10),
                       static_cast<QWidget*>(f_RFA->cxButton1), static_cast<QWidget*>(f_RFA->grpNoMedicine)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f_RFA->DeleteMeds->isEnabled());

    f_RFA->close();
    EXPECT_EQ(storedAdmission(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(storedAdmission(id, "CF4POSTEDBY").toInt(), 7);
    EXPECT_EQ(storedAdmission(id, "CF4POSTEDDATETIME"), postedAt);
}

TEST_P(EditorTest, APharmacyUserWhoPostsLandsOnTheMedicineTab)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    exec("UPDATE USERADMIN SET UNPOSTQOR = 'Y' WHERE LOGINNAME = 'PHARMACY'");
    signIn("PHARMACY", "pharma123");
    open(id);
    ASSERT_FALSE(f_RFA->CF4POSTED->isHidden());
    messages->answer(true);
    click(f_RFA->CF4POSTED);
    EXPECT_EQ(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(f_RFA->cxPageControl1->currentIndex(), 5);
    EXPECT_FALSE(f_RFA->cxButton10->isEnabled());
}

TEST_P(EditorTest, AMissingPosterIsCopiedAsZero)
{
    const qint64 id = demo::kDischargedDraft;
    setSummary(id, {{"CF4POSTED", "N"}, {"CF4POSTEDBY", QVariant()}, {"CF4POSTEDDATETIME", QVariant()}});
    exec("UPDATE HIS_HOSPITALRECORD SET CF4POSTEDBY = 5 WHERE ID = :ID", {{"ID", id}});
    open(id);
    EXPECT_EQ(storedAdmission(id, "CF4POSTED").toString(), "N");
    EXPECT_EQ(storedAdmission(id, "CF4POSTEDBY").toInt(), 0);
}
