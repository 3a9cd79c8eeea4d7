// A database that refuses the save: nothing claims success, the editor stays open with what was
// typed, and the next save that goes through stores all of it.
#include "EditorFixture.h"

#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

using namespace qor;
using namespace qor::test;

namespace {

constexpr const char* kRefusal = "THE HOSPITAL SYSTEM REFUSED THE CHANGE";

} // namespace

class RefusedSave : public EditorTest {
protected:
    // Statements that cannot be prepared (PostgreSQL's driver prepares everything it binds).
    void execDirect(const QString& sql) const { test::execDirect(dm_1->db_1, sql); }

    // A trigger of the hospital database refuses any admission row whose chief complaint
    // says "REFUSE": the summary row is written first, then the admission row fails.
    void refuseAdmissionRows()
    {
        if (db->engineCase().engine == Engine::Sqlite) {
            execDirect(QStringLiteral("CREATE TRIGGER QOR_TEST_REFUSE BEFORE UPDATE ON HIS_HOSPITALRECORD "
                                "WHEN NEW.CHIEFCOMPLAINT LIKE '%REFUSE%' BEGIN SELECT RAISE(ABORT, '%1'); END")
                     .arg(QLatin1String(kRefusal)));
            return;
        }
        execDirect(QStringLiteral("CREATE FUNCTION qor_test_refuse() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN "
                            "IF NEW.chiefcomplaint LIKE '%REFUSE%' THEN RAISE EXCEPTION '%1'; END IF; "
                            "RETURN NEW; END $body$")
                 .arg(QLatin1String(kRefusal)));
        execDirect(QStringLiteral("CREATE TRIGGER qor_test_refuse BEFORE UPDATE ON his_hospitalrecord "
                            "FOR EACH ROW EXECUTE FUNCTION qor_test_refuse()"));
    }

    bool claimedSuccess() const
    {
        const QStringList said = messages->texts(MessageKind::Information);
        return said.contains("Updated successfully") || said.contains("Created successfully");
    }

    void expectRefusalShown() const
    {
        const QStringList errors = messages->texts(MessageKind::Error);
        ASSERT_EQ(errors.size(), 1) << messages->texts().join("|").toStdString();
        EXPECT_TRUE(errors[0].contains("not saved")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QLatin1String(kRefusal))) << errors[0].toStdString();
    }
};

TEST_P(RefusedSave, SaveSaysWhatFailedAndKeepsEverythingTyped)
{
    const qint64 id = demo::kAdmittedDraft;
    refuseAdmissionRows();
    open(id);
    const QString historyBefore = stored(id, "HISTORYOFPRESENTILLNESS").toString();
    type(screen().cf4<QPlainTextEdit>("CHIEFCOMPLAINT"), " REFUSE");
    type(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS"), " WEAK FOR 2 DAYS");
    const QString history = screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->toPlainText();
    messages->clear();

    click(screen().button("&Save"));
    EXPECT_FALSE(claimedSuccess()) << messages->texts().join("|").toStdString();
    expectRefusalShown();
    EXPECT_TRUE(f_RFA->isVisible());
    EXPECT_EQ(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->toPlainText(), history);
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), historyBefore); // rolled back together
    // Closing now would lose them: the editor asks.
    messages->clear();
    messages->answer(Answer::Cancel);
    click(screen().button("&Close"));
    EXPECT_EQ(messages->count(MessageKind::Confirmation), 1);
    EXPECT_TRUE(f_RFA->isVisible());

    // Put right, the next save stores what the refused one could not, the summary's text too.
    screen().cf4<QPlainTextEdit>("CHIEFCOMPLAINT")->setPlainText("COUGH");
    messages->clear();
    click(screen().button("&Save"));
    EXPECT_TRUE(messages->texts(MessageKind::Error).isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(messages->texts(MessageKind::Information).contains("Updated successfully"));
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), history);
    EXPECT_EQ(storedAdmission(id, "CHIEFCOMPLAINT").toString().trimmed(), "COUGH");
}

TEST_P(RefusedSave, ClosingWithARefusedSaveStaysOpen)
{
    const qint64 id = demo::kAdmittedDraft;
    refuseAdmissionRows();
    open(id);
    type(screen().cf4<QPlainTextEdit>("CHIEFCOMPLAINT"), " REFUSE");
    type(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS"), " WEAK FOR 2 DAYS");
    const QString history = screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->toPlainText();
    messages->clear();

    messages->answer(Answer::Yes); // "Save the changes ...?"
    click(screen().button("&Close"));
    EXPECT_EQ(messages->count(MessageKind::Confirmation), 1);
    EXPECT_FALSE(claimedSuccess()) << messages->texts().join("|").toStdString();
    expectRefusalShown();
    EXPECT_TRUE(f_RFA->isVisible());
    EXPECT_FALSE(action(f_Main, "&View Patient")->isEnabled()); // the list still waits for the editor
    EXPECT_EQ(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->toPlainText(), history);
    EXPECT_EQ(stored(id, "RECORDHOLDERID").toInt(), userId()); // still held: it is still open

    screen().cf4<QPlainTextEdit>("CHIEFCOMPLAINT")->setPlainText("COUGH");
    messages->clear();
    messages->answer(Answer::Yes);
    click(screen().button("&Close"));
    EXPECT_FALSE(f_RFA->isVisible()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), history);
    EXPECT_TRUE(stored(id, "RECORDHOLDERID").isNull());
    EXPECT_TRUE(action(f_Main, "&View Patient")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, RefusedSave, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
