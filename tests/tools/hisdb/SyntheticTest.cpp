#include "DbError.h"
#include "HisDb.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {
const QDate kToday(2024, 3, 31);
}

class SyntheticOnEngine : public ::testing::TestWithParam<std::tuple<EngineCase, bool>> {
protected:
    void SetUp() override
    {
        engine = std::get<0>(GetParam()).engine;
        withDemo = std::get<1>(GetParam());
        testDb = std::make_unique<TestDb>(std::get<0>(GetParam()), TestDb::Contents::Empty);
        db = testDb->connect(QStringLiteral("hisdb-synthetic-test"));
        handle = db->handle();
        hisdb::createSchema(handle, engine);
        if (withDemo)
            hisdb::seedDemo(handle, engine, kToday);
        hisdb::addSynthetic(handle, engine, 300, kToday);
    }
    int count(const QString& sql) { return scalar(*db, sql).toInt(); }
    // Rows of the synthetic admissions only: ids above the demo hospital's, bound by value.
    int countSynthetic(const QString& sql) { return scalar(*db, sql, {{"FIRST", withDemo ? 1040 : 0}}).toInt(); }
    Engine engine = Engine::Sqlite;
    bool withDemo = false;
    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Database> db;
    QSqlDatabase handle;
};

TEST_P(SyntheticOnEngine, AddsTheAdmissionsWithTheirDocumentsInProportion)
{
    const int before = withDemo ? 40 : 0;
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD"), before + 300);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_COMPANYLIST"), 1);
    EXPECT_EQ(count("SELECT MIN(ID) FROM HIS_HOSPITALRECORD WHERE LASTNAME IS NOT NULL AND CASENO LIKE 'S%'"),
              withDemo ? 1041 : 1);
    EXPECT_EQ(countSynthetic("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID > :FIRST"), 200);
    EXPECT_EQ(countSynthetic("SELECT COUNT(*) FROM HIS_SALES WHERE REFID > :FIRST"), 300);
    EXPECT_EQ(countSynthetic("SELECT COUNT(*) FROM HIS_SALESDETAIL SD JOIN HIS_SALES S ON S.ID = SD.HEADERID WHERE S.REFID > :FIRST"), 900);
    EXPECT_EQ(countSynthetic("SELECT COUNT(*) FROM HIS_SALESRETURN WHERE REFID > :FIRST"), 30);
    EXPECT_EQ(countSynthetic("SELECT COUNT(*) FROM HIS_DOCTORSORDER WHERE HOSPITALRECNO > :FIRST"), 600);
    // ten years up to today, newest admission with the highest id
    EXPECT_EQ(countSynthetic("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE ID > :FIRST AND DATETIMEADMITTED < '2014-03-31 00:00:00'"), 0);
    EXPECT_GT(countSynthetic("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE ID > :FIRST AND DATETIMEADMITTED < '2014-06-30 00:00:00'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE DATETIMEADMITTED > '2024-03-31 23:59:59' OR DATETIMEDISCHARGED > '2024-03-31 23:59:59'"), 0);
    EXPECT_EQ(countSynthetic("SELECT COUNT(*) FROM HIS_HOSPITALRECORD A JOIN HIS_HOSPITALRECORD B ON B.ID = A.ID + 1 "
                    "WHERE A.ID > :FIRST AND B.DATETIMEADMITTED < A.DATETIMEADMITTED"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD H WHERE H.CF4POSTED = 'Y' AND NOT EXISTS "
                    "(SELECT 1 FROM HIS_PHICCF4 C WHERE C.HOSPITALRECORDID = H.ID AND C.CF4POSTED = 'Y')"), 0);
    // keys the server assigns next do not collide with the generated ones
    QString error;
    EXPECT_TRUE(tryExec(*db, "INSERT INTO HIS_SALES (REFID, CANCELLED) VALUES (1, 'N')", {}, &error)) << error.toStdString();
    EXPECT_TRUE(tryExec(*db, "INSERT INTO HIS_SALESRETURN (REFID, CANCELLED) VALUES (1, 'N')", {}, &error)) << error.toStdString();
}

TEST_P(SyntheticOnEngine, RefusesAnEmptyVolume)
{
    EXPECT_THROW(hisdb::addSynthetic(handle, engine, 0, kToday), DbError);
}

// A run that fails halfway (here a trigger refuses the returns, written last) must leave the
// database as it was, on a file large enough that SQLite has to spill pages before the end.
TEST(Synthetic, FailedRunLeavesTheDatabaseAsItWas)
{
    const TestDb testDb(availableEngines().front(), TestDb::Contents::Empty); // SQLite, in a file
    const std::unique_ptr<Database> db = testDb.connect(QStringLiteral("hisdb-synthetic-failed-run"));
    QSqlDatabase handle = db->handle();
    hisdb::createSchema(handle, Engine::Sqlite);
    hisdb::seedDemo(handle, Engine::Sqlite, kToday);
    QString error;
    ASSERT_TRUE(tryExec(*db, "CREATE TRIGGER no_returns BEFORE INSERT ON HIS_SALESRETURN "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END", {}, &error)) << error.toStdString();
    EXPECT_THROW(hisdb::addSynthetic(handle, Engine::Sqlite, 4000, kToday), DbError);
    EXPECT_EQ(scalar(*db, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM HIS_HOSPITALRECORD").toInt(), 40);
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM HIS_SALES WHERE REFID > 1040").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, SyntheticOnEngine,
                         ::testing::Combine(::testing::ValuesIn(nativeEngines()), ::testing::Bool()),
                         [](const auto& info) {
                             return engineLabel(std::get<0>(info.param))
                                 + (std::get<1>(info.param) ? "AfterDemo" : "Alone");
                         });
