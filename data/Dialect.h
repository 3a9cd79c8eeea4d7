#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qor {

enum class Engine { MsSql, Sqlite, Postgres };

Engine engineFromName(const QString& name, bool* ok = nullptr); // "mssql", "sqlite", "postgres"
QString engineName(Engine e);

// What differs between the three engines: the server clock, reading back an identity key,
// how values are bound and how a number is matched with LIKE.
class Dialect {
public:
    explicit Dialect(Engine e = Engine::MsSql, bool viaOdbc = false) : engine_(e), odbc_(viaOdbc) {}
    Engine engine() const { return engine_; }
    bool viaOdbc() const { return odbc_; }

    // Rewrites the parts of a catalogue statement that the engine spells differently
    // (the server clock, which must be the server's local time).
    QString translate(const QString& sql) const;

    // INSERT that returns the new identity as a one-row result.
    QString insertReturningKey(const QString& table, const QStringList& columns,
                               const QString& key) const;

    // One row by key, read so that it stays as read until the transaction ends: what is
    // compared before a write is then what the write replaces. SQLite, which locks the whole
    // file instead, needs writeLock first.
    QString selectRowForUpdate(const QString& table, const QStringList& columns, const QString& key) const;
    // A statement that takes the write lock at once (SQLite); empty where the select holds the row.
    QString writeLock(const QString& table, const QString& key) const;

    // A value ready to bind: SQLite keeps timestamps as ISO text with a blank separator;
    // PostgreSQL through QPSQL gets local wall-clock text (QPSQL would shift to UTC).
    QVariant bindValue(const QVariant& v) const;

    // A column expression usable with LIKE whatever its type (numbers in PostgreSQL need a cast).
    QString likeOperand(const QString& column, bool numeric) const;

    // The Qt SQL driver: QODBC for SQL Server and for any engine reached through ODBC.
    QString qtDriver() const;

private:
    Engine engine_;
    bool odbc_;
};

} // namespace qor
