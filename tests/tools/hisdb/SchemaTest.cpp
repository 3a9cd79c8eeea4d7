#include "DbError.h"
#include "HisDb.h"
#include "Schema.h"
#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

class SchemaOnEngine : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override
    {
        testDb = std::make_unique<TestDb>(GetParam(), TestDb::Contents::Empty);
        db = testDb->connect(QStringLiteral("hisdb-schema-test"));
        handle = db->handle();
        hisdb::createSchema(handle, engine());
    }
    Engine engine() const { return GetParam().engine; }
    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Database> db;
    QSqlDatabase handle;
};

TEST_P(SchemaOnEngine, EveryCatalogueColumnExistsAndNoOther)
{
    for (const schema::Table& table : schema::tables()) {
        QStringList names;
        for (const schema::Column& c : table.columns)
            names << c.name;
        QSqlQuery q(handle);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(names.join(','), table.name)))
            << table.name.toStdString() << ": " << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table.name)));
        EXPECT_EQ(q.record().count(), names.size()) << table.name.toStdString();
    }
}

TEST_P(SchemaOnEngine, ValueLongerThanItsColumnIsRefused)
{
    struct Case { const char* table; const char* column; int size; };
    const Case cases[] = {{"USERADMIN", "LOGINNAME", 10}, {"USERADMIN", "LOGINPASSWORD", 10},
                          {"HIS_PHICCF4", "PAIN_SITE", 100}, {"HIS_HOSPITALRECORD", "CF4POSTED", 1},
                          {"HIS_PHICDRUGS", "DOSSAGE", 30}};
    for (const Case& c : cases) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (:v)").arg(QLatin1String(c.table), QLatin1String(c.column));
        QString error;
        EXPECT_TRUE(tryExec(*db, sql, {{"v", QString(c.size, 'X')}}, &error)) << c.column << ": " << error.toStdString();
        EXPECT_FALSE(tryExec(*db, sql, {{"v", QString(c.size + 1, 'X')}}, &error)) << c.table << "." << c.column;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_P(SchemaOnEngine, TextComparesWithoutCaseButPasswordsExactly)
{
    exec(*db, QStringLiteral("INSERT INTO USERADMIN (LOGINNAME, LOGINPASSWORD, NAME, CANCELLED) "
                             "VALUES ('ADMIN', 'Secret1', 'Dela Cruz, Juan', 'N')"));
    struct Case { const char* condition; const char* value; int rows; };
    const Case cases[] = {
        {"LOGINNAME = :v", "admin", 1},          {"LOGINNAME <> :v", "Admin", 0},
        {"NAME LIKE :v", "%DELA CRUZ%", 1},      {"UPPER(NAME) LIKE :v", "%JUAN", 1},
        {"LOGINPASSWORD = :v", "Secret1", 1},    {"LOGINPASSWORD = :v", "secret1", 0},
        {"CANCELLED = :v", "n", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM USERADMIN WHERE %1").arg(QLatin1String(c.condition)),
                         {{"v", QLatin1String(c.value)}}).toInt(), c.rows)
            << c.condition << " with " << c.value;
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT NAME FROM USERADMIN ORDER BY NAME")).toString(),
              QStringLiteral("Dela Cruz, Juan"));
}

TEST_P(SchemaOnEngine, IdentityKeysStartAtOneAndCountUp)
{
    for (int expected = 1; expected <= 2; ++expected) {
        exec(*db, QStringLiteral("INSERT INTO HIS_PHICCF4 (HOSPITALRECORDID) VALUES (:id)"), {{"id", 77}});
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT MAX(ID) FROM HIS_PHICCF4")).toLongLong(), expected);
    }
}

TEST_P(SchemaOnEngine, CreatingTwiceFailsWithTheDriversMessage)
{
    try {
        hisdb::createSchema(handle, engine());
        FAIL() << "the second schema was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("exist"), Qt::CaseInsensitive)) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaOnEngine, ::testing::ValuesIn(nativeEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

// The production driver path: parameters bound through ODBC reach PostgreSQL as varchar.
TEST(SchemaThroughOdbc, EqualityIgnoresCaseForBoundParameters)
{
    EngineCase odbc;
    for (const EngineCase& c : availableEngines())
        if (c.odbc)
            odbc = c;
    if (!odbc.odbc)
        GTEST_SKIP() << "QOR_TEST_PG is not set";
    TestDb testDb(odbc, TestDb::Contents::Schema);
    const auto db = testDb.connect(QStringLiteral("hisdb-odbc"));
    exec(*db, QStringLiteral("INSERT INTO USERADMIN (LOGINNAME, LOGINPASSWORD) VALUES ('ADMIN', 'Secret1')"));
    struct Case { const char* condition; const char* value; int rows; };
    const Case cases[] = {{"LOGINNAME = ?", "admin", 1}, {"LOGINNAME <> ?", "admin", 0},
                          {"? = LOGINNAME", "aDmIn", 1}, {"LOGINNAME LIKE ?", "%dm%", 1},
                          {"LOGINPASSWORD = ?", "secret1", 0}};
    for (const Case& c : cases) {
        QSqlQuery q(db->handle());
        ASSERT_TRUE(q.prepare(QStringLiteral("SELECT COUNT(*) FROM USERADMIN WHERE %1").arg(QLatin1String(c.condition))));
        q.addBindValue(QString::fromLatin1(c.value));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), c.rows) << c.condition << " with " << c.value;
    }
}
