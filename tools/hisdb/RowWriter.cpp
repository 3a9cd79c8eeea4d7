/*
 * Inserts rows through prepared statements cached by table and column list. Each column is checked
 * against the schema, and dates and times are turned into ISO text before binding.
 * resyncIdentities moves PostgreSQL's identity sequences past keys that were written explicitly
 * and does nothing on other engines.
 */
#include "RowWriter.h"

#include "DbError.h"
#include "Schema.h"

#include <QDateTime>
#include <QSqlError>

namespace qor::hisdb {

// Converts QDateTime, QDate and QTime to fixed-format text; every other value is bound as it is.
QVariant isoValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v;
    }
}

RowWriter::RowWriter(QSqlDatabase db, Engine engine) : sql_(std::move(db)), engine_(engine) {}

void RowWriter::insert(const QString& tableName, const Values& values)
{
    // The key lists the columns in order, so the same columns given in another order prepare a
    // second statement.
    QString key = tableName;
    for (const auto& [column, value] : values)
        key += QLatin1Char(',') + column;
    auto it = prepared_.find(key);
    if (it == prepared_.end()) {
        const schema::Table& table = schema::table(tableName);
        QStringList columns, placeholders;
        for (const auto& [column, value] : values) {
            bool known = false;
            for (const schema::Column& c : table.columns)
                known = known || c.name == column;
            if (!known) // column names come from this program, never from input
                throw DbError(QStringLiteral("Unknown column %1.%2").arg(tableName, column));
            columns << column;
            placeholders << QLatin1Char(':') + column;
        }
        QSqlQuery q(sql_.db());
        const QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table.name, columns.join(QStringLiteral(", ")),
                                      placeholders.join(QStringLiteral(", ")));
        if (!q.prepare(text))
            throw DbError(q.lastError().text() + QLatin1Char('\n') + text);
        // Later rows with the same key rebind their values on this cached query instead of
        // preparing again.
        it = prepared_.insert(key, q);
    }
    QSqlQuery& q = it.value();
    for (const auto& [column, value] : values)
        q.bindValue(QLatin1Char(':') + column, isoValue(value));
    if (!q.exec())
        throw DbError(q.lastError().text() + QStringLiteral("\nINSERT INTO ") + tableName);
}

void RowWriter::resyncIdentities()
{
    if (engine_ != Engine::Postgres)
        return; // SQLite's AUTOINCREMENT already follows the highest key
    // setval with is_called false makes the next assigned key MAX + 1: a table whose highest key
    // is 42 next gets 43, and an empty one gets 1. Names are lowercased because PostgreSQL folds
    // unquoted identifiers to lower case.
    for (const schema::Table& t : schema::tables())
        for (const schema::Column& c : t.columns)
            if (c.identity)
                sql_.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(:table, :column), "
                                         "COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
                              .arg(c.name, t.name),
                          {{QStringLiteral(":table"), t.name.toLower()},
                           {QStringLiteral(":column"), c.name.toLower()}});
}

} // namespace qor::hisdb
