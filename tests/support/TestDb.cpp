/*
 * Creates one throwaway database per fixture, together with the settings a client needs to reach
 * it. For SQLite the file sits in the fixture's temporary directory. For PostgreSQL a uniquely
 * named database is created on the server given by the QOR_TEST_PG conninfo, and the destructor
 * drops it. The connection used for creating is opened, used and removed inside the constructor,
 * so tests see only the connections they open through connect. endConnections and
 * refuseConnections work through a separate administrative connection to the postgres database,
 * and both throw DbError for a SQLite fixture.
 */
#include "TestDb.h"

#include "DbError.h"
#include "HisDb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDate>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace qor::test {

namespace {

// Splits on spaces into key=value pairs. A part with no '=', or starting with one, is skipped; a
// value keeps everything after the first '='. Example: "host=db port=5433 user=t" gives host→db,
// port→5433, user→t. An unset variable gives an empty map.
QMap<QString, QString> pgConnInfo()
{
    QMap<QString, QString> m;
    const QString info = QString::fromLocal8Bit(qgetenv("QOR_TEST_PG"));
    for (const QString& part : info.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq > 0)
            m.insert(part.left(eq), part.mid(eq + 1));
    }
    return m;
}

QString pgServer(const QMap<QString, QString>& ci)
{
    const QString host = ci.value(QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QString port = ci.value(QStringLiteral("port"));
    return port.isEmpty() ? host : host + QLatin1Char(':') + port;
}

// Shared by every fixture in the process, so each connection name and database name built from it
// differs; fetchAndAddRelaxed hands each caller its own value.
QAtomicInt counter;

} // namespace

// The server of QOR_TEST_PG with another database name.
QString pgConnInfoFor(const QString& database)
{
    // dbname is replaced or added and every other key passes through. Because the map is keyed,
    // the rebuilt parts come out in alphabetical key order.
    QMap<QString, QString> ci = pgConnInfo();
    ci.insert(QStringLiteral("dbname"), database);
    QStringList parts;
    for (auto it = ci.cbegin(); it != ci.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value();
    return parts.join(QLatin1Char(' '));
}


// SQLite is always first. The two PostgreSQL cases share the engine and differ only in odbc, which
// the constructor turns into an ODBC driver name.
std::vector<EngineCase> availableEngines()
{
    std::vector<EngineCase> cases{{QStringLiteral("SQLite"), Engine::Sqlite, false}};
    if (!qgetenv("QOR_TEST_PG").isEmpty()) {
        cases.push_back({QStringLiteral("PostgreSQL"), Engine::Postgres, false});
        cases.push_back({QStringLiteral("PostgreSQL_ODBC"), Engine::Postgres, true});
    }
    return cases;
}

std::vector<EngineCase> nativeEngines()
{
    std::vector<EngineCase> cases;
    for (const EngineCase& c : availableEngines())
        if (!c.odbc)
            cases.push_back(c);
    return cases;
}

std::string engineLabel(const EngineCase& c)
{
    return c.label.toStdString();
}

// Empty creates nothing, Schema creates the tables, and Demo creates them and then seeds the demo
// data dated today.
TestDb::TestDb(const EngineCase& engine, Contents contents) : case_(engine)
{
    const bool schema = contents != Contents::Empty;
    const bool demo = contents == Contents::Demo;
    settings_.engine = engine.engine;
    const QDate today = QDate::currentDate();
    if (engine.engine == Engine::Sqlite) {
        settings_.database = dir_.filePath(QStringLiteral("his.sqlite"));
        // The creating connection gets a counter-made name, so it cannot clash with a name a test
        // chooses for its own connections.
        const QString name = QStringLiteral("testdb-create-%1").arg(counter.fetchAndAddRelaxed(1));
        {
            QSqlDatabase db = hisdb::openSqlite(settings_.database, name);
            if (schema)
                hisdb::createSchema(db, Engine::Sqlite);
            if (demo)
                hisdb::seedDemo(db, Engine::Sqlite, today);
            db.close();
        }
        // removeDatabase comes after the block so that no QSqlDatabase copy of this connection is
        // still alive; Qt warns about a connection still in use otherwise.
        QSqlDatabase::removeDatabase(name);
        return;
    }
    const auto ci = pgConnInfo();
    // Each test case is a process of its own, and a pid comes back: a database left by an earlier
    // process with this pid must not be taken for a fresh one.
    pgDatabase_ = QStringLiteral("qor_t_%1_%2_%3")
                      .arg(QCoreApplication::applicationPid())
                      .arg(counter.fetchAndAddRelaxed(1))
                      .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    const QString name = QStringLiteral("testdb-create-") + pgDatabase_;
    {
        QSqlDatabase db = hisdb::openPostgres(pgConnInfoFor(pgDatabase_), name, true);
        if (schema)
            hisdb::createSchema(db, Engine::Postgres);
        if (demo)
            hisdb::seedDemo(db, Engine::Postgres, today);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The settings are filled only after creation succeeded. User and password stay empty when the
    // conninfo lacks them.
    settings_.server = pgServer(ci);
    settings_.database = pgDatabase_;
    settings_.user = ci.value(QStringLiteral("user"));
    settings_.password = ci.value(QStringLiteral("password"));
    // Only the ODBC case names a driver; the native case leaves odbcDriver empty, and configText
    // then leaves that line out.
    if (engine.odbc)
        settings_.odbcDriver = QStringLiteral("PostgreSQL Unicode");
}

TestDb::~TestDb()
{
    // An empty pgDatabase_ marks a SQLite fixture, whose file goes away with the temporary
    // directory.
    if (pgDatabase_.isEmpty())
        return;
    try {
        hisdb::dropPostgresDatabase(pgConnInfoFor(pgDatabase_));
    } catch (...) {
        // A leftover test database is harmless; never fail a test while cleaning up.
    }
}

std::unique_ptr<Database> TestDb::connect(const QString& connectionName) const
{
    // Each call makes a new Database owned by the caller and opens it with this fixture's
    // settings.
    auto db = std::make_unique<Database>(connectionName);
    db->open(settings_);
    return db;
}

namespace {

// Runs one statement as the server's administrator, from outside the test database.
QVariant onServer(const ConnectionSettings& settings, const QString& sql, const QVariantMap& params)
{
    // Connecting to the test database itself would be refused while ALLOW_CONNECTIONS is false,
    // and would show up in pg_stat_activity. The ODBC driver name is cleared, as for a native
    // case.
    ConnectionSettings admin = settings;
    admin.database = QStringLiteral("postgres");
    admin.odbcDriver.clear();
    Database db(QStringLiteral("testdb-admin-%1").arg(counter.fetchAndAddRelaxed(1)));
    db.open(admin);
    if (params.isEmpty()) {
        execDirect(db, sql); // no server prepares ALTER DATABASE
        return {};
    }
    QSqlQuery q = db.exec(sql, params);
    // The value is the first column of the first row, or a null QVariant when no row comes back.
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

int TestDb::endConnections() const
{
    if (pgDatabase_.isEmpty())
        throw DbError(QStringLiteral("Only a PostgreSQL test database has connections to end"));
    const QVariantMap db{{QStringLiteral("DB"), pgDatabase_}};
    // Each matching backend is counted once, and the admin connection's own backend is left out;
    // that count is what the method returns.
    const int ended = onServer(settings_,
                               QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity"
                                              " WHERE datname = :DB AND pid <> pg_backend_pid()"),
                               db)
                          .toInt();
    // The server ends them a moment later; a client must find them gone, not ending.
    for (int i = 0; i < 200; ++i) {
        // Polls at most 200 times at 25 ms, about 5 seconds, and each poll opens a fresh admin
        // connection. If backends remain after that, the method returns anyway.
        if (onServer(settings_, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = :DB"), db).toInt()
            == 0)
            break;
        QThread::msleep(25);
    }
    return ended;
}

void TestDb::refuseConnections(bool refuse) const
{
    if (pgDatabase_.isEmpty())
        throw DbError(QStringLiteral("Only a PostgreSQL test database refuses connections"));
    // The name is spliced into the text rather than bound, because the statement runs unprepared
    // through execDirect. The names made in the constructor hold only lowercase letters, digits
    // and underscores.
    onServer(settings_,
             QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                 .arg(pgDatabase_, refuse ? QStringLiteral("false") : QStringLiteral("true")),
             {});
}

QString TestDb::configText() const
{
    // For SQLite, server is empty, so that line reads "server:" alone. The user, password and
    // odbcdriver lines appear only when set.
    QString t = QStringLiteral("driver:%1\nserver:%2\ndb:%3\n")
                    .arg(engineName(settings_.engine), settings_.server, settings_.database);
    if (!settings_.user.isEmpty())
        t += QStringLiteral("user:%1\n").arg(settings_.user);
    if (!settings_.password.isEmpty())
        t += QStringLiteral("password:%1\n").arg(settings_.password);
    if (!settings_.odbcDriver.isEmpty())
        t += QStringLiteral("odbcdriver:%1\n").arg(settings_.odbcDriver);
    return t;
}

} // namespace qor::test
