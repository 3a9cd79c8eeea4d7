// The database server restarts while the editor is open: the next action makes the
// connections again, and what the doctor typed is never lost.
#include "EditorFixture.h"

#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace qor;
using namespace qor::test;

class ServerRestart : public EditorTest {
protected:
    void SetUp() override
    {
        if (GetParam().engine == Engine::Sqlite)
            GTEST_SKIP() << "an embedded file has no server to restart";
        EditorTest::SetUp();
    }
    void TearDown() override
    {
        if (db)
            db->refuseConnections(false);
        EditorTest::TearDown();
    }

    QStringList errors() const { return messages->texts(MessageKind::Error); }
};

TEST_P(ServerRestart, ASaveAfterARestartGoesThroughUnnoticed)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->clear();
    type(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS"), "FEVER SINCE MONDAY");
    leave();
    ASSERT_GE(db->endConnections(), 1);
    messages->clear();
    click(screen().button("&Save"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_TRUE(messages->texts().contains("Updated successfully")) << messages->texts().join("|").toStdString();
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), "FEVER SINCE MONDAY");
    EXPECT_EQ(dm_1->db_1.reconnections(), 1);

    // The patient list's own connection too.
    db->endConnections();
    f_Main->search(QString());
    ASSERT_TRUE(f_Main->waitForSearch());
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_GT(dm_1->brw_IpdList.recordCount(), 0);
}

TEST_P(ServerRestart, WhileTheServerIsAwayWhatWasTypedStaysAndIsSavedOnceItIsBack)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    const QVariant before = stored(id, "HISTORYOFPRESENTILLNESS");
    db->refuseConnections(true);
    db->endConnections();

    screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->clear();
    type(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS"), "COUGH FOR 3 DAYS");
    leave();
    messages->clear();
    click(screen().button("&Save"));
    ASSERT_EQ(errors().size(), 1) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(errors()[0].contains("The connection to the database was lost")) << errors()[0].toStdString();
    EXPECT_FALSE(messages->texts().contains("Updated successfully"));
    EXPECT_EQ(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->toPlainText(), "COUGH FOR 3 DAYS");

    // Closing meanwhile offers to save, fails again, and keeps the editor open with the text.
    messages->clear();
    messages->answer(Answer::Yes);
    click(screen().button("&Close"));
    EXPECT_TRUE(f_RFA->isVisible());
    EXPECT_EQ(errors().size(), 1) << messages->texts().join("|").toStdString();
    EXPECT_EQ(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->toPlainText(), "COUGH FOR 3 DAYS");

    db->refuseConnections(false);
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS"), before);
    messages->clear();
    click(screen().button("&Save"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), "COUGH FOR 3 DAYS");

    messages->clear();
    click(screen().button("&Close"));
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_TRUE(stored(id, "RECORDHOLDERID").isNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerRestart, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
