#pragma once
#include "Database.h"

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
std::string engineLabel(const EngineCase& c); // for gtest parameter names
inline void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.label.toStdString(); }

// A fresh database with the hospital schema (and the demo hospital when asked), dropped
// again when the fixture goes away.
class TestDb {
public:
    explicit TestDb(const EngineCase& engine, bool demo = false);
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    const EngineCase& engineCase() const { return case_; }
    ConnectionSettings settings() const { return settings_; }
    // Opens a new connection under the given name.
    std::unique_ptr<Database> connect(const QString& connectionName) const;
    // Contents of a config.txt that points at this database.
    QString configText() const;

private:
    EngineCase case_;
    ConnectionSettings settings_;
    QTemporaryDir dir_;
    QString pgDatabase_;
};

} // namespace qor::test
