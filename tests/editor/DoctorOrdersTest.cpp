// The "Doctors Order" tab and the order dialog, driven as a user drives them in the program.
#include "EditorFixture.h"
#include "DoctorOrderScreen.h"
#include "Find.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "KeyFilters.h"
#include "NullableDateEdit.h"
#include "RequiredMark.h"
#include "Tf_DoctorOrder.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// The information message expected when a user with no physician link ticks the validation box.
const QString kNotAllowed = QStringLiteral("Your account is not allowed to validate doctors order.");

// The user's keys and clicks inside the dialog.
void typeInto(QWidget* w, const QString& keys)
{
    // Tab as the focus reason makes the widget react as on keyboard arrival; keys then go in at
    // the cursor.
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w, keys);
}

void focus(QWidget* w) { w->setFocus(Qt::TabFocusReason); }

// Clicks six pixels from the left at mid height, on the box itself rather than on its caption.
void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Select all and Delete leave the date empty; callers then move focus away so the empty date
// reaches the dataset.
void clearDate(NullableDateEdit* edit)
{
    focus(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
}

} // namespace

// Fixture that opens the orders tab and reads orders back from the grid, the dataset and the
// table.
class DoctorOrders : public EditorTest {
protected:
    void openOrders(qint64 admissionId)
    {
        open(admissionId);
        clickTab(tab::kOrders);
        messages->clear();
    }

    QVariant storedOrder(qint64 orderId, const QString& column) const
    {
        // The column name is formatted into the SQL text, not bound, so callers pass only the
        // test's own column names.
        return scalar(QStringLiteral("SELECT %1 FROM HIS_DOCTORSORDER WHERE ID = :ID").arg(column),
                      {{QStringLiteral("ID"), orderId}});
    }

    int liveOrders(qint64 admissionId) const
    {
        // Counts the admission's orders that are not cancelled.
        return scalar("SELECT COUNT(*) FROM HIS_DOCTORSORDER WHERE CANCELLED = 'N' AND HOSPITALRECNO = :ID",
                      {{"ID", admissionId}})
            .toInt();
    }

    qint64 newestOrder(qint64 admissionId) const
    {
        // The highest ID is taken as the newest order; with no orders toLongLong of NULL gives 0.
        return scalar("SELECT MAX(ID) FROM HIS_DOCTORSORDER WHERE HOSPITALRECNO = :ID", {{"ID", admissionId}})
            .toLongLong();
    }

    // Reads the text the grid shows, so a user column such as CREATEDBY comes out as a name, not
    // an ID.
    QString cell(int row, const char* field) const
    {
        const DatasetTableModel* model = screen().grid("Doctors Order")->model();
        return model->displayText(row, model->columnOf(QLatin1String(field)));
    }

    QString footer() const
    {
        const DatasetGrid* grid = screen().grid("Doctors Order");
        // The footer under the order column, which reads "Number of Patients: N" for N rows.
        return grid->footerText(grid->model()->columnOf(QStringLiteral("DOCTORSORDER")));
    }

    int selectedRow() const { return screen().grid("Doctors Order")->view()->currentIndex().row(); }

    static DoctorOrderScreen on(QDialog& d) { return DoctorOrderScreen(d); }

    // The next dialog is the order dialog, played by the script on the active dialog.
    void expectOrderDialog(std::function<void(QDialog&)> play)
    {
        // The dialog is activated and awaited so key clicks and Alt shortcuts reach it; play is
        // copied since it runs after this call returns.
        modals->expect(QStringLiteral("f_DoctorOrder"), [play](QDialog& dialog) {
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            play(dialog);
        });
    }

    // A physician from the list, chosen with the keyboard as the user leaves the order text.
    static void chooseFirstPhysician(QDialog& d)
    {
        // Down on the focused combo steps to the next entry, the first when none is chosen; with
        // an empty list nothing is chosen.
        focus(on(d).requestedBy());
        QTest::keyClick(on(d).requestedBy(), Qt::Key_Down);
    }

    void doubleClickRow(int row)
    {
        QTableView* view = screen().grid("Doctors Order")->view();
        // Column 2 of the row; a single click makes the row current before the double-click opens
        // it, and an invalid rect means the row is not on screen.
        const QRect cell = view->visualRect(view->model()->index(row, 2));
        ASSERT_TRUE(cell.isValid()) << row;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_P(DoctorOrders, AUserWithoutPhysicianLinkEntersAValidatedPhoneOrderWithTheKeyboard)
{
    const qint64 id = demo::kDischargedDraft;
    signIn("NURSE", "nurse123"); // PFID null
    openOrders(id);
    // Counted after open, so the add below must raise it by exactly one.
    const int before = liveOrders(id);
    // Opening the tab puts the admission's ID into the order form's hospitalid.
    EXPECT_EQ(f_DoctorOrder->hospitalid, id);
    EXPECT_EQ(findByAccessibleName<QPushButton>(f_RFA, "Add Doctors Order"), screen().button("&Add Doctors Order"));
    EXPECT_EQ(findByAccessibleName<QPushButton>(f_RFA, "Edit Doctors Order"), screen().button("&Edit Doctors Order"));
    ASSERT_TRUE(screen().button("&Add Doctors Order")->isVisible());
    ASSERT_TRUE(screen().button("&Add Doctors Order")->isEnabled());

    expectOrderDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "New Doctors Order");
        EXPECT_EQ(d.size(), QSize(800, 440));
        // Each control is read out by its caption and keeps its component name.
        const struct { const char* name; const char* control; } named[] = {
            {"ORDER TYPE", "cxDBLookupComboBox2"}, {"REQUESTED BY", "cxDBLookupComboBox1"},
            {"DATE ORDERED", "cxDBDateEdit1"},     {"VALIDATE", "cxDBCheckBox3"},
            {"VALIDATION DATE", "cxDBDateEdit2"},  {"DOCTORS ORDER", "cxDBMemo1"},
            {"Save", "cxButton1"},                 {"Cancel", "cxButton2"}};
        // Each caption must name exactly one widget, the one with that component name.
        for (const auto& n : named)
            EXPECT_EQ(findAllByAccessibleName(&d, n.name), QList<QWidget*>{d.findChild<QWidget*>(QLatin1String(n.control))})
                << n.name;
        EXPECT_EQ(on(d).orderCaption()->text(), "DOCTORS ORDER :");

        // For this user the type is fixed to phone order with two entries, the order comes
        // validated with both dates filled, the order text has focus and is marked required, and
        // Save waits for text.
        EXPECT_EQ(on(d).orderType()->currentText(), "PHONE ORDER");
        EXPECT_EQ(on(d).orderType()->count(), 2);
        EXPECT_EQ(on(d).orderType()->itemText(1), "DOCTOR'S ORDER");
        EXPECT_FALSE(on(d).orderType()->isEnabled());
        EXPECT_TRUE(on(d).validate()->isChecked());
        EXPECT_FALSE(on(d).dateOrdered()->isNull());
        EXPECT_FALSE(on(d).validationDate()->isNull());
        EXPECT_TRUE(on(d).order()->hasFocus());
        EXPECT_TRUE(isMarkedRequired(on(d).order()));
        EXPECT_FALSE(on(d).save()->isEnabled());

        QTest::keyClicks(on(d).order(), "cbc, urinalysis");
        // The memo turns typed letters to upper case.
        EXPECT_EQ(on(d).order()->toPlainText(), "CBC, URINALYSIS");
        // Named already when the admission has one physician; to be chosen otherwise.
        EXPECT_EQ(on(d).save()->isEnabled(), dm_1->brw_PFList.recordCount() == 1);
        QTest::keyClick(on(d).order(), Qt::Key_Tab);
        EXPECT_TRUE(on(d).requestedBy()->hasFocus());
        // The required mark is gone once the order has text.
        EXPECT_FALSE(isMarkedRequired(on(d).order()));
        QTest::keyClick(on(d).requestedBy(), Qt::Key_Down);
        EXPECT_TRUE(on(d).save()->isEnabled());
        QTest::keyClick(&d, Qt::Key_S, Qt::AltModifier); // "&Save": the button clicks itself a moment later
        EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }));
    });
    click(screen().button("&Add Doctors Order"));
    ASSERT_EQ(modals->pendingScripts(), 0);
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();

    ASSERT_EQ(liveOrders(id), before + 1);
    const qint64 order = newestOrder(id);
    EXPECT_EQ(storedOrder(order, "DOCTORSORDER").toString(), "CBC, URINALYSIS");
    // Phone order is stored as 'P'; validator and creator are 4, the signed-in user as these
    // checks expect, and the requester is the first physician listed.
    EXPECT_EQ(storedOrder(order, "ORDERTYPE").toString(), "P");
    EXPECT_EQ(storedOrder(order, "VALIDATE").toString(), "Y");
    EXPECT_EQ(storedOrder(order, "ORDERVALIDATEBY").toInt(), 4);
    EXPECT_EQ(storedOrder(order, "CREATEDBY").toInt(), 4);
    EXPECT_EQ(storedOrder(order, "ORDERREQUESTEDBY").toInt(), dm_1->brw_PFList.valueAt(0, "PHYSICIANSLISTID").toInt());
    EXPECT_EQ(storedOrder(order, "STATUS").toString(), "SAVED");

    // The new order is the selected row of the reloaded list, with its creator's name.
    EXPECT_EQ(dm_1->qry_DocOrder.value("ID").toLongLong(), order);
    // The grid's current row follows the dataset's record number after the reload.
    EXPECT_EQ(selectedRow(), dm_1->qry_DocOrder.recNo());
    EXPECT_EQ(cell(selectedRow(), "CREATEDBY"), "CARMELA S. RAMOS");
    // The footer now counts one order more than before.
    EXPECT_EQ(footer(), QStringLiteral("Number of Patients: %1").arg(before + 1));
}

TEST_P(DoctorOrders, DefaultsFollowThePhysicianLinkAndNoneIsStoredOnCancel)
{
    const qint64 id = demo::kAdmittedDraft;
    struct Case { const char* login; const char* password; const char* type; bool validated; };
    // Users with a physician link, including PFID 0, get an unvalidated doctor's order; the user
    // without one gets a validated phone order.
    for (const Case k : {Case{"ADMIN", "admin123", "DOCTOR'S ORDER", false},
                         Case{"RESIDENT", "resident1", "DOCTOR'S ORDER", false}, // PFID 0 is a link
                         Case{"NURSE", "nurse123", "PHONE ORDER", true}}) {
        SCOPED_TRACE(k.login);
        signIn(k.login, k.password);
        openOrders(id);
        const int before = liveOrders(id);
        const int rows = dm_1->qry_DocOrder.recordCount();
        expectOrderDialog([&](QDialog& d) {
            EXPECT_EQ(on(d).orderType()->currentText(), k.type);
            EXPECT_EQ(on(d).validate()->isChecked(), k.validated);
            typeInto(on(d).order(), "CXR PA VIEW");
            chooseFirstPhysician(d);
            // Cancel after typing and choosing stores nothing and leaves the dataset browsing with
            // its row count and no pending change; closing the editor lets the next sign-in open
            // it afresh.
            QTest::mouseClick(on(d).cancel(), Qt::LeftButton);
        });
        click(screen().button("&Add Doctors Order"));
        EXPECT_EQ(modals->pendingScripts(), 0);
        EXPECT_EQ(liveOrders(id), before);
        EXPECT_EQ(dm_1->qry_DocOrder.state(), Dataset::State::Browse);
        EXPECT_EQ(dm_1->qry_DocOrder.recordCount(), rows);
        EXPECT_FALSE(dm_1->qry_DocOrder.hasPendingChanges());
        f_RFA->close();
    }
}

TEST_P(DoctorOrders, AUserWithoutPhysicianLinkCannotValidateAgain)
{
    const qint64 id = demo::kAdmittedDraft;
    signIn("NURSE", "nurse123");
    openOrders(id);
    expectOrderDialog([&](QDialog& d) {
        typeInto(on(d).order(), "VITAL SIGNS Q4");
        chooseFirstPhysician(d);
        tick(on(d).validate()); // unticking changes only the flag
        EXPECT_FALSE(on(d).validate()->isChecked());
        EXPECT_TRUE(messages->isEmpty());
        // Ticking again is refused with one message, the box stays clear and the dataset keeps
        // "N"; Save still works and stores an unvalidated phone order with no validator.
        tick(on(d).validate());
        EXPECT_EQ(messages->texts(MessageKind::Information), QStringList{kNotAllowed});
        EXPECT_FALSE(on(d).validate()->isChecked());
        EXPECT_EQ(dm_1->qry_DocOrder.text("VALIDATE"), "N");
        EXPECT_TRUE(on(d).save()->isEnabled());
        QTest::mouseClick(on(d).save(), Qt::LeftButton);
    });
    click(screen().button("&Add Doctors Order"));
    const qint64 order = newestOrder(id);
    EXPECT_EQ(storedOrder(order, "VALIDATE").toString(), "N");
    EXPECT_TRUE(storedOrder(order, "ORDERVALIDATEBY").isNull());
    EXPECT_EQ(storedOrder(order, "ORDERTYPE").toString(), "P");
}

TEST_P(DoctorOrders, DatesAndStampsComeFromTheServersClock)
{
    const qint64 id = demo::kAdmittedDraft;
    // Only on Postgres is the session moved to a far time zone; every stamp must lie within 120
    // seconds of serverNow and, there, more than an hour from the workstation clock.
    const bool farServer = GetParam().engine == Engine::Postgres;
    if (farServer) // a server in another zone than the workstation
        execDirect(dm_1->db_1, QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'"));
    const auto nearServer = [&](const QVariant& v) {
        const QDateTime server = dm_1->serverNow();
        EXPECT_LT(qAbs(v.toDateTime().secsTo(server)), 120) << v.toString().toStdString();
        if (farServer) {
            EXPECT_GT(qAbs(v.toDateTime().secsTo(QDateTime::currentDateTime())), 3600) << v.toString().toStdString();
        }
    };
    openOrders(id); // ADMIN, a physician user
    expectOrderDialog([&](QDialog& d) {
        Dataset& row = dm_1->qry_DocOrder;
        EXPECT_EQ(on(d).orderType()->currentText(), "DOCTOR'S ORDER");
        EXPECT_FALSE(on(d).validate()->isChecked());
        nearServer(row.value("DATEORDERED"));
        nearServer(row.value("ORDERVALIDATEDDATETIME"));
        EXPECT_EQ(on(d).dateOrdered()->date(), dm_1->serverNow().date());

        typeInto(on(d).order(), "ADMIT");
        chooseFirstPhysician(d);
        ASSERT_TRUE(on(d).save()->isEnabled());
        // Clearing the validation date and leaving the field stores NULL and disables Save;
        // ticking validate fills it again from the server's time and enables Save.
        clearDate(on(d).validationDate());
        focus(on(d).order());
        EXPECT_TRUE(row.isNull("ORDERVALIDATEDDATETIME"));
        EXPECT_FALSE(on(d).save()->isEnabled());
        tick(on(d).validate()); // a physician validates: the server's time
        EXPECT_TRUE(messages->isEmpty());
        nearServer(row.value("ORDERVALIDATEDDATETIME"));
        EXPECT_EQ(on(d).validationDate()->date(), dm_1->serverNow().date());
        EXPECT_TRUE(on(d).save()->isEnabled());

        // An emptied order date also disables Save until a date is stepped in and the field is
        // left.
        clearDate(on(d).dateOrdered());
        focus(on(d).order());
        EXPECT_FALSE(on(d).save()->isEnabled());
        focus(on(d).dateOrdered());
        QTest::keyClick(on(d).dateOrdered(), Qt::Key_Up); // an empty date steps to today
        focus(on(d).order());
        EXPECT_FALSE(row.isNull("DATEORDERED"));
        EXPECT_TRUE(on(d).save()->isEnabled());
        QTest::mouseClick(on(d).save(), Qt::LeftButton);
    });
    click(screen().button("&Add Doctors Order"));
    ASSERT_EQ(modals->pendingScripts(), 0);
    const qint64 order = newestOrder(id);
    EXPECT_EQ(storedOrder(order, "VALIDATE").toString(), "Y");
    // Validated by user 1, the ADMIN signed in for this test.
    EXPECT_EQ(storedOrder(order, "ORDERVALIDATEBY").toInt(), 1);
    // The cursor is moved to the new order so its stored stamps can be read from the dataset.
    ASSERT_TRUE(dm_1->qry_DocOrder.locate("ID", QVariant::fromValue<qlonglong>(order)));
    nearServer(dm_1->qry_DocOrder.value("CREATEDDATETIME"));
    nearServer(dm_1->qry_DocOrder.value("ORDERVALIDATEDDATETIME"));
}

TEST_P(DoctorOrders, AnAdmissionWithoutPhysiciansOffersNoneAndNoOrderCanBeSaved)
{
    const qint64 id = demo::kAdmittedDraft;
    // With no physician rows the requester list is empty, Down chooses nothing and Save stays
    // disabled; the wait gives any delayed click time to happen.
    exec("DELETE FROM HIS_PFRECORD WHERE HOSPITALRECORDID = :ID", {{"ID", id}});
    openOrders(id);
    const int before = liveOrders(id);
    expectOrderDialog([&](QDialog& d) {
        EXPECT_EQ(on(d).requestedBy()->count(), 0);
        typeInto(on(d).order(), "CBC");
        chooseFirstPhysician(d);
        focus(on(d).order());
        EXPECT_FALSE(on(d).save()->isEnabled());
        QTest::keyClick(&d, Qt::Key_S, Qt::AltModifier); // refused by a disabled button
        QTest::qWait(200);
    });
    click(screen().button("&Add Doctors Order"));
    EXPECT_EQ(modals->pendingScripts(), 0);
    EXPECT_EQ(liveOrders(id), before);
    EXPECT_EQ(dm_1->qry_DocOrder.state(), Dataset::State::Browse);
}

TEST_P(DoctorOrders, ChangingAnOrderMakesTheChangerItsValidatorAndKeepsItSelected)
{
    const qint64 id = demo::kDischargedDraft;
    signIn("AQUINO", "aquino123");
    openOrders(id);
    ASSERT_GE(dm_1->qry_DocOrder.recordCount(), 3);
    const int row = 1;
    const qint64 order = dm_1->qry_DocOrder.valueAt(row, "ID").toLongLong();
    // The chosen order starts validated by user 2, not by the signed-in user.
    ASSERT_EQ(storedOrder(order, "ORDERVALIDATEBY").toInt(), 2); // validated by another user
    const QString text = storedOrder(order, "DOCTORSORDER").toString();

    expectOrderDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Update Doctors Order");
        EXPECT_EQ(on(d).order()->toPlainText(), text);
        EXPECT_TRUE(on(d).save()->isEnabled());
        // The cursor goes to the end so " stat" is added, and stored upper-cased as " STAT".
        on(d).order()->moveCursor(QTextCursor::End);
        QTest::keyClicks(on(d).order(), " stat");
        QTest::mouseClick(on(d).save(), Qt::LeftButton);
    });
    doubleClickRow(row);
    ASSERT_EQ(modals->pendingScripts(), 0);
    EXPECT_EQ(storedOrder(order, "DOCTORSORDER").toString(), text + " STAT");
    // The changer, user 7, becomes validator and updater, the creator stays 2, and the update
    // stamp is set; the row stays selected.
    EXPECT_EQ(storedOrder(order, "ORDERVALIDATEBY").toInt(), 7);
    EXPECT_EQ(storedOrder(order, "UPDATEDBY").toInt(), 7);
    EXPECT_EQ(storedOrder(order, "CREATEDBY").toInt(), 2);
    EXPECT_FALSE(storedOrder(order, "UPDATEDATETIME").isNull());
    EXPECT_EQ(dm_1->qry_DocOrder.value("ID").toLongLong(), order);
    EXPECT_EQ(selectedRow(), row);

    // Enter on a row opens it too; closing the dialog otherwise than by "&Save" stores nothing.
    const qint64 next = dm_1->qry_DocOrder.valueAt(row + 1, "ID").toLongLong();
    expectOrderDialog([&](QDialog& d) {
        typeInto(on(d).order(), " CHANGED");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTableView* view = screen().grid("Doctors Order")->view();
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(dm_1->qry_DocOrder.value("ID").toLongLong(), next);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(modals->pendingScripts(), 0);
    EXPECT_TRUE(storedOrder(next, "UPDATEDBY").isNull());
    EXPECT_FALSE(dm_1->qry_DocOrder.text("DOCTORSORDER").endsWith("CHANGED"));
    EXPECT_EQ(dm_1->qry_DocOrder.state(), Dataset::State::Browse);
}

TEST_P(DoctorOrders, APostedSummaryLocksItsOrders)
{
    const qint64 id = demo::kDischargedPosted;
    openOrders(id);
    // On a posted summary Add is disabled while Edit still opens the order, read-only with every
    // input but Cancel disabled.
    EXPECT_FALSE(screen().button("&Add Doctors Order")->isEnabled());
    ASSERT_TRUE(screen().button("&Edit Doctors Order")->isEnabled());
    const qint64 order = dm_1->qry_DocOrder.value("ID").toLongLong();
    const QString text = storedOrder(order, "DOCTORSORDER").toString();
    expectOrderDialog([&](QDialog& d) {
        for (QWidget* w : {static_cast<QWidget*>(on(d).save()), static_cast<QWidget*>(on(d).requestedBy()),
                           static_cast<QWidget*>(on(d).orderType()), static_cast<QWidget*>(on(d).validate()),
                           static_cast<QWidget*>(on(d).dateOrdered()), static_cast<QWidget*>(on(d).validationDate())})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(on(d).order()->isReadOnly());
        EXPECT_TRUE(on(d).cancel()->isEnabled());
        typeInto(on(d).order(), "X");
        // Typing into the read-only memo leaves the stored text as it was.
        EXPECT_EQ(on(d).order()->toPlainText(), text);
        QTest::mouseClick(on(d).cancel(), Qt::LeftButton);
    });
    click(screen().button("&Edit Doctors Order"));
    EXPECT_EQ(modals->pendingScripts(), 0);
    EXPECT_TRUE(storedOrder(order, "UPDATEDBY").isNull());
    EXPECT_EQ(dm_1->qry_DocOrder.state(), Dataset::State::Browse);

    // The next admission, not posted, gets its buttons back on arrival at the tab.
    f_RFA->close();
    openOrders(demo::kDischargedDraft);
    EXPECT_TRUE(screen().button("&Add Doctors Order")->isEnabled());
}

TEST_P(DoctorOrders, SpecialCharactersAreRefusedInTheOrderText)
{
    openOrders(demo::kAdmittedDraft);
    expectOrderDialog([&](QDialog& d) {
        // The four characters &, <, " and ' are each refused with one warning; the letters remain,
        // upper-cased as "ABCDE".
        typeInto(on(d).order(), "a&b<c\"d'e");
        EXPECT_EQ(on(d).order()->toPlainText(), "ABCDE");
        EXPECT_EQ(messages->texts(MessageKind::Warning), QStringList(4, specialCharactersWarning()));
    });
    click(screen().button("&Add Doctors Order"));
    EXPECT_EQ(modals->pendingScripts(), 0);
}

TEST_P(DoctorOrders, TheListNamesEveryCreatorAndCountsItsOrders)
{
    const qint64 id = demo::kDischargedDraft;
    const qint64 first = scalar("SELECT MIN(ID) FROM HIS_DOCTORSORDER WHERE HOSPITALRECNO = :ID AND CANCELLED = 'N'",
                                {{"ID", id}})
                             .toLongLong();
    exec("UPDATE HIS_DOCTORSORDER SET CREATEDBY = 6 WHERE ID = :ID", {{"ID", first}}); // a cancelled user
    openOrders(id); // ADMIN, who created none of them
    const int rows = dm_1->qry_DocOrder.recordCount();
    ASSERT_GE(rows, 2);
    // The first row, the lowest ID given creator 6, shows that user's name; every other row shows
    // the demo creator's.
    EXPECT_EQ(cell(0, "CREATEDBY"), "FERDINAND R. CASTILLO");
    for (int r = 1; r < rows; ++r)
        EXPECT_EQ(cell(r, "CREATEDBY"), "DR. MARIA CRISTINA L. REYES") << r;
    EXPECT_FALSE(cell(0, "ORDERREQUESTEDBY").isEmpty());
    // The footer counts every listed row.
    EXPECT_EQ(footer(), QStringLiteral("Number of Patients: %1").arg(rows));
    EXPECT_FALSE(screen().grid("Doctors Order")->isShowingEmptyText());
}

TEST_P(DoctorOrders, AnEmptyListShowsSoAndEditDoesNothing)
{
    const qint64 id = demo::kAdmittedDraft;
    // With every order cancelled the list is empty; Edit then opens no dialog and the dataset
    // stays browsing.
    exec("UPDATE HIS_DOCTORSORDER SET CANCELLED = 'Y' WHERE HOSPITALRECNO = :ID", {{"ID", id}});
    openOrders(id);
    EXPECT_TRUE(screen().grid("Doctors Order")->isShowingEmptyText());
    EXPECT_EQ(screen().grid("Doctors Order")->emptyText(), "No Data To Display");
    EXPECT_EQ(footer(), "Number of Patients: 0");
    const int dialogs = modals->shown().size();
    click(screen().button("&Edit Doctors Order"));
    EXPECT_EQ(modals->shown().size(), dialogs);
    EXPECT_EQ(dm_1->qry_DocOrder.state(), Dataset::State::Browse);
}

TEST_P(DoctorOrders, ARefusedOrderStaysOnScreenWithWhatWasTypedAndTheServersWord)
{
    const qint64 id = demo::kAdmittedDraft;
    const bool sqlite = GetParam().engine == Engine::Sqlite;
    const auto run = [](const char* sql) { execDirect(dm_1->db_1, QLatin1String(sql)); };
    // SQLite refuses the insert from a BEFORE INSERT trigger with RAISE(ABORT); Postgres needs a
    // trigger function first, whose quoted body doubles the inner single quotes.
    if (sqlite) {
        run("CREATE TRIGGER REFUSE_ORDER BEFORE INSERT ON HIS_DOCTORSORDER "
            "BEGIN SELECT RAISE(ABORT, 'ORDER REFUSED BY THE SERVER'); END");
    } else {
        run("CREATE FUNCTION REFUSE_ORDER() RETURNS trigger LANGUAGE plpgsql AS "
            "'BEGIN RAISE EXCEPTION ''ORDER REFUSED BY THE SERVER''; END'");
        run("CREATE TRIGGER REFUSE_ORDER BEFORE INSERT ON HIS_DOCTORSORDER "
            "FOR EACH ROW EXECUTE FUNCTION REFUSE_ORDER()");
    }
    openOrders(id);
    const int before = liveOrders(id);
    expectOrderDialog([&](QDialog& d) {
        // Controls are found by their accessible names rather than their component names.
        auto* text = named<QPlainTextEdit>(&d, "DOCTORS ORDER");
        auto* save = named<QPushButton>(&d, "&Save");
        typeInto(text, "CBC, PLATELET COUNT STAT");
        focus(named<QComboBox>(&d, "REQUESTED BY"));
        // The key goes to the combo focused just before, choosing its first physician.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_TRUE(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        // Refused: the dialog stays with the order as typed, and the server's reason is shown.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(text->toPlainText(), "CBC, PLATELET COUNT STAT");
        const QStringList errors = messages->texts(MessageKind::Error);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("ORDER REFUSED BY THE SERVER")) << errors[0].toStdString();
        EXPECT_TRUE(save->isEnabled());
        EXPECT_EQ(liveOrders(id), before);

        // Put right on the server, the same order saves.
        run(sqlite ? "DROP TRIGGER REFUSE_ORDER" : "DROP TRIGGER REFUSE_ORDER ON HIS_DOCTORSORDER");
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    click(screen().button("&Add Doctors Order"));
    EXPECT_EQ(modals->pendingScripts(), 0);
    ASSERT_EQ(liveOrders(id), before + 1);
    EXPECT_EQ(storedOrder(newestOrder(id), "DOCTORSORDER").toString(), "CBC, PLATELET COUNT STAT");
    EXPECT_EQ(dm_1->qry_DocOrder.value("ID").toLongLong(), newestOrder(id)); // selected in the list
    // After the saved retry no change is left pending in the dataset.
    EXPECT_FALSE(dm_1->qry_DocOrder.hasPendingChanges());
}

TEST_P(DoctorOrders, AnAltChordTypesNothingAndSaySaysWhySaveWaits)
{
    const qint64 id = demo::kAdmittedDraft;
    // One physician on the admission: chosen already.
    const qint64 only = scalar("SELECT MIN(PHYSICIANSLISTID) FROM HIS_PFRECORD WHERE HOSPITALRECORDID = :ID",
                               {{"ID", id}}).toLongLong();
    exec("DELETE FROM HIS_PFRECORD WHERE HOSPITALRECORDID = :ID AND PHYSICIANSLISTID <> :P", {{"ID", id}, {"P", only}});
    openOrders(id);
    expectOrderDialog([&](QDialog& d) {
        auto* text = named<QPlainTextEdit>(&d, "DOCTORS ORDER");
        auto* save = named<QPushButton>(&d, "&Save");
        auto* requestedBy = named<QComboBox>(&d, "REQUESTED BY");
        EXPECT_EQ(dm_1->qry_DocOrder.value("ORDERREQUESTEDBY").toLongLong(), only);
        EXPECT_FALSE(requestedBy->currentText().isEmpty());
        EXPECT_FALSE(save->isEnabled());
        // Save is disabled with a tooltip, and a label beside the buttons, saying that the order
        // text is what it waits for.
        EXPECT_EQ(save->toolTip(), "Type the order to save it.");
        EXPECT_FALSE(allNamed<QLabel>(&d, "Type the order to save it.").isEmpty()); // said beside the buttons

        // Alt+S while "&Save" is disabled, Alt+Q matching nothing: no letter reaches the order.
        QTest::keyClick(text, Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(text, Qt::Key_Q, Qt::AltModifier);
        QTest::qWait(150);
        EXPECT_EQ(text->toPlainText(), "");
        EXPECT_TRUE(d.isVisible());
        QTest::keyClicks(text, "ADD PREDNISONE 40MG OD");
        EXPECT_TRUE(save->isEnabled());
        // Once the order has text Save is enabled and its tooltip is empty.
        EXPECT_TRUE(save->toolTip().isEmpty());
        QTest::keyClick(text, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }));
    });
    click(screen().button("&Add Doctors Order"));
    EXPECT_EQ(modals->pendingScripts(), 0);
    EXPECT_EQ(storedOrder(newestOrder(id), "DOCTORSORDER").toString(), "ADD PREDNISONE 40MG OD");
    // The saved order keeps the physician chosen for it when the dialog opened.
    EXPECT_EQ(storedOrder(newestOrder(id), "ORDERREQUESTEDBY").toLongLong(), only);
}

INSTANTIATE_TEST_SUITE_P(Engines, DoctorOrders, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
