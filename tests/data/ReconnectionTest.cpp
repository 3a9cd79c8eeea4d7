// A connection the server dropped (a restart) is made again by the next statement, once; a
// transaction never goes on half on the old connection and half on the new one.
#include "DbError.h"
#include "QueryWorker.h"
#include "TestDb.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

class Reconnection : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override
    {
        // SQLite is skipped because it has no server connection to drop; GTEST_SKIP leaves testDb
        // and db null, and TearDown has to tolerate that.
        if (GetParam().engine == Engine::Sqlite)
            GTEST_SKIP() << "an embedded file has no server to lose";
        testDb = std::make_unique<TestDb>(GetParam(), true);
        db = testDb->connect(QStringLiteral("reconnection-test"));
    }
    void TearDown() override
    {
        // testDb is null when SetUp skipped. Accepting connections again here means a test that
        // ends while refusing them cannot leave the server refusing for the next test.
        if (testDb)
            testDb->refuseConnections(false);
        // db is released before testDb, the reverse of the order SetUp made them in.
        db.reset();
        testDb.reset();
    }

    // The tests use this as an ordinary statement on db; when it cannot run, the DbError it throws
    // is what the tests catch.
    int admissions() const { return scalar(*db, QStringLiteral("SELECT COUNT(*) FROM HIS_HOSPITALRECORD")).toInt(); }
    int frequencies(const QString& name) const
    {
        return scalar(*db, QStringLiteral("SELECT COUNT(*) FROM INV_FREQUENCY WHERE NAME = :N"), {{QStringLiteral("N"), name}})
            .toInt();
    }
    void addFrequency(const QString& name) const
    {
        exec(*db, QStringLiteral("INSERT INTO INV_FREQUENCY (NAME, CANCELLED) VALUES (:N, 'N')"), {{QStringLiteral("N"), name}});
    }

    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Database> db;
};

// endConnections reports how many connections it ended, and db's is one of them. The first
// statement after the drop reconnects and returns the same count. The second one runs on that new
// connection, so the counter stays at 1 rather than growing with each statement.
TEST_P(Reconnection, TheNextStatementAfterADropReconnectsOnceAndRuns)
{
    const int before = admissions();
    ASSERT_GE(testDb->endConnections(), 1);
    EXPECT_EQ(admissions(), before);
    EXPECT_EQ(db->reconnections(), 1);
    EXPECT_EQ(admissions(), before);
    EXPECT_EQ(db->reconnections(), 1);
}

TEST_P(Reconnection, AStatementKeptPreparedIsPreparedAgainOnTheNewConnection)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE ID > :ID");
    int count = -1;
    // A missing row yields -1, so a read that delivered nothing cannot match the earlier count.
    const auto read = [&](QSqlQuery& q) { count = q.next() ? q.value(0).toInt() : -1; };
    db->run(sql, {{QStringLiteral("ID"), 0}}, read);
    const int before = count;
    testDb->endConnections();
    // Resetting to -1 shows that the equality below comes from the run after the drop and not from
    // the first run.
    count = -1;
    db->run(sql, {{QStringLiteral("ID"), 0}}, read);
    EXPECT_EQ(count, before);
    EXPECT_EQ(db->reconnections(), 1);
}

// The drop happens before the transaction begins, so the begin and both inserts go to the new
// connection and commit together, with a single reconnection.
TEST_P(Reconnection, ATransactionBegunAfterADropWritesOnTheNewConnection)
{
    testDb->endConnections();
    {
        Transaction t(*db);
        addFrequency(QStringLiteral("Q6 AFTER RESTART"));
        addFrequency(QStringLiteral("Q8 AFTER RESTART"));
        t.commit();
    }
    EXPECT_EQ(frequencies(QStringLiteral("Q6 AFTER RESTART")), 1);
    EXPECT_EQ(frequencies(QStringLiteral("Q8 AFTER RESTART")), 1);
    EXPECT_EQ(db->reconnections(), 1);
}

TEST_P(Reconnection, ADropInTheMiddleOfATransactionSavesNothingAndSaysSo)
{
    {
        Transaction t(*db);
        addFrequency(QStringLiteral("HALF A SAVE"));
        // The first insert was made on the connection that is now gone. The second must throw
        // instead of reconnecting and carrying on, because that would commit only the other half.
        testDb->endConnections();
        try {
            addFrequency(QStringLiteral("THE OTHER HALF"));
            t.commit();
            FAIL() << "a write on a dropped transaction succeeded";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("The connection to the database was lost")))
                << e.message().toStdString();
        }
    }
    // The next action finds the connection made again, and nothing of the half-done save.
    EXPECT_EQ(frequencies(QStringLiteral("HALF A SAVE")), 0);
    // Neither row exists: the first was lost with the old connection, and the second was never
    // written.
    EXPECT_EQ(frequencies(QStringLiteral("THE OTHER HALF")), 0);
    // The failed transaction and the checks that follow together cause exactly one reconnection.
    EXPECT_EQ(db->reconnections(), 1);
}

TEST_P(Reconnection, WhileTheServerStaysAwayEachActionTriesOnceAndSaysSo)
{
    // Refusal is switched on before the drop, so the reconnection attempt the next statement makes
    // fails.
    testDb->refuseConnections(true);
    testDb->endConnections();
    // Two rounds show that each action tries again on its own, and each fails with the "could not
    // be made again" message, rather than giving up for good after the first failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            admissions();
            FAIL() << "a statement ran without a server";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String("The connection to the database was lost. It could not be made again:")))
                << e.message().toStdString();
        }
    }
    // Failed attempts are not counted; only a reconnection that succeeds adds to the counter.
    EXPECT_EQ(db->reconnections(), 0);
    testDb->refuseConnections(false);
    // Once connections are accepted again, the next statement reconnects and runs. This expects
    // the table to have at least one row.
    EXPECT_GT(admissions(), 0);
    EXPECT_EQ(db->reconnections(), 1);
}

// A statement that fails because it is wrong must not be taken for a lost connection. Its message
// does not mention the connection, and no reconnection is counted, whether or not it runs inside a
// transaction.
TEST_P(Reconnection, AStatementThatIsWrongIsNotRepeated)
{
    try {
        scalar(*db, QStringLiteral("SELECT NOSUCHCOLUMN FROM HIS_HOSPITALRECORD"));
        FAIL() << "a wrong statement ran";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().contains(QLatin1String("connection"))) << e.message().toStdString();
    }
    {
        Transaction t(*db);
        EXPECT_THROW(scalar(*db, QStringLiteral("SELECT NOSUCHCOLUMN FROM HIS_HOSPITALRECORD")), DbError);
    }
    EXPECT_EQ(db->reconnections(), 0);
}

TEST_P(Reconnection, TheListSearchConnectionReconnectsToo)
{
    // The worker runs each job against its own Database built from the settings it is given, apart
    // from db. The test sees that connection only through what the job hands back.
    QueryWorker worker(QStringLiteral("reconnection-worker"));
    int count = -1, reconnections = -1;
    QString failure;
    // The job reads on the worker's connection and returns a Delivery. That closure captures n and
    // again by value but writes into the test's locals by reference, so count and reconnections
    // only change once it is delivered.
    const auto job = [&](Database& workerDb) -> QueryWorker::Delivery {
        const int n = scalar(workerDb, QStringLiteral("SELECT COUNT(*) FROM HIS_HOSPITALRECORD")).toInt();
        const int again = workerDb.reconnections();
        return [&count, &reconnections, n, again] {
            count = n;
            reconnections = again;
        };
    };
    const auto failed = [&](const QString& message) { failure = message; };
    worker.submit(testDb->settings(), job, failed);
    // waitForIdle must return true before the locals are read; otherwise they may still hold the
    // values from before the job.
    ASSERT_TRUE(worker.waitForIdle());
    const int before = count;
    testDb->endConnections();
    count = -1;
    worker.submit(testDb->settings(), job, failed);
    ASSERT_TRUE(worker.waitForIdle());
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(count, before);
    EXPECT_EQ(reconnections, 1);

    // With the server away, the search fails saying so, and works again once it is back.
    testDb->refuseConnections(true);
    testDb->endConnections();
    worker.submit(testDb->settings(), job, failed);
    ASSERT_TRUE(worker.waitForIdle());
    EXPECT_TRUE(failure.startsWith(QLatin1String("The connection to the database was lost."))) << failure.toStdString();
    testDb->refuseConnections(false);
    // failure is cleared so that the empty-string check below shows the last job did not fail,
    // rather than the earlier message remaining.
    failure.clear();
    worker.submit(testDb->settings(), job, failed);
    ASSERT_TRUE(worker.waitForIdle());
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(count, before);
}

// Each engine from availableEngines() becomes one instance of the suite, named by engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, Reconnection, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
