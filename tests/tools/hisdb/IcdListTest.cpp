// The full-size ICD-10 list for benchmarks: filled up to its size around the demo's real
// codes, every code once, and searchable by any part of its title on PostgreSQL by index.
#include "DbError.h"
#include "HisDb.h"
#include "TestDb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

class IcdListOnEngine : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override
    {
        engine = GetParam().engine;
        testDb = std::make_unique<TestDb>(GetParam(), TestDb::Contents::Empty);
        db = testDb->connect(QStringLiteral("hisdb-icd-list-test"));
        handle = db->handle();
        hisdb::createSchema(handle, engine);
        hisdb::seedDemo(handle, engine, QDate(2024, 3, 31));
    }
    int count(const QString& sql) { return scalar(*db, sql).toInt(); }
    Engine engine = Engine::Sqlite;
    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Database> db;
    QSqlDatabase handle;
};

TEST_P(IcdListOnEngine, FillsTheListToItsFullSizeAroundTheRealCodes)
{
    const int demo = count("SELECT COUNT(*) FROM HIS_ICDCODE");
    ASSERT_GT(demo, 100);
    EXPECT_EQ(hisdb::addIcdList(handle, engine), hisdb::kFullIcdList - demo);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_ICDCODE"), hisdb::kFullIcdList);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CODE) FROM HIS_ICDCODE"), hisdb::kFullIcdList);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT ID) FROM HIS_ICDCODE"), hisdb::kFullIcdList);
    // the demo's real titles stay as they were
    EXPECT_EQ(scalar(*db, "SELECT DESCRIPTION FROM HIS_ICDCODE WHERE CODE = 'J18.9'").toString().trimmed(),
              "PNEUMONIA, UNSPECIFIED");
    const int withdrawn = count("SELECT COUNT(*) FROM HIS_ICDCODE WHERE CANCELLED = 'Y'");
    EXPECT_GT(withdrawn, 100);
    EXPECT_LT(withdrawn, 200);
    EXPECT_GT(count("SELECT COUNT(*) FROM HIS_ICDCODE WHERE CANCELLED = 'N' AND UPPER(DESCRIPTION) LIKE '%FRACTURE%'"),
              100);
    // a second run finds the list full
    EXPECT_EQ(hisdb::addIcdList(handle, engine), 0);
    EXPECT_THROW(hisdb::addIcdList(handle, engine, 0), DbError);
}

TEST_P(IcdListOnEngine, TitlesAreFoundThroughAnIndexOnPostgres)
{
    if (engine != Engine::Postgres)
        GTEST_SKIP() << "a search inside the text has no index on SQLite";
    hisdb::addIcdList(handle, engine);
    QSqlQuery plan(handle);
    ASSERT_TRUE(plan.exec("EXPLAIN SELECT ID, CODE, DESCRIPTION FROM HIS_ICDCODE "
                          "WHERE UPPER(DESCRIPTION) LIKE '%PNEUMONIA%' AND CANCELLED = 'N'"));
    QString text;
    while (plan.next())
        text += plan.value(0).toString() + '\n';
    EXPECT_TRUE(text.contains("ix_his_icdcode_description_trgm")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, IcdListOnEngine, ::testing::ValuesIn(nativeEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
