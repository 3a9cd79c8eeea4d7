#pragma once
#include "Dialect.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The hospital system's database for development, tests, demos and benchmarks: its schema on
// SQLite or PostgreSQL (SQL Server only as printed DDL), a demo hospital and synthetic volume.
// Every failure throws qor::DbError with the driver's message.
namespace qor::hisdb {

// The schema as statements for one engine, in execution order (tables, then indexes).
QStringList ddlStatements(Engine engine);
// The same as one script, each statement ended by ";".
QString ddl(Engine engine);

// Creates every table and index. SQLite and PostgreSQL only: the SQL Server database is the
// hospital's own, so the tool never writes to one.
void createSchema(QSqlDatabase& db, Engine engine);

// The schema, and the demo hospital when asked, in one transaction: all of it or nothing.
void createDatabase(QSqlDatabase& db, Engine engine, bool demo, const QDate& today);

// A small hospital whose admissions lie within the four months before `today`.
void seedDemo(QSqlDatabase& db, Engine engine, const QDate& today);

// Adds `admissions` synthetic admissions over the ten years ending `today`, with summaries,
// orders, pharmacy sales and returns in proportion. Adds the look-up rows first when the
// database has none (a schema created without the demo).
void addSynthetic(QSqlDatabase& db, Engine engine, int admissions, const QDate& today);

// One discharged admission that the pharmacy supplied heavily: `items` items of their own,
// `saleLines` sale lines spread over them (some at a second price) and `returnLines` return
// lines. Returns the admission's id. For the medicine record's benchmark.
struct PharmacyLoad {
    int items = 300;
    int saleLines = 5000;
    int returnLines = 500;
};
qint64 addPharmacyLoad(QSqlDatabase& db, Engine engine, const PharmacyLoad& load, const QDate& today);

// Fills HIS_ICDCODE up to `total` codes (the codes already there count and stay): codes of the
// ICD-10 shape with clinical titles, one in a hundred withdrawn. Returns how many were added.
// For searching the list at its real size; the demo keeps its short list of real codes.
inline constexpr int kFullIcdList = 15000;
int addIcdList(QSqlDatabase& db, Engine engine, int total = kFullIcdList);

// Connections by name; the caller removes them with QSqlDatabase::removeDatabase.
// Without createIfMissing a file that does not exist is an error, never a new empty database.
QSqlDatabase openSqlite(const QString& file, const QString& connectionName, bool createIfMissing = true);
// Whether the database already holds admissions.
bool holdsAdmissions(QSqlDatabase& db);
// conninfo as libpq writes it: "host=127.0.0.1 port=55432 user=qor dbname=qor_demo".
// With createIfMissing the database is first created through the "postgres" database.
QSqlDatabase openPostgres(const QString& conninfo, const QString& connectionName,
                          bool createIfMissing = false);
void dropPostgresDatabase(const QString& conninfo); // the database named by dbname, if it exists

// A password never comes in CONNINFO, where other local users could read it from the process
// list: libpq takes it from PGPASSWORD or ~/.pgpass, and when the server asks for one that
// neither gave, it is asked for on the terminal.
bool hasPassword(const QString& conninfo);

} // namespace qor::hisdb
