/*
 * Gives each test its own empty database and a connection under a unique name, then tears both
 * down. For SQLite, the constructor opens a file inside a fresh temporary directory. For
 * PostgreSQL, it appends a per-process, per-instance dbname to the server string read from the
 * environment, drops any leftover database of that name, and opens it. The destructor closes the
 * connection, releases the handle and removes the named connection, then drops the PostgreSQL
 * database. scalar and tryExec prepare, bind named parameters and run a statement on that
 * connection.
 */
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Only ever incremented, so each instance within one process gets a distinct suffix for its
// connection and database names.
int counter = 0;
}

const char* engineLabel(qor::Engine engine)
{
    switch (engine) {
    case qor::Engine::Sqlite: return "Sqlite";
    case qor::Engine::Postgres: return "Postgres";
    case qor::Engine::MsSql: return "MsSql";
    }
    // Reached for any value the switch does not list.
    return "?";
}

QString TestDatabase::postgresServer()
{
    return qEnvironmentVariable("QOR_TEST_PG");
}

bool TestDatabase::available(qor::Engine engine)
{
    // SQLite needs no server. PostgreSQL needs a non-empty server string, and any other engine
    // reports false.
    return engine == qor::Engine::Sqlite || (engine == qor::Engine::Postgres && !postgresServer().isEmpty());
}

TestDatabase::TestDatabase(qor::Engine engine) : engine_(engine)
{
    ++counter;
    connection_ = QStringLiteral("hisdb-test-%1").arg(counter);
    if (engine == qor::Engine::Sqlite) {
        dir_ = std::make_unique<QTemporaryDir>();
        db_ = qor::hisdb::openSqlite(sqliteFile(), connection_);
    } else {
        // With counter 3 in process 1200 the name is qor_hisdb_test_1200_3, so test processes
        // running side by side do not share a database.
        const QString name = QStringLiteral("qor_hisdb_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter);
        conninfo_ = postgresServer() + QStringLiteral(" dbname=") + name; // a later key wins
        qor::hisdb::dropPostgresDatabase(conninfo_); // left over from an aborted run
        db_ = qor::hisdb::openPostgres(conninfo_, connection_, true);
    }
}

TestDatabase::~TestDatabase()
{
    db_.close();
    // The handle is reset before removeDatabase, because Qt warns and keeps the connection while a
    // QSqlDatabase still refers to it.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    if (engine_ == qor::Engine::Postgres)
        qor::hisdb::dropPostgresDatabase(conninfo_);
}

QString TestDatabase::sqliteFile() const
{
    // Empty for PostgreSQL, where no temporary directory is made.
    return dir_ ? dir_->filePath(QStringLiteral("his.db")) : QString();
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantMap& params)
{
    QSqlQuery q(db_);
    q.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    // A statement that runs but yields no row also returns an invalid QVariant, just without a
    // recorded test failure.
    return q.next() ? q.value(0) : QVariant();
}

bool TestDatabase::tryExec(const QString& sql, const QVariantMap& params, QString* error)
{
    QSqlQuery q(db_);
    bool ok = q.prepare(sql);
    if (ok) {
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bindValue(it.key(), it.value());
        ok = q.exec();
    }
    // A failed prepare skips binding and execution, and either failure leaves its text in
    // lastError.
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}
