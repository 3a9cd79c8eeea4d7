// Taking back a posting from the list's popup menu, with a remark.
#include "AppFixture.h"

#include "MainScreen.h"
#include "Tf_Main.h"
#include "UnpostRemarksScreen.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// The texts shown after a successful unpost, for a summary that is not posted, and for blank
// remarks.
const QString kUnposted = QStringLiteral("Record has been unposted successfully!");
const QString kStillUnposted = QStringLiteral("Record is still unposted!");
const QString kEmptyRemarks = QStringLiteral("Remarks cannot be empty!");
// The posting moment written into both the summary row and the admission row.
const QDateTime kPostedAt = at(2019, 3, 8, 10, 30);

// How the remarks dialog is left: by its Unpost button, by its Close button, or by neither, so it
// is closed as if by the title-bar button.
enum class Press { Unpost, Close, TitleBar };

// Plays the remarks dialog: types the remark, then presses a button (or none, which leaves it
// to the title-bar button).
ScriptedModals::Script remark(const QString& text, Press press)
{
    // Captures text and press by value, because the script runs later, when the program opens the
    // dialog. Each time, the remarks box must exist and start empty before the text is typed.
    return [=](QDialog& d) {
        const UnpostRemarksScreen dialog(d);
        QPlainTextEdit* memo = dialog.remarks();
        ASSERT_NE(memo, nullptr);
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        typeText(memo, text);
        if (press != Press::TitleBar)
            QTest::mouseClick(press == Press::Unpost ? dialog.unpost() : dialog.close(), Qt::LeftButton);
    };
}

} // namespace

// Two discharged admissions in the listed range. 7200 is posted, both on its summary and on the
// admission row, while 7201 has a summary that is not posted.
class Unposting : public AppOnEngine {
protected:
    void SetUp() override
    {
        AppOnEngine::SetUp();
        postedAdmission(7200, QStringLiteral("AQUINO"), QStringLiteral("LIZA"));
        insertAdmission(7201, QStringLiteral("DIMAGIBA"), QStringLiteral("NOEL"), at(2019, 3, 5), at(2019, 3, 9));
        insertSummary(7201, QStringLiteral("N"));
    }

    // Adds a summary marked posted by user 1 at kPostedAt and returns its id. Calling it twice for
    // one admission gives that admission two posted summaries, the second with the higher id.
    qlonglong postedSummary(qlonglong admissionId)
    {
        const qlonglong id = insertSummary(admissionId, QStringLiteral("Y"));
        db().exec(QStringLiteral("UPDATE HIS_PHICCF4 SET CF4POSTEDBY = 1, CF4POSTEDDATETIME = :AT WHERE ID = :ID"),
                  {{QStringLiteral("ID"), id}, {QStringLiteral("AT"), kPostedAt}});
        return id;
    }

    // A posted admission carries the flag, the poster and the moment in two places: its summary
    // row and the admission row itself.
    void postedAdmission(qlonglong id, const QString& last, const QString& first)
    {
        insertAdmission(id, last, first, at(2019, 3, 4), at(2019, 3, 8));
        postedSummary(id);
        db().exec(QStringLiteral("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'Y', CF4POSTEDBY = 1, "
                                 "CF4POSTEDDATETIME = :AT WHERE ID = :ID"),
                  {{QStringLiteral("ID"), id}, {QStringLiteral("AT"), kPostedAt}});
    }

    // Sets the range over the test admissions and switches to discharged before searching, so both
    // test rows are listed. Messages from the sign-in are then cleared, so each test sees only its
    // own.
    void signInAndList(const char* user, const char* password)
    {
        startAs(QLatin1String(user), QLatin1String(password));
        main = MainScreen(f_Main);
        main.setDates(QDate(2019, 3, 1), QDate(2019, 3, 31));
        QTest::mouseClick(main.discharged(), Qt::LeftButton);
        QTest::keyClick(main.searchBox(), Qt::Key_Return);
        ASSERT_EQ(listedIds(), (std::set<qlonglong>{7200, 7201}));
        messages.clear();
    }

    // "Unpost" from the popup menu of the admission's row.
    void unpost(qlonglong id)
    {
        // The row is found by ID because the tests do not fix the list's order, and the popup menu
        // acts on that row.
        const int row = dm_1->brw_IpdList.findRow(QStringLiteral("ID"), id);
        ASSERT_GE(row, 0) << id;
        main.chooseFromListMenu(QStringLiteral("Unpost"), row);
    }

    // ORDER BY ID puts the admission's lowest summary id first. The two-summary test relies on
    // that first row being the one read.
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

    MainScreen main{nullptr};
};

TEST_P(Unposting, StoresTheRemarkAsTypedAndListsTheSummaryAsDraft)
{
    signInAndList("ADMIN", "admin123");
    EXPECT_EQ(main.legend(QStringLiteral("Posted")), QStringLiteral("Posted (1)"));
    EXPECT_EQ(main.legend(QStringLiteral("Draft")), QStringLiteral("Draft (1)"));
    // Leading blanks and a line break, to show the remark is stored exactly as typed, untrimmed.
    const QString typed = QStringLiteral("  Wrong discharge diagnosis;\nre-check labs");
    modals.expect(QStringLiteral("f_UnpostRemarks"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("(ER) 7200-AQUINO, LIZA M"));
        remark(typed, Press::Unpost)(d);
    });
    unpost(7200);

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
    ASSERT_TRUE(main.waitForList());
    // After the new search the unposted summary counts as a draft, so posted drops from one to
    // zero and draft rises from one to two.
    EXPECT_EQ(main.legend(QStringLiteral("Posted")), QStringLiteral("Posted (0)"));
    EXPECT_EQ(main.legend(QStringLiteral("Draft")), QStringLiteral("Draft (2)"));
}

// Every case must leave both posted flags at Y, the remarks null and the summary query out of edit
// mode. Only a press of Unpost with blank text shows kEmptyRemarks; closing shows nothing.
TEST_P(Unposting, NothingChangesWithoutARemarkOrWhenClosed)
{
    const struct {
        const char* label;
        QString text;
        Press press;
        QStringList messages;
    } cases[] = {
        {"blanks and line breaks", QStringLiteral("   \n  \n "), Press::Unpost, {kEmptyRemarks}},
        {"nothing typed", QString(), Press::Unpost, {kEmptyRemarks}},
        {"the Close button", QStringLiteral("changed my mind"), Press::Close, {}},
        {"the title-bar button", QStringLiteral("changed my mind"), Press::TitleBar, {}},
    };
    // A user who may reach Unpost, unlike DOCTOR. The cases run one after another in one session,
    // so each must leave no state behind for the next.
    signInAndList("AQUINO", "aquino123");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        modals.expect(QStringLiteral("f_UnpostRemarks"), remark(c.text, c.press));
        unpost(7200);
        EXPECT_EQ(messages.texts(), c.messages);
        // A refused or closed dialog must not leave the summary query in edit mode.
        EXPECT_FALSE(dm_1->qry_RFA.isEditing());
        EXPECT_EQ(summaryColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
        EXPECT_TRUE(summaryColumn("UNPOSTREMARKS", 7200).isNull());
        EXPECT_EQ(admissionColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
    }
}

// A summary that is not posted gets the "still unposted" message and no remarks dialog at all.
TEST_P(Unposting, ASummaryNotPostedIsStillUnposted)
{
    signInAndList("ADMIN", "admin123");
    unpost(7201);
    EXPECT_EQ(messages.texts(), QStringList{kStillUnposted});
    EXPECT_TRUE(modals.shown().count(QStringLiteral("f_UnpostRemarks")) == 0);

    // An empty list has no current admission at all.
    messages.clear();
    typeText(main.searchBox(), QStringLiteral("NOBODY"));
    QTest::keyClick(main.searchBox(), Qt::Key_Return);
    ASSERT_TRUE(listedIds().empty());
    // Called without a row because the list is empty. The same "still unposted" message appears.
    main.chooseFromListMenu(QStringLiteral("Unpost"));
    EXPECT_EQ(messages.texts(), QStringList{kStillUnposted});
}

TEST_P(Unposting, TwoPostedSummariesUnpostTheLowerFirst)
{
    // Gives 7200 a second posted summary with a higher id than the one from SetUp. One unpost must
    // take back only the lower one.
    const qlonglong second = postedSummary(7200);
    signInAndList("ADMIN", "admin123");
    modals.expect(QStringLiteral("f_UnpostRemarks"), remark(QStringLiteral("duplicate"), Press::Unpost));
    unpost(7200);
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
        // The SQLite trigger aborts with RAISE when CF4POSTED is set to 'N' on the admission row,
        // so the admission update fails.
        execDirect(db(), QStringLiteral("CREATE TRIGGER QOR_TEST_KEEP_POSTED BEFORE UPDATE ON HIS_HOSPITALRECORD "
                                        "WHEN NEW.CF4POSTED = 'N' BEGIN SELECT RAISE(ABORT, 'KEPT POSTED'); END"));
    } else {
        // PostgreSQL needs a trigger function that raises the same error. A row trigger calling it
        // is then created on the admission table.
        execDirect(db(), QStringLiteral("CREATE FUNCTION qor_test_keep_posted() RETURNS trigger LANGUAGE plpgsql "
                                        "AS $body$ BEGIN IF NEW.cf4posted = 'N' THEN RAISE EXCEPTION 'KEPT POSTED'; "
                                        "END IF; RETURN NEW; END $body$"));
        execDirect(db(), QStringLiteral("CREATE TRIGGER qor_test_keep_posted BEFORE UPDATE ON his_hospitalrecord "
                                        "FOR EACH ROW EXECUTE FUNCTION qor_test_keep_posted()"));
    }
    signInAndList("ADMIN", "admin123");
    modals.expect(QStringLiteral("f_UnpostRemarks"), remark(QStringLiteral("wrong case rate"), Press::Unpost));
    unpost(7200);
    // With the admission row refused, the summary also keeps its Y flag and gets no remark. No
    // success message appears, and the one error carries the database's own text.
    EXPECT_FALSE(messages.texts().contains(kUnposted));
    ASSERT_EQ(messages.count(MessageKind::Error), 1);
    EXPECT_TRUE(messages.texts(MessageKind::Error).first().contains(QStringLiteral("KEPT POSTED")));
    EXPECT_EQ(summaryColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
    EXPECT_TRUE(summaryColumn("UNPOSTREMARKS", 7200).isNull());
    EXPECT_EQ(admissionColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
}

TEST_P(Unposting, OnlyUsersWhoMayPostCanReachIt)
{
    // DOCTOR may not post, so the item is greyed, and choosing it anyway shows nothing and changes
    // nothing.
    signInAndList("DOCTOR", "doctor123");
    const int row = dm_1->brw_IpdList.findRow(QStringLiteral("ID"), 7200);
    EXPECT_FALSE(main.listMenuItem(QStringLiteral("Unpost"), row)->isEnabled());
    unpost(7200); // a greyed item does nothing
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(summaryColumn("CF4POSTED", 7200).toString(), QStringLiteral("Y"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Unposting, engines(), paramLabel);
