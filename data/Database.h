#pragma once
#include "Dialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <memory>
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

    bool operator==(const ConnectionSettings& o) const;
    bool operator!=(const ConnectionSettings& o) const { return !(*this == o); }
};

// What a connection has sent so far. A server that prepares statements (PostgreSQL through
// its own driver) takes one round trip for each prepare, execution and release.
struct StatementCounts {
    int prepared = 0;
    int executed = 0;
    int released = 0;
    int roundTrips = 0; // to a server; an embedded SQLite file makes none
    // Spent in statements: a dataset's read until its rows are in (calculated fields
    // included), any other statement until it has run. What an action costs in the data
    // layer, apart from its windows.
    qint64 nanoseconds = 0;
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

    // A connection the server dropped (a restart, a network fault, an administrator) is made
    // again once, with the same settings, by the next statement or transaction that finds it
    // broken; when nothing of the current transaction has run yet, that statement is then
    // repeated on the new connection, so the user does not notice. If the connection cannot be
    // made again, the DbError says so. How often that happened, for tests:
    int reconnections() const { return reconnections_; }
    // What the connection was last opened with: a second connection to the same database
    // (a search on another thread) opens with these.
    const ConnectionSettings& settings() const { return settings_; }

    const QString& connectionName() const { return name_; }
    QSqlDatabase handle() const;
    const Dialect& dialect() const { return dialect_; }
    Engine engine() const { return dialect_.engine(); }

    // Prepares, binds every value of params by name (":NAME" in the text) and executes.
    QSqlQuery exec(const QString& sql, const QVariantMap& params = {}) const;

    // The same for the statements that run again and again (the datasets' own): the text is
    // prepared once per connection and kept, so a later run only binds and executes: one
    // round trip. `read` gets the result while it is valid; it is finished afterwards.
    void run(const QString& sql, const QVariantMap& params, const std::function<void(QSqlQuery&)>& read) const;

    StatementCounts counts() const { return counts_; }
    // Sees every statement as it is sent, with its values (counting them per action,
    // checking one, replaying them in a benchmark).
    using StatementObserver = std::function<void(const QString& sql, const QVariantMap& params)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

    // The server's clock in its local time.
    QDateTime serverNow() const;

    // Whether a qor::Transaction is open on this connection.
    bool inTransaction() const { return transactionDepth_ > 0; }
    // Runs if the open transaction rolls back, latest first; forgotten when it commits.
    // What a write did in memory (rows marked as stored) is undone this way.
    void onRollback(std::function<void()> undo);

private:
    friend class Transaction;
    struct Kept;
    void sent(const QString& sql, const QVariantMap& params, bool prepared, bool released) const;
    void transactionSent(bool beginning) const; // counts the round trip of a begin, commit or rollback
    void ensureOpen() const;
    bool repeatable() const { return !inTransaction() || transactionStatements_ == 0; }
    bool connectionLost() const; // after a failure: whether the connection itself is gone
    bool reopenIfLost() const;   // false when the connection works (the error was the statement's)
    void reopen() const;
    template <typename Attempt>
    auto once(Attempt attempt) const -> decltype(attempt());
    QSqlQuery execOnce(const QString& sql, const QVariantMap& params) const;
    void runOnce(const QString& sql, const QVariantMap& params, const std::function<void(QSqlQuery&)>& read,
                 std::exception_ptr* readFailure) const;
    void dropKept() const;
    void rolledBack();
    void committed() { rollbackActions_.clear(); }

    QString name_;
    Dialect dialect_;
    ConnectionSettings settings_;
    mutable QHash<QString, std::shared_ptr<Kept>> kept_;
    mutable quint64 useClock_ = 0;
    mutable StatementCounts counts_;
    mutable int timing_ = 0; // nesting of timed calls: only the outermost one counts
    StatementObserver observer_;
    int transactionDepth_ = 0;
    mutable int transactionStatements_ = 0; // sent since the outermost transaction began
    bool wanted_ = false;                   // opened and not closed since
    mutable int reconnections_ = 0;
    bool transactionDoomed_ = false;
    std::vector<std::function<void()>> rollbackActions_;
};

// Logs how many statements and round trips an action took and their time, at debug level
// (category "qor.sql"): "opening admission 12: 11 statements, 11 round trips, 2.4 ms".
class StatementTally {
public:
    StatementTally(const Database& db, QString action);
    ~StatementTally();
    StatementCounts sinceStart() const;

private:
    const Database& db_;
    QString action_;
    StatementCounts start_;
};

// A driver's error as the user reads it: the server's words, then the driver's.
QString errorText(const QSqlError& e);

// The ODBC connection string for settings that go through QODBC.
QString odbcConnectionString(const ConnectionSettings& s);

} // namespace qor
