// A connection that fails says what failed (the server, the sign-in, the database) and names
// the line of config.txt only where that line is the cause; values reach an ODBC connection
// string only as values.
#include "Config.h"
#include "DbError.h"
#include "TestDb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// Parameterised by engine, so the server cases run against each available server.
class ConnectionErrors : public ::testing::TestWithParam<EngineCase> {};

// config.txt for the test database with one line replaced.
QString withLine(const TestDb& db, const QString& key, const QString& value)
{
    // Blank lines are dropped, then every line starting with "key:" is replaced; if there is none,
    // the line is appended. Line numbers therefore come from the new text through `lineOf`.
    QStringList lines = db.configText().split(u'\n', Qt::SkipEmptyParts);
    bool replaced = false;
    for (QString& line : lines)
        if (line.startsWith(key + u':')) {
            line = key + u':' + value;
            replaced = true;
        }
    if (!replaced)
        lines << key + u':' + value;
    return lines.join(u'\n') + u'\n';
}

// Returns the `DbError` message, or "(connected)", so an unexpected success fails each
// `startsWith` check.
QString failureOf(const QString& configText)
{
    const Config config = parseConfig(configText);
    Database db(QStringLiteral("connection-errors"));
    try {
        openConfigured(db, connectionSettings(config), config);
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("(connected)");
}

int lineOf(const QString& configText, const QString& key)
{
    // A key with no line gives 0.
    return parseConfig(configText).lines.value(key);
}

TEST_P(ConnectionErrors, SayWhatFailedAndNameTheLineThatCausedIt)
{
    // SQLite has no server or sign-in, so only a missing database file is checked.
    if (GetParam().engine == Engine::Sqlite) {
        const QString text = QStringLiteral("driver:sqlite\nserver:unused\ndb:/nonexistent/his.db\n");
        const QString m = failureOf(text);
        EXPECT_TRUE(m.contains(QLatin1String("does not exist"))) << qPrintable(m);
        EXPECT_TRUE(m.contains(QLatin1String("(The database is named in config.txt, line 3.)"))) << qPrintable(m);
        return;
    }
    const TestDb testDb(GetParam(), false);
    struct Case {
        const char* what;
        QString config;
        const char* says;
        const char* line; // the key whose line is named, or none
    };
    const Case cases[] = {
        {"no server listening", withLine(testDb, QStringLiteral("server"), QStringLiteral("127.0.0.1:1")),
         "The database server could not be reached.", "server"},
        {"a server name that does not resolve",
         withLine(testDb, QStringLiteral("server"), QStringLiteral("no-such-host.invalid:5432")),
         "The database server could not be reached.", "server"},
        {"an unknown user", withLine(testDb, QStringLiteral("user"), QStringLiteral("nobody_at_all")),
         "The database server refused the sign-in.", "user"},
        {"a database that is not there", withLine(testDb, QStringLiteral("db"), QStringLiteral("qor_no_such_db")),
         "The database does not exist on the server.", "db"},
    };
    for (const Case& c : cases) {
        const QString m = failureOf(c.config);
        EXPECT_TRUE(m.startsWith(QLatin1String(c.says))) << c.what << ": " << qPrintable(m);
        const QStringList named = {QStringLiteral("server"), QStringLiteral("user"), QStringLiteral("db")};
        // "line N" may appear only for the key that caused the failure: a bad user must not point
        // at the server's line.
        for (const QString& key : named) {
            const QString line = QStringLiteral("line %1").arg(lineOf(c.config, key));
            const bool wanted = key == QLatin1String(c.line);
            EXPECT_EQ(m.contains(line), wanted) << c.what << ", " << qPrintable(key) << ": " << qPrintable(m);
        }
        // The note naming the database's line appears only when the database is missing.
        EXPECT_EQ(m.contains(QLatin1String("(The database is named in")), QLatin1String(c.line) == QLatin1String("db"))
            << c.what << ": " << qPrintable(m);
    }
}

TEST_P(ConnectionErrors, AnOdbcDriverNameCannotAddAttributesToTheConnection)
{
    if (!GetParam().odbc)
        GTEST_SKIP() << "only the ODBC path has a connection string";
    const TestDb testDb(GetParam(), false);
    // psqlODBC runs ConnSettings as SQL when it connects: pasted as it stands, this name would
    // end the driver's value and create a table.
    const QString driver = QStringLiteral("PostgreSQL Unicode};ConnSettings={CREATE TABLE INJECTED (X INT)");
    const QString config = withLine(testDb, QStringLiteral("odbcdriver"), driver);
    const QString m = failureOf(config);
    // Taken whole, the name is no installed driver, so loading the driver fails, and the message
    // names the odbcdriver line.
    EXPECT_TRUE(m.startsWith(QLatin1String("The ODBC driver could not be loaded."))) << qPrintable(m);
    EXPECT_TRUE(m.contains(QStringLiteral("line %1.)").arg(lineOf(config, QStringLiteral("odbcdriver"))))) << qPrintable(m);
    const auto db = testDb.connect(QStringLiteral("injection-check"));
    // A separate connection then checks that no table named "injected" was created.
    QSqlQuery q = db->exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE lower(table_name) = 'injected'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

// Runs on each engine that `availableEngines()` lists, labelled by `engineLabel`.
INSTANTIATE_TEST_SUITE_P(Engines, ConnectionErrors, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
