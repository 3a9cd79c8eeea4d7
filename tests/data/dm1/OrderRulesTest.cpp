// The doctor's-order rules without a window: defaults, validation, when an order may be
// saved, and the save with its stamps in one transaction.
#include "DataModuleFixture.h"

#include "DbError.h"
#include "dm1/OrderRules.h"

#include <QSqlQuery>

using namespace qor;
using namespace qor::test;
namespace c = qor::conditions;

// Only the null QVariant and the typed null int count as no physician link; those give a phone
// order ("P") that starts validated ("Y"). Any set id, even 0 or -1, counts as a link and gives a
// doctor's order ("D") that waits for validation ("N").
TEST(OrderRules, DefaultsFollowThePhysicianLinkWhereOnlyNullMeansNone)
{
    struct Case { QVariant pfid; const char* type; const char* validate; bool link; };
    // The second case is a null of a real type rather than an invalid QVariant, so the rule goes
    // by isNull and not by whether a type is set.
    for (const Case& k : {Case{QVariant(), "P", "Y", false}, Case{QVariant(QMetaType::fromType<int>()), "P", "Y", false},
                          Case{0, "D", "N", true}, Case{3, "D", "N", true}, Case{-1, "D", "N", true}}) {
        const orders::OrderDefaults d = orders::orderDefaults(k.pfid);
        // The physician id is streamed with each expectation so a failing case names itself.
        EXPECT_EQ(d.orderType, k.type) << k.pfid.toString().toStdString();
        EXPECT_EQ(d.validate, k.validate) << k.pfid.toString().toStdString();
        EXPECT_EQ(orders::hasPhysicianLink(k.pfid), k.link) << k.pfid.toString().toStdString();
    }
}

// Each case breaks exactly one condition of the complete one. Whitespace-only text counts as
// empty. A requester of 0 counts as missing here, although orderDefaults and hasPhysicianLink
// treat 0 as a link.
TEST(OrderRules, SaveNeedsEachOfTheFiveConditions)
{
    // The moment itself does not matter; the date fields only have to be non-null.
    const QDateTime day(QDate(2024, 3, 5), QTime(8, 0));
    struct Case { const char* what; bool posted; QString text; QVariant by; QVariant ordered; QVariant validated; bool ok; };
    const Case cases[] = {
        {"complete", false, "CBC", 2, day, day, true},
        {"posted", true, "CBC", 2, day, day, false},
        {"empty text", false, "", 2, day, day, false},
        {"blank text", false, "  \n\t ", 2, day, day, false},
        {"no physician", false, "CBC", QVariant(), day, day, false},
        {"physician 0", false, "CBC", 0, day, day, false},
        {"no date ordered", false, "CBC", 2, QVariant(), day, false},
        {"no validation date", false, "CBC", 2, day, QVariant(), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(orders::orderCanBeSaved(k.posted, k.text, k.by, k.ordered, k.validated), k.ok) << k.what;
}

// Each test starts with one company row and one live admission. qry_DocOrder is already opened on
// that admission's live orders, so appended orders and their reloads belong to it.
class OrderSaveOnEngine : public DataModuleOnEngine {
protected:
    void SetUp() override
    {
        DataModuleOnEngine::SetUp();
        insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "TARLAC PROVINCIAL HOSPITAL"}});
        admissionId = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"CANCELLED", "N"}});
        retarget(dm->qry_DocOrder, c::liveDocOrders(admissionId));
    }

    // Reads the stored row directly, bypassing qry_DocOrder, so tests check what the save actually
    // wrote. The column name is spliced into the SQL because names cannot be bound; only literals
    // from the tests reach it.
    QVariant storedOrder(qlonglong id, const QString& column)
    {
        return scalar(dm->db_1, QStringLiteral("SELECT %1 FROM HIS_DOCTORSORDER WHERE ID = :ID").arg(column),
                      {{QStringLiteral("ID"), id}});
    }

    // Counts every row in the table, whatever its admission or cancelled flag.
    int storedOrders()
    {
        return scalar(dm->db_1, QStringLiteral("SELECT COUNT(*) FROM HIS_DOCTORSORDER")).toInt();
    }

    // Appends an order as the dialog leaves it; returns the clock reading it started with.
    QDateTime startOrder(const QVariant& pfid, const QString& text)
    {
        // The clock is read once, and that same reading goes to startOrder, so tests can compare
        // DATEORDERED with the returned value exactly.
        const QDateTime now = dm->readClock(dm->brw_ST);
        // The row must be appended first, because startOrder fills in the record being inserted.
        dm->qry_DocOrder.append();
        orders::startOrder(dm->qry_DocOrder, pfid, now);
        dm->qry_DocOrder.setValue("DOCTORSORDER", text);
        // A requester is set so that the requester condition of a save is met.
        dm->qry_DocOrder.setValue("ORDERREQUESTEDBY", 4);
        return now;
    }

    // A trigger that refuses every new order, as a server might (run unprepared: PostgreSQL
    // prepares no DDL).
    void refuseNewOrders()
    {
        const auto run = [this](const char* sql) { execDirect(dm->db_1, QLatin1String(sql)); };
        // SQLite takes the trigger body inline. PostgreSQL needs the trigger function created
        // before the trigger that calls it, so it takes two statements in that order.
        if (GetParam().engine == Engine::Sqlite) {
            run("CREATE TRIGGER REFUSE_ORDER BEFORE INSERT ON HIS_DOCTORSORDER "
                "BEGIN SELECT RAISE(ABORT, 'order refused'); END");
            return;
        }
        // The function body is a single-quoted string, so the quotes around the message are
        // doubled.
        run("CREATE FUNCTION REFUSE_ORDER() RETURNS trigger LANGUAGE plpgsql AS "
            "'BEGIN RAISE EXCEPTION ''order refused''; END'");
        run("CREATE TRIGGER REFUSE_ORDER BEFORE INSERT ON HIS_DOCTORSORDER "
            "FOR EACH ROW EXECUTE FUNCTION REFUSE_ORDER()");
    }

    qlonglong admissionId = 0;
};

// With no physician link the order is a phone order. It is created and validated by the saving
// user 9, and UPDATEDBY stays null because only a later save of an existing order sets it.
TEST_P(OrderSaveOnEngine, ANewOrderIsStampedAndWrittenWithTheServersTime)
{
    const QDateTime started = startOrder(QVariant(), "CBC, URINALYSIS");
    EXPECT_EQ(dm->qry_DocOrder.text("ORDERTYPE"), "P");
    EXPECT_EQ(dm->qry_DocOrder.value("DATEORDERED").toDateTime(), started);
    const qint64 id = orders::saveOrder(*dm, admissionId, 9);
    // A clock reading taken after the save bounds the stored creation time from above.
    const QDateTime after = dm->readClock(dm->brw_ST);

    EXPECT_GT(id, 0);
    EXPECT_EQ(dm->qry_DocOrder.state(), Dataset::State::Browse);
    EXPECT_FALSE(dm->qry_DocOrder.hasPendingChanges());
    EXPECT_EQ(storedOrder(id, "HOSPITALRECNO").toLongLong(), admissionId);
    EXPECT_EQ(storedOrder(id, "CREATEDBY").toInt(), 9);
    EXPECT_EQ(storedOrder(id, "ORDERVALIDATEBY").toInt(), 9); // a phone order starts validated
    EXPECT_EQ(storedOrder(id, "VALIDATE").toString(), "Y");
    EXPECT_EQ(storedOrder(id, "CANCELLED").toString(), "N");
    EXPECT_EQ(storedOrder(id, "STATUS").toString(), "SAVED");
    EXPECT_EQ(storedOrder(id, "EXCLUDE").toString(), "N");
    EXPECT_TRUE(storedOrder(id, "UPDATEDBY").isNull());
    // Closing and re-targeting reloads the order from the database, so CREATEDDATETIME below is
    // the stored value and not the one held in memory.
    dm->qry_DocOrder.close();
    retarget(dm->qry_DocOrder, c::liveDocOrders(admissionId));
    ASSERT_EQ(dm->qry_DocOrder.recordCount(), 1);
    const QDateTime created = dm->qry_DocOrder.value("CREATEDDATETIME").toDateTime();
    // Lets the stored time sit up to one second before the start reading, covering the
    // milliseconds the column may drop.
    EXPECT_GE(started.secsTo(created), -1); // stored times may lose their milliseconds
    EXPECT_LE(created, after);
}

// Validator and updater follow the user of each later save, while CREATEDBY keeps the first saver.
// The row is updated in place every time.
TEST_P(OrderSaveOnEngine, ADoctorsOrderWaitsForValidationAndItsChangerBecomesTheValidator)
{
    startOrder(7, "ADMIT TO WARD");
    const qint64 id = orders::saveOrder(*dm, admissionId, 7);
    EXPECT_EQ(storedOrder(id, "ORDERTYPE").toString(), "D");
    EXPECT_EQ(storedOrder(id, "VALIDATE").toString(), "N");
    EXPECT_TRUE(storedOrder(id, "ORDERVALIDATEBY").isNull());

    // Another physician validates it.
    ASSERT_TRUE(dm->qry_DocOrder.locate("ID", QVariant::fromValue<qlonglong>(id)));
    dm->qry_DocOrder.edit();
    // A physician id of 0 counts as a link, so validation is allowed. The clock is passed as a
    // callable and read only when validation goes ahead.
    EXPECT_TRUE(orders::validateOrder(dm->qry_DocOrder, 0, [this] { return dm->readClock(dm->brw_ST); }));
    dm->qry_DocOrder.setValue("VALIDATE", "Y");
    EXPECT_EQ(orders::saveOrder(*dm, admissionId, 8), id);
    EXPECT_EQ(storedOrder(id, "ORDERVALIDATEBY").toInt(), 8);
    EXPECT_EQ(storedOrder(id, "UPDATEDBY").toInt(), 8);
    EXPECT_EQ(storedOrder(id, "CREATEDBY").toInt(), 7);
    EXPECT_FALSE(storedOrder(id, "UPDATEDATETIME").isNull());

    // A third user changes the text: the validator changes with it.
    dm->qry_DocOrder.edit();
    dm->qry_DocOrder.setValue("DOCTORSORDER", "ADMIT TO ICU");
    orders::saveOrder(*dm, admissionId, 3);
    EXPECT_EQ(storedOrder(id, "ORDERVALIDATEBY").toInt(), 3);
    EXPECT_EQ(storedOrder(id, "DOCTORSORDER").toString(), "ADMIT TO ICU");
    // Two edits and three saves still leave a single row.
    EXPECT_EQ(storedOrders(), 1);

    // Another workstation changes it meanwhile; the same user's next save is still named.
    dm->db_1.exec(QStringLiteral("UPDATE HIS_DOCTORSORDER SET UPDATEDBY = 5"));
    // UPDATEDBY was changed to 5 outside this query; the next save must still write its own user,
    // 3.
    dm->qry_DocOrder.edit();
    dm->qry_DocOrder.setValue("DOCTORSORDER", "ADMIT TO ICU, NPO");
    orders::saveOrder(*dm, admissionId, 3);
    EXPECT_EQ(storedOrder(id, "UPDATEDBY").toInt(), 3);
}

// Without a link, validateOrder returns false, puts VALIDATE back to "N", leaves the validation
// date null and never calls the clock.
TEST_P(OrderSaveOnEngine, ValidationIsRefusedWithoutPhysicianLink)
{
    startOrder(QVariant(), "CBC");
    dm->qry_DocOrder.setValue("ORDERVALIDATEDDATETIME", QVariant());
    dm->qry_DocOrder.setValue("VALIDATE", "Y");
    // Records whether validateOrder called the callback at all.
    bool clockRead = false;
    EXPECT_FALSE(orders::validateOrder(dm->qry_DocOrder, QVariant(), [&] {
        clockRead = true;
        return QDateTime::currentDateTime();
    }));
    EXPECT_EQ(dm->qry_DocOrder.text("VALIDATE"), "N");
    EXPECT_TRUE(dm->qry_DocOrder.isNull("ORDERVALIDATEDDATETIME"));
    EXPECT_FALSE(clockRead);
}

TEST_P(OrderSaveOnEngine, ARefusedSaveStoresNothingAndGivesTheOrderBackAsTyped)
{
    startOrder(3, "FIRST");
    const qint64 first = orders::saveOrder(*dm, admissionId, 3);
    // The trigger is created after the first save, so only the second insert is refused.
    refuseNewOrders();
    startOrder(3, "REFUSED");
    dm->qry_DocOrder.setValue("ORDERREQUESTEDBY", 5);
    EXPECT_THROW(orders::saveOrder(*dm, admissionId, 3), DbError);
    EXPECT_EQ(storedOrders(), 1);
    // Still being added, with what the user entered and none of the save's stamps; nothing of
    // it waits in the change cache to be written by a later save.
    Query& order = dm->qry_DocOrder;
    EXPECT_EQ(order.state(), Dataset::State::Insert);
    EXPECT_EQ(order.text("DOCTORSORDER"), "REFUSED");
    EXPECT_EQ(order.value("ORDERREQUESTEDBY").toInt(), 5);
    // It is still "D", because the order was started with physician link 3.
    EXPECT_EQ(order.text("ORDERTYPE"), "D");
    EXPECT_TRUE(order.isNull("CREATEDBY"));
    // Cancelling drops the refused row, so only the first, stored order remains in the query.
    order.cancel();
    EXPECT_FALSE(order.hasPendingChanges());
    ASSERT_EQ(order.recordCount(), 1);
    EXPECT_EQ(order.value("ID").toLongLong(), first);

    // Changes still save: the connection is not left inside a transaction.
    order.edit();
    order.setValue("DOCTORSORDER", "CHANGED");
    orders::saveOrder(*dm, admissionId, 3);
    EXPECT_EQ(storedOrder(first, "DOCTORSORDER").toString(), "CHANGED");
}

// The reason names only the first missing item, in this order: posted, text, requester, date
// ordered, validation date. The posted case leaves everything else missing too. A requester of 0
// with no physicians listed blames the empty list; a null requester with two physicians asks for a
// choice.
TEST(OrderRules, SaySaveIsDisabledForTheFirstMissingThing)
{
    const QDateTime day(QDate(2024, 3, 5), QTime(8, 0));
    const struct {
        bool posted;
        QString text;
        QVariant by;
        QVariant ordered;
        QVariant validated;
        int physicians;
        QString why;
    } cases[] = {
        {false, "CBC", 2, day, day, 1, ""},
        {true, "", QVariant(), QVariant(), QVariant(), 0, "The summary is posted: its orders can no longer be changed."},
        {false, " ", QVariant(), day, day, 1, "Type the order to save it."},
        {false, "CBC", QVariant(), day, day, 2, "Choose who requested the order (REQUESTED BY)."},
        {false, "CBC", 0, day, day, 0, "No physician is listed for this admission, so no order can be saved."},
        {false, "CBC", 2, QVariant(), day, 1, "Enter the date ordered."},
        {false, "CBC", 2, day, QVariant(), 1, "Enter the validation date."},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(orders::whyOrderCannotBeSaved(k.posted, k.text, k.by, k.ordered, k.validated, k.physicians), k.why);
        // orderCanBeSaved agrees with the reason: an empty reason means the order can be saved. It
        // takes no physician count.
        EXPECT_EQ(orders::orderCanBeSaved(k.posted, k.text, k.by, k.ordered, k.validated), k.why.isEmpty());
    }
}

// qry_DocOrder is in Browse with nothing appended or edited, so there is nothing to save and a
// DbError is expected.
TEST_P(OrderSaveOnEngine, SavingNeedsAnOrderBeingAddedOrChanged)
{
    EXPECT_THROW(orders::saveOrder(*dm, admissionId, 3), DbError);
}

// Orders by an active and a cancelled user belong to this admission; the third user's order
// belongs to another admission. The list must hold exactly the first two.
TEST_P(OrderSaveOnEngine, CreatorsOfTheAdmissionsOrdersIncludeCancelledUsers)
{
    const qlonglong active = insert("USERADMIN", {{"NAME", "DR. ANA REYES"}, {"CANCELLED", "N"}});
    const qlonglong gone = insert("USERADMIN", {{"NAME", "DR. BEN LIM"}, {"CANCELLED", "Y"}});
    const qlonglong other = insert("USERADMIN", {{"NAME", "NURSE JOY"}, {"CANCELLED", "N"}});
    const qlonglong otherAdmission = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}});
    insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(admissionId)}, {"CANCELLED", "N"}, {"CREATEDBY", active}});
    insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(admissionId)}, {"CANCELLED", "N"}, {"CREATEDBY", gone}});
    insert("HIS_DOCTORSORDER", {{"HOSPITALRECNO", double(otherAdmission)}, {"CANCELLED", "N"}, {"CREATEDBY", other}});
    retarget(dm->brw_OrderCreators, c::orderCreators(admissionId));
    ASSERT_EQ(dm->brw_OrderCreators.recordCount(), 2);
    EXPECT_EQ(dm->brw_OrderCreators.valueAt(dm->brw_OrderCreators.findRow("ID", gone), "NAME").toString(),
              "DR. BEN LIM");
    // findRow gives a negative row when no row has that id.
    EXPECT_LT(dm->brw_OrderCreators.findRow("ID", other), 0);
}

// The suite runs once for each engine the test environment offers, and each run is named by its
// engine label.
INSTANTIATE_TEST_SUITE_P(Engines, OrderSaveOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
