/*
 * Runs SQL on one Qt database connection and turns each driver failure into a DbError that carries
 * the statement. exec and scalar send statements. begin, commit and rollback record which
 * connection names have a transaction open in a process-wide set, so an inTransaction nested
 * inside another joins the outer transaction instead of starting its own.
 */
#include "SqlRunner.h"

#include "DbError.h"

#include <QSet>
#include <QSqlError>

namespace qor::hisdb {

namespace {
// The message is the driver's text followed by at most the first 300 characters of the statement,
// so a long generated INSERT does not flood the error output.
[[noreturn]] void fail(const QSqlError& e, const QString& sql)
{
    QString message = e.text().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Statement failed");
    throw DbError(message + QStringLiteral("\n") + sql.left(300));
}
} // namespace

QSqlQuery SqlRunner::exec(const QString& sql, const Params& params) const
{
    QSqlQuery q(db_);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            fail(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    for (const auto& [name, value] : params)
        q.bindValue(name, value);
    if (!q.exec())
        fail(q.lastError(), sql);
    return q;
}

QVariant SqlRunner::scalar(const QString& sql, const Params& params) const
{
    QSqlQuery q = exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

namespace {
// Connections with a transaction open, by name.
QSet<QString>& openTransactions()
{
    static QSet<QString> names;
    return names;
}
} // namespace

bool SqlRunner::begin() const
{
    // A name already in the set means an outer inTransaction owns the transaction, so this call
    // returns false and the caller neither commits nor rolls back.
    if (openTransactions().contains(db_.connectionName()))
        return false;
    if (!QSqlDatabase(db_).transaction())
        fail(db_.lastError(), QStringLiteral("BEGIN"));
    openTransactions().insert(db_.connectionName());
    return true;
}
void SqlRunner::commit() const
{
    openTransactions().remove(db_.connectionName());
    if (!QSqlDatabase(db_).commit())
        fail(db_.lastError(), QStringLiteral("COMMIT"));
}
void SqlRunner::rollback() const
{
    openTransactions().remove(db_.connectionName());
    QSqlDatabase(db_).rollback();
}

} // namespace qor::hisdb
