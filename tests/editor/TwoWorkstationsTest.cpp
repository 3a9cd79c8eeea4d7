// Two workstations on one PostgreSQL server: this test's program (signed in as ADMIN) and a
// second running program (AQUINO) on the same admission.
#include "EditorFixture.h"
#include "WorkstationProcess.h"
#include "Find.h"

#include "MainScreen.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

constexpr qint64 kAquino = 7;

bool anyContains(const QStringList& lines, const QString& text)
{
    for (const QString& l : lines)
        if (l.contains(text))
            return true;
    return false;
}

} // namespace

class TwoWorkstations : public EditorTest {
protected:
    virtual bool needsServer() const { return true; }
    void SetUp() override
    {
        if (needsServer() && GetParam().engine == Engine::Sqlite)
            GTEST_SKIP() << "workstations share a database server";
        EditorTest::SetUp();
        other = std::make_unique<WorkstationProcess>(QDir::currentPath(), QStringLiteral("AQUINO"),
                                                     QStringLiteral("aquino123"));
        ASSERT_TRUE(other->started());
    }
    void TearDown() override
    {
        other.reset();
        EditorTest::TearDown();
    }
    int summaryRows(qint64 id) const
    {
        return scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID", {{"ID", id}}).toInt();
    }

    std::unique_ptr<WorkstationProcess> other;
};

// The same, where two processes on one SQLite file stand for two workstations too.
class TwoWorkstationsOnAnyEngine : public TwoWorkstations {
protected:
    bool needsServer() const override { return false; }
};

TEST_P(TwoWorkstations, TheSecondToOpenIsToldWhoHoldsTheSummary)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    const QStringList shown = other->run(QStringLiteral("open %1").arg(id));
    ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
    EXPECT_TRUE(shown[0].startsWith("information This clinical summary is being worked on by DR. ANTONIO B. SANTOS"))
        << shown[0].toStdString();
    // Showing the editor there stamped it as the holder now.
    EXPECT_EQ(stored(id, "RECORDHOLDERID").toLongLong(), kAquino);
    EXPECT_EQ(summaryRows(id), 1);
}

// Both type into one field: the later save asks which text to keep, showing both and who saved
// the other; what it then writes carries its own stamps. Engine-neutral: two processes on one
// SQLite file as well as on the server.
TEST_P(TwoWorkstationsOnAnyEngine, BothTypeIntoOneFieldAndTheLaterChoosesWhatIsKept)
{
    const qint64 id = demo::kAdmittedDraft;
    const QVariant created = stored(id, "CREATEDDATETIME"), createdBy = stored(id, "CREATEDBY");
    open(id);
    other->run(QStringLiteral("open %1").arg(id));
    screen().memo("History of Present Illness")->clear();
    type(screen().memo("History of Present Illness"), "TYPED AT THE NURSES STATION");
    leave();
    other->run(QStringLiteral("type HISTORYOFPRESENTILLNESS TYPED IN THE WARD"));

    messages->clear();
    click(screen().button("&Save"));
    EXPECT_TRUE(messages->texts().contains("Updated successfully"));
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), "TYPED AT THE NURSES STATION");
    EXPECT_EQ(stored(id, "UPDATEDBY").toLongLong(), userId());

    other->run(QStringLiteral("decide merge TYPED AT THE NURSES STATION; TYPED IN THE WARD"));
    const QStringList shown = other->run(QStringLiteral("save"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].startsWith("question DR. ANTONIO B. SANTOS saved History of Present Illness at "))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith("| TYPED IN THE WARD | TYPED AT THE NURSES STATION")) << shown[0].toStdString();
    EXPECT_TRUE(shown.contains("information Updated successfully")) << shown.join("|").toStdString();
    const QString merged = QStringLiteral("TYPED AT THE NURSES STATION; TYPED IN THE WARD");
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), merged);
    EXPECT_EQ(stored(id, "UPDATEDBY").toLongLong(), kAquino);
    EXPECT_EQ(stored(id, "RECORDHOLDERID").toLongLong(), kAquino);
    EXPECT_EQ(stored(id, "RECORDHOLDERTIME"), stored(id, "UPDATEDDATETIME"));
    EXPECT_EQ(stored(id, "CREATEDDATETIME"), created);
    EXPECT_EQ(stored(id, "CREATEDBY"), createdBy);
    EXPECT_EQ(summaryRows(id), 1);

    // This copy was read before the merge: its next change of the field is asked about in turn.
    type(screen().memo("History of Present Illness"), " AGAIN");
    leave();
    QString question;
    modals->expect(QStringLiteral("f_ConcurrentEdit"), [&question](QDialog& dialog) {
        question = dialog.windowTitle();
        QTest::mouseClick(named<QPushButton>(&dialog, "&Take theirs"), Qt::LeftButton);
    });
    messages->clear();
    click(screen().button("&Save"));
    EXPECT_EQ(question, "Changed on another workstation");
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), merged);
    EXPECT_EQ(screen().memo("History of Present Illness")->toPlainText(), merged);

    // Each closes: the holder is released, nothing else changes.
    EXPECT_TRUE(other->run(QStringLiteral("close")).isEmpty());
    click(screen().button("&Close"));
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_TRUE(stored(id, "RECORDHOLDERID").isNull());
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), merged);
}

TEST_P(TwoWorkstations, APostingWhileTheOtherEditsRefusesTheOthersSave)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    open(id);
    other->run(QStringLiteral("open %1").arg(id));
    other->run(QStringLiteral("type HISTORYOFPRESENTILLNESS CHANGED AFTER THE POSTING"));

    messages->clear();
    messages->answer(true);
    click(screen().box("POST CLINICAL SUMMARY"));
    ASSERT_EQ(stored(id, "CF4POSTED").toString(), "Y") << messages->texts().join("|").toStdString();
    const QVariant postedAt = stored(id, "CF4POSTEDDATETIME");
    const QVariant updatedAt = stored(id, "UPDATEDDATETIME");

    const QStringList shown = other->run(QStringLiteral("save"));
    EXPECT_TRUE(anyContains(shown, "error The clinical summary was not saved.\\n\\nIt was posted on another workstation"))
        << shown.join("|").toStdString();
    EXPECT_FALSE(anyContains(shown, "Updated successfully")) << shown.join("|").toStdString();
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), "FEVER FOR 3 DAYS");
    EXPECT_EQ(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(stored(id, "CF4POSTEDBY").toLongLong(), userId());
    EXPECT_EQ(stored(id, "CF4POSTEDDATETIME"), postedAt);
    EXPECT_EQ(stored(id, "UPDATEDDATETIME"), updatedAt);

    // The other gives up its edits; closing there keeps the summary posted, on the admission too.
    other->run(QStringLiteral("discard"));
    click(screen().button("&Close"));
    EXPECT_EQ(stored(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(storedAdmission(id, "CF4POSTED").toString(), "Y");
    EXPECT_EQ(storedAdmission(id, "CF4POSTEDBY").toLongLong(), userId());
    EXPECT_EQ(summaryRows(id), 1);
}

TEST_P(TwoWorkstations, AnUnpostingWhileTheOtherShowsTheSummaryStays)
{
    const qint64 id = demo::kDischargedPosted;
    const QStringList opened = other->run(QStringLiteral("open %1").arg(id));
    ASSERT_FALSE(anyContains(opened, "error")) << opened.join("|").toStdString();

    // Unposted from this workstation's patient list while the other shows it.
    retarget(dm_1->brw_IpdList, conditions::byId(id));
    modals->expect(QStringLiteral("f_UnpostRemarks"), [](QDialog& d) {
        QTest::keyClicks(d.findChild<QPlainTextEdit*>(QStringLiteral("cxMemo1")), "WRONG FINAL DIAGNOSIS");
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
    });
    messages->clear();
    MainScreen(f_Main).chooseFromMenu(QStringLiteral("Menu"), QStringLiteral("Unpost"));
    ASSERT_EQ(messages->texts(), QStringList{"Record has been unposted successfully!"});
    ASSERT_EQ(stored(id, "CF4POSTED").toString(), "N");

    // The other, still showing it posted, saves (only its referral documents) and closes:
    // neither brings the posting back.
    const QStringList saved = other->run(QStringLiteral("save"));
    EXPECT_TRUE(saved.contains("information Saved successfully")) << saved.join("|").toStdString();
    other->run(QStringLiteral("close"));
    EXPECT_EQ(stored(id, "CF4POSTED").toString(), "N");
    EXPECT_EQ(stored(id, "UNPOSTREMARKS").toString(), "WRONG FINAL DIAGNOSIS");
    EXPECT_EQ(storedAdmission(id, "CF4POSTED").toString(), "N");

    // Opened again there, it is a draft that can be edited and saved.
    other->run(QStringLiteral("open %1").arg(id));
    other->run(QStringLiteral("type HISTORYOFPRESENTILLNESS CORRECTED AFTER UNPOSTING"));
    const QStringList again = other->run(QStringLiteral("save"));
    EXPECT_TRUE(again.contains("information Updated successfully")) << again.join("|").toStdString();
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), "CORRECTED AFTER UNPOSTING");
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoWorkstations, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
INSTANTIATE_TEST_SUITE_P(Engines, TwoWorkstationsOnAnyEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
