/*
 * Helpers over Database for arranging rows and checking them. exec, scalar, tryExec and insert go
 * through Database::exec with bound parameters. execDirect skips preparation by working on the raw
 * handle. insert builds its statement from the schema catalogue and the connection's dialect.
 */
#include "TestSql.h"

#include "DbError.h"
#include "Schema.h"
#include "Transaction.h"

#include <QSqlError>
#include <QStringList>

namespace qor::test {

QSqlQuery exec(const Database& db, const QString& sql, const QVariantMap& params)
{
    return db.exec(sql, params);
}

QVariant scalar(const Database& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery q = db.exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

void execDirect(const Database& db, const QString& sql)
{
    QSqlQuery q(db.handle());
    // QSqlQuery::exec with text runs the statement without preparing it; a failure becomes DbError
    // carrying the driver's message.
    if (!q.exec(sql))
        throw DbError(q.lastError().text());
}

bool tryExec(const Database& db, const QString& sql, const QVariantMap& params, QString* error)
{
    // Only DbError is caught; any other exception still leaves the function.
    try {
        db.exec(sql, params);
        return true;
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

qlonglong insert(const Database& db, const QString& table, const QVariantMap& values)
{
    bool identity = false;
    // The table counts as having an identity key if any one of its columns is an identity.
    for (const schema::Column& c : schema::table(table).columns)
        identity = identity || c.identity;
    QStringList columns, marks;
    QVariantMap params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Placeholders are named p0, p1 and so on by position, so column names never have to be
        // valid placeholder names. Example: {"ID":5,"NAME":"x"} gives INSERT INTO T (ID, NAME)
        // VALUES (:p0, :p1), in the map's alphabetical key order.
        const QString name = QStringLiteral("p%1").arg(columns.size());
        marks << QLatin1Char(':') + name;
        params.insert(name, it.value());
        columns << it.key();
    }
    // With no identity column, or with an explicit ID, a plain INSERT runs and the given ID comes
    // back; a missing ID converts to 0.
    if (!identity || values.contains(QStringLiteral("ID"))) {
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params);
        return values.value(QStringLiteral("ID")).toLongLong();
    }
    QSqlQuery q = db.exec(db.dialect().insertReturningKey(table, columns, QStringLiteral("ID")), params);
    // The dialect's statement may return the key as a row; without one, the driver's lastInsertId
    // is used.
    return q.next() ? q.value(0).toLongLong() : q.lastInsertId().toLongLong();
}

void applyInTransaction(Query& query)
{
    Transaction transaction(*query.database());
    // commit runs only when applyUpdates returns normally.
    query.applyUpdates();
    transaction.commit();
}

} // namespace qor::test
