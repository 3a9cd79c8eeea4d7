#pragma once
#include "Database.h"
#include "TestSql.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <vector>

namespace qor::test {

// One way of reaching a database: SQLite, PostgreSQL through QPSQL, or PostgreSQL through
// QODBC (the production driver path, against a real server).
struct EngineCase {
    QString label;
    Engine engine = Engine::Sqlite;
    bool odbc = false;
};

// SQLite always; the PostgreSQL paths when QOR_TEST_PG holds a libpq conninfo.
std::vector<EngineCase> availableEngines();
// The same without the ODBC path: the engines the database tool itself writes to.
std::vector<EngineCase> nativeEngines();
std::string engineLabel(const EngineCase& c); // for gtest parameter names
// The conninfo of QOR_TEST_PG's server with another database name.
QString pgConnInfoFor(const QString& database);
inline void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.label.toStdString(); }

// A fresh database, dropped again when the fixture goes away: empty, with the hospital schema,
// or with the demo hospital as well.
class TestDb {
public:
    enum class Contents { Empty, Schema, Demo };
    TestDb(const EngineCase& engine, Contents contents);
    explicit TestDb(const EngineCase& engine, bool demo = false)
        : TestDb(engine, demo ? Contents::Demo : Contents::Schema) {}
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    const EngineCase& engineCase() const { return case_; }
    ConnectionSettings settings() const { return settings_; }
    // Opens a new connection under the given name.
    std::unique_ptr<Database> connect(const QString& connectionName) const;
    // Contents of a config.txt that points at this database.
    QString configText() const;

    // What a server restart looks like to the clients, without restarting the shared server:
    // the server ends every connection to this (PostgreSQL) database. Returns how many it ended.
    int endConnections() const;
    // While refused, no new connection to this database is let in, as while a server is down.
    void refuseConnections(bool refuse) const;

private:
    EngineCase case_;
    ConnectionSettings settings_;
    QTemporaryDir dir_;
    QString pgDatabase_;
};

} // namespace qor::test
