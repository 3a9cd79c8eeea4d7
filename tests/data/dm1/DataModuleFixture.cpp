#include "DataModuleFixture.h"

#include "Schema.h"

#include <QSqlQuery>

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
    bool identity = false;
    for (const schema::Column& c : schema::table(table).columns)
        identity = identity || c.identity;
    QStringList columns;
    QVariantMap params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        params.insert(QStringLiteral("p%1").arg(columns.size()), it.value());
        columns << it.key();
    }
    if (!identity || values.contains(QStringLiteral("ID"))) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral(":p%1").arg(i);
        dm->db_1.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      params);
        return values.value(QStringLiteral("ID")).toLongLong();
    }
    QSqlQuery q = dm->db_1.exec(dm->db_1.dialect().insertReturningKey(table, columns, QStringLiteral("ID")), params);
    if (q.next())
        return q.value(0).toLongLong();
    return q.lastInsertId().toLongLong();
}

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace qor::test
