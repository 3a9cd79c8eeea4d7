// An interrupted or failed `hisdb create` leaves nothing a second create would refuse or a
// program would take for a database; what it creates only its owner can read; a password
// never shows in its messages.
#include "HisDb.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDemoAdmissions = 40; // the demo hospital

struct Outcome {
    int code;
    QString err;
};

// hisdb as a user runs it; with maxBytes no file it writes may grow past that size.
Outcome hisdb(const QStringList& args, rlim_t maxBytes = 0)
{
    QProcess p;
    p.setChildProcessModifier([maxBytes] {
        ::setsid();
        if (maxBytes > 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{maxBytes, maxBytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
    });
    p.start(QStringLiteral(HISDB_EXECUTABLE), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// hisdb create with the demo hospital, dated as the other tests date it.
QStringList createDemo(const QString& engine, const QString& where)
{
    return {QStringLiteral("create"), engine, where, QStringLiteral("--demo"), QStringLiteral("--today"),
            QStringLiteral("2024-03-31")};
}

int admissionsIn(const QString& file)
{
    int count = -1;
    {
        QSqlDatabase db = qor::hisdb::openSqlite(file, QStringLiteral("check"), false);
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM HIS_HOSPITALRECORD")) && q.next())
            count = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return count;
}

mode_t modeOf(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(InterruptedCreate, ADiskThatFillsUpLeavesNoFileAndTheNextCreateWorks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    const Outcome full = hisdb(createDemo(QStringLiteral("--sqlite"), file),
                               64 * 1024);
    EXPECT_NE(full.code, 0);
    EXPECT_FALSE(QFile::exists(file)) << qPrintable(full.err);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "a staging file was left";

    const mode_t before = ::umask(0); // even where the umask lets everyone read
    const Outcome again = hisdb(createDemo(QStringLiteral("--sqlite"), file));
    ::umask(before);
    ASSERT_EQ(again.code, 0) << qPrintable(again.err);
    EXPECT_EQ(admissionsIn(file), kDemoAdmissions);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST(InterruptedCreate, AKilledCreateLeavesEitherNothingOrTheWholeDatabase)
{
    QTemporaryDir dir;
    int killedMidway = 0;
    for (int round = 0; round < 6; ++round) {
        const QString file = dir.filePath(QStringLiteral("demo-%1.db").arg(round));
        QProcess p;
        p.setChildProcessModifier([] { ::setsid(); });
        p.start(QStringLiteral(HISDB_EXECUTABLE), createDemo(QStringLiteral("--sqlite"), file));
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(20 + round * 40 + QRandomGenerator::global()->bounded(40u));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(30000));
        if (QFile::exists(file)) {
            EXPECT_EQ(admissionsIn(file), kDemoAdmissions) << "round " << round << ": a part of a database under the final name";
            continue;
        }
        ++killedMidway;
        const Outcome again = hisdb(createDemo(QStringLiteral("--sqlite"), file));
        EXPECT_EQ(again.code, 0) << qPrintable(again.err);
        EXPECT_EQ(admissionsIn(file), kDemoAdmissions);
        // What the killed one left beside it went with the next create.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QFileInfo(file).fileName()),
                  QStringList{QFileInfo(file).fileName()});
    }
    std::printf("killed before the end in %d of 6 rounds\n", killedMidway);
}

TEST(InterruptedCreate, AKilledCreateOnPostgresLeavesNoTablesAndTheNextCreateWorks)
{
    if (qEnvironmentVariableIsEmpty("QOR_TEST_PG"))
        GTEST_SKIP() << "QOR_TEST_PG names no server";
    const QString name = QStringLiteral("qor_t_create_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString conninfo = qor::test::pgConnInfoFor(name);
    struct Drop {
        QString conninfo;
        ~Drop()
        {
            try {
                qor::hisdb::dropPostgresDatabase(conninfo);
            } catch (...) {
            }
        }
    } drop{conninfo};
    QProcess p;
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStringLiteral(HISDB_EXECUTABLE), createDemo(QStringLiteral("--postgres"), conninfo));
    ASSERT_TRUE(p.waitForStarted());
    // Killed while it writes the demo's rows, after the tables are made.
    bool inserting = false;
    {
        QSqlDatabase admin = qor::hisdb::openPostgres(qor::test::pgConnInfoFor(QStringLiteral("postgres")),
                                                      QStringLiteral("watch"));
        for (int i = 0; i < 6000 && !inserting && p.state() == QProcess::Running; ++i) {
            QSqlQuery q(admin);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = :name"
                                     " AND (query ILIKE 'INSERT%' OR query ILIKE 'EXECUTE%')"));
            q.bindValue(QStringLiteral(":name"), name);
            inserting = q.exec() && q.next() && q.value(0).toInt() > 0;
            if (!inserting)
                p.waitForFinished(2);
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("watch"));
    ASSERT_TRUE(inserting) << "the create ended before its rows were written";
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(30000));

    const Outcome again = hisdb(createDemo(QStringLiteral("--postgres"), conninfo));
    ASSERT_EQ(again.code, 0) << qPrintable(again.err);
    int admissions = -1;
    {
        QSqlDatabase db = qor::hisdb::openPostgres(conninfo, QStringLiteral("check-pg"));
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM HIS_HOSPITALRECORD")) && q.next())
            admissions = q.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check-pg"));
    EXPECT_EQ(admissions, kDemoAdmissions);
}

TEST(InterruptedCreate, APasswordInAConnectionUriIsRefusedAndNeverRepeated)
{
    const char* given[] = {
        "postgresql://qor:s3cret@127.0.0.1:1/qor_never",
        "postgres://qor:s3cret@127.0.0.1/qor_never?sslmode=disable",
        "postgresql://qor@127.0.0.1:1/qor_never?password=s3cret",
        "postgresql://qor:s3cret@[not-an-address/qor_never",
        "host=127.0.0.1 s3cret dbname=qor_never",
    };
    for (const char* conninfo : given) {
        const Outcome r = hisdb({QStringLiteral("create"), QStringLiteral("--postgres"), QLatin1String(conninfo)});
        EXPECT_NE(r.code, 0) << conninfo;
        EXPECT_FALSE(r.err.contains(QLatin1String("s3cret"))) << qPrintable(r.err);
    }
}

TEST(InterruptedCreate, AConnectionUriWithoutAPasswordCreatesTheDatabase)
{
    if (qEnvironmentVariableIsEmpty("QOR_TEST_PG"))
        GTEST_SKIP() << "QOR_TEST_PG names no server";
    const QString name = QStringLiteral("qor_t_uri_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QMap<QString, QString> ci;
    for (const QString& part : qor::test::pgConnInfoFor(name).split(u' ', Qt::SkipEmptyParts))
        ci.insert(part.section(u'=', 0, 0), part.section(u'=', 1));
    const QString uri = QStringLiteral("postgresql://%1@%2:%3/%4")
                            .arg(ci.value(QStringLiteral("user")), ci.value(QStringLiteral("host"), QStringLiteral("127.0.0.1")),
                                 ci.value(QStringLiteral("port"), QStringLiteral("5432")), name);
    const Outcome r = hisdb({QStringLiteral("create"), QStringLiteral("--postgres"), uri});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    qor::hisdb::dropPostgresDatabase(qor::test::pgConnInfoFor(name));
}

} // namespace
#endif
