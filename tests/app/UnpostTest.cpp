// Taking back a posting from the list's popup menu, with a remark.
#include "AppFixture.h"

#include "Tf_Main.h"
#include "Tf_UnpostRemarks.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

const QString kUnposted = QStringLiteral("Record has been unposted successfully!");
const QString kStillUnposted = QStringLiteral("Record is still unposted!");
const QString kEmptyRemarks = QStringLiteral("Remarks cannot be empty!");
const QDateTime kPostedAt = at(2019, 3, 8, 10, 30);

// Plays the remarks dialog: types the remark, then presses the named button (or none, which
// leaves it to the title-bar button).
ScriptedModals::Script remark(const QString& text, const char* button)
{
    return [=](QDialog& d) {
        auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("cxMemo1"));
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        typeText(memo, text);
        if (button)
            QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    };
}

} // namespace

class Unposting : public AppOnEngine {
protected:
    void SetUp() override
    {
        AppOnEngine::SetUp();
        postedAdmission(7200, QStringLiteral("AQUINO"), QStringLiteral("LIZA"));
        insertAdmission(7201, QStringLiteral("DIMAGIBA"), QStringLiteral("NOEL"), at(2019, 3, 5), at(2019, 3, 9));
        insertSummary(7201, QStringLiteral("N"));
    }

    qlonglong postedSummary(qlonglong admissionId)
    {
        const qlonglong id = insertSummary(admissionId, QStringLiteral("Y"));
        db().exec(QStringLiteral("UPDATE HIS_PHICCF4 SET CF4POSTEDBY = 1, CF4POSTEDDATETIME = :AT WHERE ID = :ID"),
                  {{QStringLiteral("ID"), id}, {QStringLiteral("AT"), kPostedAt}});
        return id;
    }

    void postedAdmission(qlonglong id, const QString& last, const QString& first)
    {
        insertAdmission(id, last, first, at(2019, 3, 4), at(2019, 3, 8));
        postedSummary(id);
        db().exec(QStringLiteral("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'Y', CF4POSTEDBY = 1, "
                                 "CF4POSTEDDATETIME = :AT WHERE ID = :ID"),
                  {{QStringLiteral("ID"), id}, {QStringLiteral("AT"), kPostedAt}});
    }

    void signInAndList(const char* user, const char* password)
    {
        startAs(QLatin1String(user), QLatin1String(password));
        f_Main->cxDateEdit1->setDate(QDate(2019, 3, 1));
        f_Main->cxDateEdit2->setDate(QDate(2019, 3, 31));
        f_Main->rbDischarged->setChecked(true);
        QTest::keyClick(f_Main->cxButtonEdit2, Qt::Key_Return);
        ASSERT_EQ(listedIds(), (std::set<qlonglong>{7200, 7201}));
        messages.clear();
    }

    void select(qlonglong id) { ASSERT_TRUE(dm_1->brw_IpdList.locate(QStringLiteral("ID"), id)); }

    QVariant summaryColumn(const char* column, qlonglong admissionId)
    {
        return valueOf(QStringLiteral("SELECT %1 FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID ORDER BY ID")
                           .arg(QLatin1String(column)),
                       {{QStringLiteral("ID"), admissionId}});
    }

    QVariant admissionColumn(const char* column, qlonglong admissionId)
    {
        return valueOf(QStringLiteral("SELECT %1 FROM HIS_HOSPITALRECORD WHERE ID = :ID").arg(QLatin1String(column)),
                       {{QStringLiteral("ID"), admissionId}});
    }
};

TEST_P(Unposting, StoresTheRemarkAsTypedAndListsTheSummaryAsDraft)
{
    signInAndList("ADMIN", "admin123");
    EXPECT_EQ(f_Main->cxLabel7->text(), QStringLiteral("Posted (1)"));
    EXPECT_EQ(f_Main->cxLabel5->text(), QStringLiteral("Draft (1)"));
    select(7200);
    const QString typed = QStringLiteral("  Wrong discharge diagnosis;\nre-check labs");
    modals.expect(QStringLiteral("f_UnpostRemarks"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("(ER) 7200-AQUINO, LIZA M"));
        remark(typed, "cxButton1")(d);
    });
    f_Main->Unpost1->trigger();

    EXPECT_EQ(messages.texts(), QStringList{kUnposted});
    EXPECT_EQ(summaryColumn("CF4POSTED", 7200).toString(), QStringLiteral("N"));
    EXPECT_EQ(summaryColumn("UNPOSTREMARKS", 7200).toString(), typed);
    // The summary keeps its own record of who posted it; the admission forgets it.
    EXPECT_EQ(summaryColumn("CF4POSTEDBY", 7200).toInt(), 1);
    EXPECT_FALSE(summaryColumn("CF4POSTEDDATETIME", 7200).isNull());
    EXPECT_EQ(admissionColumn("CF4POSTED", 7200).toString(), QStringLiteral("N"));
    EXPECT_TRUE(admissionColumn("CF4POSTEDBY", 7200).isNull());
    EXPECT_TRUE(admissionColumn("CF4POSTEDDATETIME", 7200).isNull());
    // The list was searched again.
    ASSERT_TRUE(f_Main->waitForSearch());
    EXPECT_EQ(f_Main->cxLabel7->text(), QStringLiteral("Posted (0)"));
    EXPECT_EQ(f_Main->cxLabel5->text(), QStringLiteral("Draft (2)"));
}

TEST_P(Unposting, NothingChangesWithoutARemarkOrWhenClosed)
{
    const struct {
        const char* label;
        QString text;
        const char* button;
        QStringList messages;
    } cases[] = {
        {"blanks and line breaks", QStringLiteral("   \n  \n "), "cxButton1", {kEmptyRemarks}},
        {"nothing typed", QString(), "cxButton1", {kEmptyRemarks}},
        {"the Close button", QStringLiteral("changed my mind"), "cxButton2", {}},
        {"the title-bar button", QStringLiteral("changed my mind"), nullptr, {}},
    };
    signInAndList("AQUINO", "aquino123");
    select(7200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        modals.expect(QStringLiteral("f_UnpostRemarks"), remark(c.text, c.button));
        f_Main->Unpost1->trigger();
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_FALSE(dm_1->qry_RFA.isEditing());
        EXPECT_EQ(summaryColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
        EXPECT_TRUE(summaryColumn("UNPOSTREMARKS", 7200).isNull());
        EXPECT_EQ(admissionColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
    }
}

TEST_P(Unposting, ASummaryNotPostedIsStillUnposted)
{
    signInAndList("ADMIN", "admin123");
    select(7201);
    f_Main->Unpost1->trigger();
    EXPECT_EQ(messages.texts(), QStringList{kStillUnposted});
    EXPECT_TRUE(modals.shown().count(QStringLiteral("f_UnpostRemarks")) == 0);

    // An empty list has no current admission at all.
    messages.clear();
    typeText(f_Main->cxButtonEdit2, QStringLiteral("NOBODY"));
    QTest::keyClick(f_Main->cxButtonEdit2, Qt::Key_Return);
    ASSERT_TRUE(listedIds().empty());
    f_Main->Unpost1->trigger();
    EXPECT_EQ(messages.texts(), QStringList{kStillUnposted});
}

TEST_P(Unposting, TwoPostedSummariesUnpostTheLowerFirst)
{
    const qlonglong second = postedSummary(7200);
    signInAndList("ADMIN", "admin123");
    select(7200);
    modals.expect(QStringLiteral("f_UnpostRemarks"), remark(QStringLiteral("duplicate"), "cxButton1"));
    f_Main->Unpost1->trigger();
    EXPECT_EQ(messages.texts(), QStringList{kUnposted});
    EXPECT_EQ(valueOf(QStringLiteral("SELECT CF4POSTED FROM HIS_PHICCF4 WHERE ID = :ID"), {{QStringLiteral("ID"), second}})
                  .toString(),
              QStringLiteral("Y"));
    EXPECT_EQ(summaryColumn("CF4POSTED", 7200).toString(), QStringLiteral("N")); // the lower id
}

TEST_P(Unposting, ARefusedAdmissionRowLeavesTheSummaryPostedToo)
{
    // The hospital database refuses to unpost the admission row (a trigger of the test database).
    if (testDb->engineCase().engine == Engine::Sqlite) {
        execDirect(db(), QStringLiteral("CREATE TRIGGER QOR_TEST_KEEP_POSTED BEFORE UPDATE ON HIS_HOSPITALRECORD "
                                        "WHEN NEW.CF4POSTED = 'N' BEGIN SELECT RAISE(ABORT, 'KEPT POSTED'); END"));
    } else {
        execDirect(db(), QStringLiteral("CREATE FUNCTION qor_test_keep_posted() RETURNS trigger LANGUAGE plpgsql "
                                        "AS $body$ BEGIN IF NEW.cf4posted = 'N' THEN RAISE EXCEPTION 'KEPT POSTED'; "
                                        "END IF; RETURN NEW; END $body$"));
        execDirect(db(), QStringLiteral("CREATE TRIGGER qor_test_keep_posted BEFORE UPDATE ON his_hospitalrecord "
                                        "FOR EACH ROW EXECUTE FUNCTION qor_test_keep_posted()"));
    }
    signInAndList("ADMIN", "admin123");
    select(7200);
    modals.expect(QStringLiteral("f_UnpostRemarks"), remark(QStringLiteral("wrong case rate"), "cxButton1"));
    f_Main->Unpost1->trigger();
    EXPECT_FALSE(messages.texts().contains(kUnposted));
    ASSERT_EQ(messages.count(MessageKind::Error), 1);
    EXPECT_TRUE(messages.texts(MessageKind::Error).first().contains(QStringLiteral("KEPT POSTED")));
    EXPECT_EQ(summaryColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
    EXPECT_TRUE(summaryColumn("UNPOSTREMARKS", 7200).isNull());
    EXPECT_EQ(admissionColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
}

TEST_P(Unposting, OnlyUsersWhoMayPostCanReachIt)
{
    signInAndList("DOCTOR", "doctor123");
    EXPECT_FALSE(f_Main->Unpost1->isEnabled());
    select(7200);
    f_Main->Unpost1->trigger(); // a disabled item does nothing
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(summaryColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Unposting, engines(), paramLabel);
