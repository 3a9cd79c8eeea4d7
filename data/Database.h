#pragma once
#include "Dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace qor {

// Where and how to connect. The engine picks the dialect; an ODBC driver name sends the
// connection through QODBC (always for SQL Server, optionally for PostgreSQL).
struct ConnectionSettings {
    Engine engine = Engine::MsSql;
    QString server;     // host, "host,port" (SQL Server) or "host:port" (PostgreSQL)
    QString database;   // database name; for SQLite the file path
    QString user;
    QString password;
    QString odbcDriver; // e.g. "ODBC Driver 18 for SQL Server", "FreeTDS", "PostgreSQL Unicode"
    QString applicationName = QStringLiteral("QOR");
    QString workstation;
};

// One named connection plus its dialect. The data module and the report container each
// own one, both to the same database.
class Database {
public:
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open(const ConnectionSettings& settings); // throws DbError with the driver's message
    void close();
    bool isOpen() const;

    const QString& connectionName() const { return name_; }
    QSqlDatabase handle() const;
    const Dialect& dialect() const { return dialect_; }
    Engine engine() const { return dialect_.engine(); }

    // Prepares, binds every value of params by name (":NAME" in the text) and executes.
    QSqlQuery exec(const QString& sql, const QVariantMap& params = {}) const;

    // The server's clock in its local time.
    QDateTime serverNow() const;

    // Whether a qor::Transaction is open on this connection.
    bool inTransaction() const { return transactionDepth_ > 0; }
    // Runs if the open transaction rolls back, latest first; forgotten when it commits.
    // What a write did in memory (rows marked as stored) is undone this way.
    void onRollback(std::function<void()> undo);

private:
    friend class Transaction;
    void rolledBack();
    void committed() { rollbackActions_.clear(); }

    QString name_;
    Dialect dialect_;
    int transactionDepth_ = 0;
    bool transactionDoomed_ = false;
    std::vector<std::function<void()>> rollbackActions_;
};

// The ODBC connection string for settings that go through QODBC.
QString odbcConnectionString(const ConnectionSettings& s);

} // namespace qor
