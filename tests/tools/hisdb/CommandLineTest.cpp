#include "HisDb.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome { int code; QString out, err; };

Outcome hisdb(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(HISDB_EXECUTABLE), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CommandLine, PrintsSqlServerDdl)
{
    const Outcome r = hisdb({"ddl", "--mssql"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("CREATE TABLE HIS_PHICCF4 (\n  ID bigint IDENTITY(1,1) NOT NULL PRIMARY KEY,"));
    EXPECT_TRUE(r.out.contains("COURSEINTHEWARD varchar(max)"));
    EXPECT_TRUE(r.out.contains("CREATE INDEX ix_his_sales_refid ON HIS_SALES (REFID);"));
}

TEST(CommandLine, CreatesTheDemoAndRefusesWrongUse)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("demo.db");
    const Outcome created = hisdb({"create", "--sqlite", file, "--demo", "--today", "2024-03-31"});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    const Outcome added = hisdb({"synthetic", "--sqlite", file, "--admissions", "20", "--today", "2024-03-31", "--append"});
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    const Outcome icd = hisdb({"synthetic", "--sqlite", file, "--icd-list", "--append"});
    ASSERT_EQ(icd.code, 0) << icd.err.toStdString();
    EXPECT_TRUE(icd.out.startsWith("ICD codes added: ")) << icd.out.toStdString();
    {
        QSqlDatabase db = qor::hisdb::openSqlite(file, "cli-check");
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM HIS_HOSPITALRECORD") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 60);
    }
    QSqlDatabase::removeDatabase("cli-check");

    const QStringList wrong[] = {
        {},
        {"ddl"},
        {"frobnicate", "--sqlite", file},
        {"create", "--sqlite", file},                      // exists already
        {"create", "--sqlite", dir.filePath("x.db"), "--postgres", "host=localhost"},
        {"synthetic", "--sqlite", file, "--admissions", "0"},
        {"synthetic", "--sqlite", file, "--admissions", "5"},   // holds admissions, no --append
        {"synthetic", "--sqlite", file, "--icd-list"},
        {"create", "--sqlite", dir.filePath("y.db"), "--today", "31/03/2024"},
    };
    for (const QStringList& args : wrong) {
        const Outcome r = hisdb(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Usage:")) << args.join(' ').toStdString();
    }
}

TEST(CommandLine, SyntheticNeverCreatesADatabaseFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("typo.db");
    for (const QStringList& more : {QStringList{"--admissions", "5"}, QStringList{"--icd-list"},
                                    QStringList{"--pharmacy-admission", "--append"}}) {
        const Outcome r = hisdb(QStringList{"synthetic", "--sqlite", missing} + more);
        EXPECT_EQ(r.code, 1) << more.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("\"" + missing + "\"")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(missing));
    }
}

TEST(CommandLine, SyntheticFillsAnEmptySchemaWithoutAppend)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("empty.db");
    ASSERT_EQ(hisdb({"create", "--sqlite", file}).code, 0);
    const Outcome r = hisdb({"synthetic", "--sqlite", file, "--admissions", "5", "--today", "2024-03-31"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
}

TEST(CommandLine, RefusesAPasswordInItsArguments)
{
    for (const char* conninfo : {"host=127.0.0.1 user=qor password=secret dbname=qor_never",
                                 "host=127.0.0.1 user=qor PASSWORD = 'se cret' dbname=qor_never"}) {
        const Outcome r = hisdb({"create", "--postgres", conninfo});
        EXPECT_EQ(r.code, 2) << conninfo;
        EXPECT_TRUE(r.err.contains("PGPASSWORD")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("secret")) << r.err.toStdString();
    }
}
