/*
 * Runs the Query class against each database engine that availableEngines() reports, with one
 * fixture instance per engine holding a fresh TestDb and a connection. Each Query is built from a
 * list of SQL lines whose condition line retarget() replaces before rerunning with bound
 * parameters. Edits are posted into the Query and reach the server only through applyUpdates, here
 * always inside a Transaction through applyInTransaction. The tests cover retargeting, parameter
 * binding, identity on insert, updates of changed columns only, checks on old values, length
 * errors, server time, timestamps, transaction nesting and statement counting.
 */
#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Schema.h"
#include "TestDb.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// Holds index 2 of each statement's lines. retarget replaces that line and leaves the ORDER BY
// after it, as SecondRetargetWinsAndOrderByStays checks.
const QString kCondition = QStringLiteral("");

class QueryOnEngine : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override
    {
        // Each test gets its own TestDb for the engine in GetParam().
        testDb = std::make_unique<TestDb>(GetParam());
        db = testDb->connect(QStringLiteral("query-test"));
    }
    void TearDown() override
    {
        // The connection is released before the TestDb that handed it out.
        db.reset();
        testDb.reset();
    }

    // Discharge summaries, written back to HIS_PHICDISCHARGESUMMARY with a default UpdateSpec.
    std::unique_ptr<Query> disSum(Database* on)
    {
        return std::make_unique<Query>(on, QStringLiteral("qry_DisSum"),
                                       QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM HIS_PHICDISCHARGESUMMARY"),
                                                   kCondition, QStringLiteral("ORDER BY ID;")},
                                       2, schema::fieldsOf(QStringLiteral("HIS_PHICDISCHARGESUMMARY")),
                                       UpdateSpec{QStringLiteral("HIS_PHICDISCHARGESUMMARY")});
    }
    std::unique_ptr<Query> routes(Database* on)
    {
        UpdateSpec routeUpdate{QStringLiteral("INV_ROUTE")};
        // Route updates also match on old values, so a row another connection changed since it was
        // read is refused, as RouteUpdateFindsTheRowByKeyAndOldValues checks.
        routeUpdate.whereOldValues = true;
        return std::make_unique<Query>(on, QStringLiteral("qry_Route"),
                                       QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM INV_ROUTE"), kCondition,
                                                   QStringLiteral("ORDER BY NAME")},
                                       2, schema::fieldsOf(QStringLiteral("INV_ROUTE")), routeUpdate);
    }
    qlonglong addRoute(Query& q, const QString& name)
    {
        // WHERE ID = 0 opens the query on no rows before appending;
        // SecondRetargetWinsAndOrderByStays shows it yields an empty set.
        q.retarget(QStringLiteral("WHERE ID = 0"));
        q.append();
        q.setValue(QStringLiteral("NAME"), name);
        q.setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
        q.post();
        qor::test::applyInTransaction(q);
        // After the apply, ID holds the key the server assigned.
        return q.value(QStringLiteral("ID")).toLongLong();
    }

    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Database> db;
};

} // namespace

TEST_P(QueryOnEngine, SecondRetargetWinsAndOrderByStays)
{
    auto q = routes(db.get());
    // Three routes are added; the retarget with ID = 0 then finds none of them.
    for (const char* n : {"ORAL", "IV", "TOPICAL"})
        addRoute(*q, QString::fromLatin1(n));
    q->retarget(QStringLiteral("WHERE ID = 0"));
    EXPECT_TRUE(q->isEmpty());
    // The second condition replaces the first rather than being added to it.
    q->retarget(QStringLiteral("WHERE CANCELLED = 'N' AND NAME <> :skip"), {{QStringLiteral("skip"), QStringLiteral("iv")}});
    EXPECT_EQ(q->lines().at(2), QStringLiteral("WHERE CANCELLED = 'N' AND NAME <> :skip"));
    EXPECT_EQ(q->lines().at(3), QStringLiteral("ORDER BY NAME"));
    ASSERT_EQ(q->recordCount(), 2); // "iv" matched "IV" without regard to case
    EXPECT_EQ(q->valueAt(0, QStringLiteral("NAME")).toString(), QStringLiteral("ORAL"));
    EXPECT_EQ(q->valueAt(1, QStringLiteral("NAME")).toString(), QStringLiteral("TOPICAL"));
    q->retarget(QString()); // an empty condition line reads the whole table
    EXPECT_EQ(q->recordCount(), 3);
}

TEST_P(QueryOnEngine, QuotesPercentAndUnderscoreAreBoundNotSpliced)
{
    auto q = routes(db.get());
    // The names carry quotes, percent signs, underscores and a statement terminator. Spliced into
    // the SQL text, any of them would break or change the statement.
    for (const char* n : {"O'BRIEN DROPS", "100% ORAL", "A_C", "ABC", "X'; DROP TABLE INV_ROUTE; --"})
        addRoute(*q, QString::fromLatin1(n));
    struct Case { const char* pattern; int rows; };
    // Bound as a parameter, a pattern keeps LIKE's own wildcards. %A_C% matches both A_C and ABC,
    // giving 2; %100%% matches 100% ORAL; %o'brien% matches without regard to case.
    for (const Case c : {Case{"%o'brien%", 1}, Case{"%100%%", 1}, Case{"%A_C%", 2}, Case{"%DROP TABLE%", 1}}) {
        q->retarget(QStringLiteral("WHERE NAME LIKE :p"), {{QStringLiteral("p"), QString::fromLatin1(c.pattern)}});
        EXPECT_EQ(q->recordCount(), c.rows) << c.pattern;
    }
    q->retarget(QString());
    // All five rows are still there, and so is INV_ROUTE itself.
    EXPECT_EQ(q->recordCount(), 5);
}

TEST_P(QueryOnEngine, AppliedInsertCarriesServerIdentityAndIsFoundByAdmission)
{
    auto q = disSum(db.get());
    q->retarget(QStringLiteral("WHERE HOSPRECID = :id"), {{QStringLiteral("id"), 42}});
    q->edit(); // no discharge summary yet: edit starts a new row
    ASSERT_EQ(q->state(), Dataset::State::Insert);
    q->setValue(QStringLiteral("HOSPRECID"), 42);
    q->setValue(QStringLiteral("BRIEFCLINICALHISTORY"), QStringLiteral("Fever for 3 days"));
    q->post();
    qor::test::applyInTransaction(*q);
    // The apply read the server's ID back into the row and left nothing pending.
    const qlonglong id = q->value(QStringLiteral("ID")).toLongLong();
    EXPECT_GT(id, 0);
    EXPECT_FALSE(q->hasPendingChanges());

    // Reading again by admission finds the same row, with the same ID and text.
    q->retarget(QStringLiteral("WHERE HOSPRECID = :id"), {{QStringLiteral("id"), 42}});
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->value(QStringLiteral("ID")).toLongLong(), id);
    EXPECT_EQ(q->text(QStringLiteral("BRIEFCLINICALHISTORY")), QStringLiteral("Fever for 3 days"));
}

TEST_P(QueryOnEngine, ClosingWithoutApplyStoresNothing)
{
    auto q = disSum(db.get());
    q->retarget(QStringLiteral("WHERE HOSPRECID = :id"), {{QStringLiteral("id"), 7}});
    q->edit();
    q->setValue(QStringLiteral("HOSPRECID"), 7);
    q->post();
    // post() changes only the Query's own rows. retarget rereads the server, where nothing was
    // applied.
    q->retarget(QStringLiteral("WHERE HOSPRECID = :id"), {{QStringLiteral("id"), 7}});
    EXPECT_TRUE(q->isEmpty());
}

TEST_P(QueryOnEngine, UpdateWritesOnlyTheColumnsThatChanged)
{
    auto first = disSum(db.get());
    first->retarget(QStringLiteral("WHERE ID = 0"));
    first->append();
    first->setValue(QStringLiteral("HOSPRECID"), 5);
    first->post();
    qor::test::applyInTransaction(*first);

    // A second connection reads the same row before either of them writes.
    auto other = testDb->connect(QStringLiteral("query-test-2"));
    auto second = disSum(other.get());
    for (Query* q : {first.get(), second.get()})
        q->retarget(QStringLiteral("WHERE HOSPRECID = :id"), {{QStringLiteral("id"), 5}});
    first->edit();
    first->setValue(QStringLiteral("BRIEFCLINICALHISTORY"), QStringLiteral("from workstation one"));
    qor::test::applyInTransaction(*first);
    second->edit();
    second->setValue(QStringLiteral("PERTINENTLABFINDINGS"), QStringLiteral("from workstation two"));
    // The two connections changed different columns. The first one's history survives the second
    // apply only if an UPDATE sets the changed columns alone.
    qor::test::applyInTransaction(*second);

    first->retarget(QStringLiteral("WHERE HOSPRECID = :id"), {{QStringLiteral("id"), 5}});
    EXPECT_EQ(first->text(QStringLiteral("BRIEFCLINICALHISTORY")), QStringLiteral("from workstation one"));
    EXPECT_EQ(first->text(QStringLiteral("PERTINENTLABFINDINGS")), QStringLiteral("from workstation two"));
}

TEST_P(QueryOnEngine, RouteUpdateFindsTheRowByKeyAndOldValues)
{
    auto a = routes(db.get());
    addRoute(*a, QStringLiteral("ORAL"));
    auto other = testDb->connect(QStringLiteral("query-test-2"));
    auto b = routes(other.get());
    for (Query* q : {a.get(), b.get()})
        q->retarget(QString());
    a->edit();
    a->setValue(QStringLiteral("NAME"), QStringLiteral("PER ORAL"));
    qor::test::applyInTransaction(*a);
    b->edit();
    b->setValue(QStringLiteral("NAME"), QStringLiteral("BY MOUTH"));
    // b still holds the old NAME ORAL, which no longer matches the stored PER ORAL, so its update
    // is refused with DbError.
    EXPECT_THROW(qor::test::applyInTransaction(*b), DbError);
    a->retarget(QString());
    EXPECT_EQ(a->text(QStringLiteral("NAME")), QStringLiteral("PER ORAL"));
}

TEST_P(QueryOnEngine, ValueTooLongForItsColumnIsAnErrorNotACut)
{
    auto q = routes(db.get());
    q->retarget(QStringLiteral("WHERE ID = 0"));
    q->append();
    // At 101 characters the apply must fail rather than store a shortened name, and no row
    // remains.
    q->setValue(QStringLiteral("NAME"), QString(101, QLatin1Char('R')));
    q->setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
    q->post();
    EXPECT_THROW(qor::test::applyInTransaction(*q), DbError);
    q->retarget(QString());
    EXPECT_TRUE(q->isEmpty());
}

TEST_P(QueryOnEngine, ServerClockIsTheServersLocalTime)
{
    if (GetParam().engine == Engine::Postgres) {
        // A server far from the workstation's zone: the stamp must follow the server.
        QSqlQuery(db->handle()).exec(QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'"));
        // The expected time is UTC plus 14 hours, rebuilt as a bare date and time before
        // comparing, and must lie within 120 seconds.
        const QDateTime server = db->serverNow();
        const QDateTime expected = QDateTime::currentDateTimeUtc().addSecs(14 * 3600);
        EXPECT_LT(qAbs(QDateTime(expected.date(), expected.time()).secsTo(server)), 120);
    } else {
        // Other engines compare serverNow with the workstation's local time.
        EXPECT_LT(qAbs(QDateTime::currentDateTime().secsTo(db->serverNow())), 120);
    }
}

TEST_P(QueryOnEngine, TimestampsRoundTripAsLocalWallClock)
{
    auto q = disSum(db.get());
    const QDateTime when(QDate(2024, 3, 31), QTime(23, 59, 30));
    q->retarget(QStringLiteral("WHERE ID = 0"));
    q->append();
    q->setValue(QStringLiteral("HOSPRECID"), 9);
    q->setValue(QStringLiteral("CREATEDDATETIME"), when);
    q->post();
    qor::test::applyInTransaction(*q);
    // Both bounds are plain local wall clocks. The upper bound equals the stored second, so
    // BETWEEN must include it.
    q->retarget(QStringLiteral("WHERE CREATEDDATETIME BETWEEN :a AND :b"),
                {{QStringLiteral("a"), QDateTime(when.date(), QTime(0, 0))},
                 {QStringLiteral("b"), QDateTime(when.date(), QTime(23, 59, 30))}});
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->value(QStringLiteral("CREATEDDATETIME")).toDateTime(), when);
    if (GetParam().engine == Engine::Sqlite) {
        QSqlQuery raw = db->exec(QStringLiteral("SELECT CREATEDDATETIME FROM HIS_PHICDISCHARGESUMMARY"));
        ASSERT_TRUE(raw.next());
        // SQLite keeps the stamp as text with a space separator and no zone or fraction.
        EXPECT_EQ(raw.value(0).toString(), QStringLiteral("2024-03-31 23:59:30"));
    }
}

TEST_P(QueryOnEngine, AWriteOutsideATransactionIsRefusedAndLeavesTheRowPending)
{
    auto q = routes(db.get());
    q->retarget(QStringLiteral("WHERE ID = 0"));
    q->append();
    q->setValue(QStringLiteral("NAME"), QStringLiteral("ORPHAN"));
    q->setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
    q->post();
    // Outside a Transaction, applyUpdates throws, writes nothing and keeps the row pending, so a
    // later apply inside one still stores it.
    EXPECT_THROW(q->applyUpdates(), DbError);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM INV_ROUTE WHERE NAME = 'ORPHAN'")).toInt(), 0);
    EXPECT_TRUE(q->hasPendingChanges());
    qor::test::applyInTransaction(*q);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM INV_ROUTE WHERE NAME = 'ORPHAN'")).toInt(), 1);
}

TEST_P(QueryOnEngine, TransactionKeepsAllOrNothing)
{
    auto q = routes(db.get());
    // Counts through the raw connection, apart from the Query's own rows.
    const auto countRoutes = [&] {
        QSqlQuery c = db->exec(QStringLiteral("SELECT COUNT(*) FROM INV_ROUTE"));
        c.next();
        return c.value(0).toInt();
    };
    const int before = countRoutes();
    {
        // Committed, so one more row.
        Transaction tx(*db);
        addRoute(*q, QStringLiteral("KEPT"));
        tx.commit();
    }
    EXPECT_EQ(countRoutes(), before + 1);

    // Left without commit, as when a later write throws: nothing of it stays.
    {
        Transaction tx(*db);
        addRoute(*q, QStringLiteral("DROPPED 1"));
        addRoute(*q, QStringLiteral("DROPPED 2"));
    }
    EXPECT_EQ(countRoutes(), before + 1);

    // A joined guard that failed dooms the outer one.
    {
        Transaction outer(*db);
        addRoute(*q, QStringLiteral("OUTER"));
        { Transaction inner(*db); addRoute(*q, QStringLiteral("INNER")); }
        // The inner guard ended without commit, so committing the outer guard throws DbError and
        // OUTER is lost too.
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_EQ(countRoutes(), before + 1);

    // The connection is usable again afterwards, inside and outside a guard.
    {
        Transaction outer(*db);
        { Transaction inner(*db); addRoute(*q, QStringLiteral("INNER OK")); inner.commit(); }
        // The inner guard commits first, then the outer one: INNER OK stays, two rows more than at
        // the start.
        outer.commit();
    }
    EXPECT_EQ(countRoutes(), before + 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

TEST_P(QueryOnEngine, ATransactionsBeginAndEndAreRoundTripsToAServer)
{
    // Beginning and ending a transaction run no counted statements; only the round trips to a
    // server grow.
    const StatementCounts before = db->counts();
    {
        Transaction committed(*db);
        committed.commit();
    }
    {
        Transaction rolledBack(*db);
    }
    const StatementCounts after = db->counts();
    EXPECT_EQ(after.executed - before.executed, 0);
    // PostgreSQL's driver sends BEGIN and COMMIT; ODBC begins along with the next statement.
    const int perTransaction = GetParam().engine == Engine::Sqlite ? 0 : GetParam().odbc ? 1 : 2;
    // Over two transactions this gives 0 for SQLite, 2 for ODBC and 4 for native PostgreSQL.
    EXPECT_EQ(after.roundTrips - before.roundTrips, 2 * perTransaction);
}

TEST_P(QueryOnEngine, RepeatedStatementsArePreparedOncePerConnection)
{
    auto q = disSum(db.get());
    QStringList seen;
    // The observer records the SQL text of each statement as it runs.
    db->setStatementObserver([&seen](const QString& sql, const QVariantMap&) { seen << sql; });
    const StatementCounts before = db->counts();
    // The same statement text runs three times with different parameters: three executions, one
    // preparation, none released.
    for (int admission : {1, 2, 3})
        q->retarget(QStringLiteral("WHERE HOSPRECID = :ID"), {{QStringLiteral("ID"), admission}});
    const StatementCounts after = db->counts();
    EXPECT_EQ(after.executed - before.executed, 3);
    EXPECT_EQ(after.prepared - before.prepared, 1);
    EXPECT_EQ(after.released - before.released, 0);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_TRUE(seen.first().contains(QStringLiteral("HIS_PHICDISCHARGESUMMARY")));
    // Every run after the first is one round trip to a server, none to an SQLite file.
    const int perRun = GetParam().engine == Engine::Sqlite ? 0 : 1;
    const int firstRun = GetParam().engine == Engine::Postgres && !GetParam().odbc ? 2 : perRun;
    // Native PostgreSQL gives 2 + 2 = 4, ODBC gives 1 + 2 = 3 and SQLite gives 0.
    EXPECT_EQ(after.roundTrips - before.roundTrips, firstRun + 2 * perRun);

    // A kept statement still sees new rows, and a failing one reports the server's error.
    db->exec(QStringLiteral("INSERT INTO HIS_PHICDISCHARGESUMMARY (HOSPRECID) VALUES (3)"));
    q->retarget(QStringLiteral("WHERE HOSPRECID = :ID"), {{QStringLiteral("ID"), 3}});
    EXPECT_EQ(q->recordCount(), 1);
    // The unknown column makes the server fail and the throw carries its error; the next run of
    // the good statement still works.
    EXPECT_THROW(q->retarget(QStringLiteral("WHERE NO_SUCH_COLUMN = :ID"), {{QStringLiteral("ID"), 3}}), DbError);
    q->retarget(QStringLiteral("WHERE HOSPRECID = :ID"), {{QStringLiteral("ID"), 3}});
    EXPECT_EQ(q->recordCount(), 1);
}
