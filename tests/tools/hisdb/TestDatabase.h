#pragma once
#include "HisDb.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

// A fresh, empty database on one engine: a temporary SQLite file, or a database of its own on
// the PostgreSQL server that QOR_TEST_PG names, dropped afterwards.
class TestDatabase {
public:
    explicit TestDatabase(qor::Engine engine);
    ~TestDatabase();

    static bool available(qor::Engine engine); // PostgreSQL only with QOR_TEST_PG set
    static QString postgresServer();           // QOR_TEST_PG

    qor::Engine engine() const { return engine_; }
    QSqlDatabase& db() { return db_; }
    QString sqliteFile() const;
    QString conninfo() const { return conninfo_; }

    // The first column of the first row, failing the test on a database error.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // Whether the statement ran; the error text goes to *error.
    bool tryExec(const QString& sql, const QVariantMap& params = {}, QString* error = nullptr);

private:
    qor::Engine engine_;
    QString connection_;
    QString conninfo_;
    std::unique_ptr<QTemporaryDir> dir_;
    QSqlDatabase db_;
};

const char* engineLabel(qor::Engine engine);
