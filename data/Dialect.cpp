/*
 * Turns an engine name into an Engine value and back, and builds the SQL text and bound values
 * that differ between SQL Server, SQLite and PostgreSQL. Each Dialect method switches on the
 * engine given at construction, and binding and driver choice also look at the ODBC flag. A row
 * read before a write is a two-step order: run writeLock first when it returns text, then
 * selectRowForUpdate, both inside the same transaction.
 */
#include "Dialect.h"

#include <QDateTime>
#include <QRegularExpression>

namespace qor {

Engine engineFromName(const QString& name, bool* ok)
{
    // Matching ignores case and surrounding blanks, so " SQLite " gives Engine::Sqlite.
    const QString n = name.trimmed().toLower();
    if (ok)
        *ok = true;
    // An empty name counts as SQL Server, so a missing setting picks that engine with ok still
    // true.
    if (n.isEmpty() || n == QLatin1String("mssql") || n == QLatin1String("sqlserver"))
        return Engine::MsSql;
    if (n == QLatin1String("sqlite"))
        return Engine::Sqlite;
    if (n == QLatin1String("postgres") || n == QLatin1String("postgresql"))
        return Engine::Postgres;
    // An unknown name also returns MsSql; only ok tells the caller the name was not recognised.
    if (ok)
        *ok = false;
    return Engine::MsSql;
}

QString engineName(Engine e)
{
    switch (e) {
    case Engine::MsSql: return QStringLiteral("mssql");
    case Engine::Sqlite: return QStringLiteral("sqlite");
    case Engine::Postgres: return QStringLiteral("postgres");
    }
    // Reached only for a value outside the three enumerators, which then gets an empty name.
    return {};
}

QString Dialect::translate(const QString& sql) const
{
    // Built once and shared by every call; the word boundaries leave a name such as
    // MY_CURRENT_TIMESTAMP_COL untouched, and the match ignores case.
    static const QRegularExpression clock(QStringLiteral("\\bCURRENT_TIMESTAMP\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    switch (engine_) {
    case Engine::MsSql:
        return sql;
    case Engine::Sqlite: {
        QString out = sql;
        // %f gives seconds with milliseconds, and 'localtime' makes the result local wall-clock
        // time, like the other engines.
        return out.replace(clock, QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')"));
    }
    case Engine::Postgres: {
        QString out = sql;
        // LOCALTIMESTAMP has no zone, so the value matches the local wall-clock times stored
        // elsewhere.
        return out.replace(clock, QStringLiteral("LOCALTIMESTAMP"));
    }
    }
    return sql;
}

QString Dialect::insertReturningKey(const QString& table, const QStringList& columns,
                                    const QString& key) const
{
    // Placeholders are :p0, :p1 and so on, in column order; callers must bind their values under
    // those names.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral(":p%1").arg(i);
    const QString cols = columns.join(QStringLiteral(", "));
    const QString vals = marks.join(QStringLiteral(", "));
    if (engine_ == Engine::MsSql) {
        // With no columns, DEFAULT VALUES replaces the empty lists: table T with key ID gives
        // "INSERT INTO T OUTPUT INSERTED.ID DEFAULT VALUES".
        if (columns.isEmpty())
            return QStringLiteral("INSERT INTO %1 OUTPUT INSERTED.%2 DEFAULT VALUES").arg(table, key);
        // SQL Server puts OUTPUT between the column list and VALUES; the other engines append
        // RETURNING at the end.
        return QStringLiteral("INSERT INTO %1 (%2) OUTPUT INSERTED.%3 VALUES (%4)")
            .arg(table, cols, key, vals);
    }
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, key);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4").arg(table, cols, vals, key);
}

QString Dialect::selectRowForUpdate(const QString& table, const QStringList& columns, const QString& key) const
{
    const QString cols = columns.join(QStringLiteral(", "));
    // UPDLOCK and ROWLOCK keep other writers off the row until the transaction ends; PostgreSQL
    // gets the same with FOR UPDATE.
    if (engine_ == Engine::MsSql)
        return QStringLiteral("SELECT %1 FROM %2 WITH (UPDLOCK, ROWLOCK) WHERE %3 = :k").arg(cols, table, key);
    if (engine_ == Engine::Postgres)
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k FOR UPDATE").arg(cols, table, key);
    // SQLite has no row lock, so its select is plain and relies on writeLock having run first.
    // Every form binds the key as :k.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(cols, table, key);
}

QString Dialect::writeLock(const QString& table, const QString& key) const
{
    // A write that changes nothing still makes SQLite take the writer's lock for the transaction.
    if (engine_ == Engine::Sqlite)
        return QStringLiteral("UPDATE %1 SET %2 = %2 WHERE 0 = 1").arg(table, key);
    // An empty string tells callers there is no lock statement to run.
    return {};
}

QVariant Dialect::bindValue(const QVariant& v) const
{
    // Nulls and invalid values pass through as they are, keeping any type they carry.
    if (v.isNull() || !v.isValid())
        return v;
    const int type = v.metaType().id();
    // SQLite always gets text; PostgreSQL gets text only through QPSQL, and typed values through
    // ODBC.
    const bool asText = engine_ == Engine::Sqlite || (engine_ == Engine::Postgres && !odbc_);
    if (type == QMetaType::QDateTime) {
        QDateTime dt = v.toDateTime();
        if (engine_ == Engine::MsSql) // datetime keeps ~3 ms; ODBC rejects finer fractions
            dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
        // The typed value is rebuilt from its date and time alone, dropping any zone.
        if (!asText)
            return QDateTime(dt.date(), dt.time());
        // Milliseconds are written only when nonzero: 10:05:00.000 gives "… 10:05:00", while
        // 10:05:00.250 gives "… 10:05:00.250".
        const QString fmt = dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                             : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        return dt.toString(fmt);
    }
    // SQLite gets a date as midnight in its timestamp text form; PostgreSQL gets plain
    // "yyyy-MM-dd".
    if (type == QMetaType::QDate && asText)
        return engine_ == Engine::Sqlite ? v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"))
                                         : v.toDate().toString(Qt::ISODate);
    if (type == QMetaType::QTime && asText)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v;
}

QString Dialect::likeOperand(const QString& column, bool numeric) const
{
    // Numeric PostgreSQL columns are cast to text so LIKE can apply; every other case uses the
    // column as it is.
    if (numeric && engine_ == Engine::Postgres)
        return QStringLiteral("CAST(%1 AS VARCHAR)").arg(column);
    return column;
}

QString Dialect::qtDriver() const
{
    // ODBC takes precedence over the engine, so PostgreSQL or SQLite reached through ODBC also
    // uses QODBC.
    if (engine_ == Engine::MsSql || odbc_)
        return QStringLiteral("QODBC");
    return engine_ == Engine::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

} // namespace qor
