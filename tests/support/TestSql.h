#pragma once
#include "Database.h"
#include "Query.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The statements tests run to arrange rows and check what was stored, on any connection a test
// holds. Values are always bound: ":NAME" in the text, "NAME" in params. A database error
// throws qor::DbError with the driver's message, which fails the test that ran the statement.
namespace qor::test {

QSqlQuery exec(const Database& db, const QString& sql, const QVariantMap& params = {});

// The first column of the first row; null when there is no row.
QVariant scalar(const Database& db, const QString& sql, const QVariantMap& params = {});

// Runs a statement unprepared, for what a driver will not prepare (PostgreSQL prepares no
// DDL, such as the triggers tests create to make a server refuse a write).
void execDirect(const Database& db, const QString& sql);

// Whether the statement ran; the driver's message goes to *error. For tests of what a database
// refuses.
bool tryExec(const Database& db, const QString& sql, const QVariantMap& params = {},
             QString* error = nullptr);

// Inserts one row; returns its ID: the one given, else the identity the database chose (for a
// table without an identity key and no ID given, 0).
qlonglong insert(const Database& db, const QString& table, const QVariantMap& values);

// Writes a query's pending rows in a transaction of their own, as every data action does.
void applyInTransaction(Query& query);

} // namespace qor::test
