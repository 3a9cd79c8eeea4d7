// Reads off the user-interface thread: the worker's own connection, results delivered in the
// owner's thread, newer jobs superseding older ones, and errors reported once.
#include "DbError.h"
#include "Query.h"
#include "QueryWorker.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

class QueryWorkerOnEngine : public ::testing::TestWithParam<EngineCase> {
protected:
    // Each test gets a fresh TestDb. Workers reach it only through its settings(), from which they
    // open their own connection.
    void SetUp() override { testDb = std::make_unique<TestDb>(GetParam(), true); }

    // The number of admissions, counted on the worker's connection.
    QueryWorker::Job countAdmissions(int* into, QThread** ranOn = nullptr, QSemaphore* hold = nullptr)
    {
        // Runs on the worker thread. An optional semaphore holds it until the test releases it;
        // then it counts HIS_HOSPITALRECORD rows and records its thread.
        return [into, ranOn, hold](Database& db) -> QueryWorker::Delivery {
            if (hold)
                hold->acquire();
            QThread* thread = QThread::currentThread();
            const QVariant n = scalar(db, QStringLiteral("SELECT COUNT(*) FROM HIS_HOSPITALRECORD"));
            // Gives -1 when the query answers no valid value, the same as the callers' starting
            // value.
            const int count = n.isValid() ? n.toInt() : -1;
            // The result reaches the caller's variables only when this delivery runs, so a job
            // whose delivery is dropped leaves them at -1.
            return [into, count, ranOn, thread] {
                *into = count;
                if (ranOn)
                    *ranOn = thread;
            };
        };
    }

    std::unique_ptr<TestDb> testDb;
};

} // namespace

TEST_P(QueryWorkerOnEngine, RunsOnItsOwnThreadAndDeliversInTheOwners)
{
    QueryWorker worker(QStringLiteral("worker-test"));
    int count = -1;
    QThread* ranOn = nullptr;
    QThread* deliveredOn = nullptr;
    // Wraps the job's delivery so that it also notes which thread runs it.
    worker.submit(testDb->settings(),
                  [&](Database& db) -> QueryWorker::Delivery {
                      auto deliver = countAdmissions(&count, &ranOn)(db);
                      return [deliver, &deliveredOn] {
                          deliveredOn = QThread::currentThread();
                          deliver();
                      };
                  },
                  {});
    // The worker is busy right after submit, before the job has finished.
    EXPECT_TRUE(worker.isBusy());
    ASSERT_TRUE(worker.waitForIdle());
    EXPECT_GT(count, 0);
    EXPECT_NE(ranOn, QThread::currentThread());
    // The job ran on another thread, and its delivery on the test's own thread.
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

TEST_P(QueryWorkerOnEngine, ANewerJobSupersedesTheOneBefore)
{
    QueryWorker worker(QStringLiteral("worker-test"));
    QSemaphore hold;
    int first = -1, second = -1, third = -1;
    // The first job blocks on hold, which starts with no permits, so it is still running when the
    // next two arrive.
    worker.submit(testDb->settings(), countAdmissions(&first, nullptr, &hold), {});
    worker.submit(testDb->settings(), countAdmissions(&second), {}); // dropped before it starts
    worker.submit(testDb->settings(), countAdmissions(&third), {});
    hold.release(); // the first was running all along; it ends after the others came
    ASSERT_TRUE(worker.waitForIdle());
    // The first job ran, but a newer job superseded it and its result was never delivered. The
    // second never ran, and only the third delivered.
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
    EXPECT_GT(third, 0);
    EXPECT_FALSE(worker.isBusy());
}

TEST_P(QueryWorkerOnEngine, AFailingJobReportsItsErrorOnce)
{
    QueryWorker worker(QStringLiteral("worker-test"));
    QStringList errors;
    worker.submit(
        testDb->settings(),
        [](Database& db) -> QueryWorker::Delivery {
            // This fails on the server; the error callback must get exactly one nonempty message.
            db.exec(QStringLiteral("SELECT NO_SUCH_COLUMN FROM HIS_HOSPITALRECORD"));
            return [] {};
        },
        [&errors](const QString& message) { errors << message; });
    ASSERT_TRUE(worker.waitForIdle());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors.value(0).isEmpty());

    // The connection survives the error for the next job.
    int count = -1;
    // On the same worker the next job succeeds, and the error list stays at one.
    worker.submit(testDb->settings(), countAdmissions(&count), [&errors](const QString& m) { errors << m; });
    ASSERT_TRUE(worker.waitForIdle());
    EXPECT_GT(count, 0);
    EXPECT_EQ(errors.size(), 1);
}

TEST_P(QueryWorkerOnEngine, AnUnreachableDatabaseIsAnErrorNotAHang)
{
    QueryWorker worker(QStringLiteral("worker-test"));
    ConnectionSettings nowhere = testDb->settings();
    // Points at a database that cannot be opened: a file in a missing directory for SQLite, an
    // absent database name elsewhere.
    nowhere.database = GetParam().engine == Engine::Sqlite ? QStringLiteral("/nonexistent/dir/none.sqlite")
                                                           : QStringLiteral("qor_no_such_database");
    QStringList errors;
    worker.submit(nowhere, [](Database&) -> QueryWorker::Delivery { return [] {}; },
                  [&errors](const QString& m) { errors << m; });
    ASSERT_TRUE(worker.waitForIdle());
    // waitForIdle returns, and the failure is reported exactly once.
    EXPECT_EQ(errors.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryWorkerOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
