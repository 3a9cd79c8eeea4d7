/*
 * Each parameterized test gets a fresh database for its engine and a data module opened on it;
 * TearDown frees the module before that database.
 */
#include "DataModuleFixture.h"

namespace qor::test {

void DataModuleOnEngine::SetUp()
{
    testDb = std::make_unique<TestDb>(GetParam());
    dm = std::make_unique<Tdm_1>();
    dm->db_1.open(testDb->settings());
}

void DataModuleOnEngine::TearDown()
{
    dm.reset();
    testDb.reset();
}

qlonglong DataModuleOnEngine::insert(const QString& table, const QVariantMap& values)
{
    return test::insert(dm->db_1, table, values);
}

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace qor::test
