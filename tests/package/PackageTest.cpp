// The Debian package as a hospital installs it: built with CPack, unpacked into a scratch root,
// and its own hisdb and qor-print used from there to print the demo's CF4.
#include "Database.h"
#include "ReadBack.h"
#include "TestSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code = -1;
    QString out, err;
};

Outcome run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), const QString& workDir = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, arguments);
    if (!p.waitForFinished(600000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(DebianPackage, InstallsIntoAScratchRootAndPrintsTheDemoCf4)
{
    const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty())
        GTEST_SKIP() << "dpkg-deb is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const Outcome packed = run(QStringLiteral(QOR_CPACK),
                           {QStringLiteral("--config"), QStringLiteral(QOR_BUILD_DIR "/CPackConfig.cmake"),
                            QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), dir.filePath(QStringLiteral("pkg"))});
    ASSERT_EQ(packed.code, 0) << packed.out.toStdString() << packed.err.toStdString();
    const QStringList debs = QDir(dir.filePath(QStringLiteral("pkg"))).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << packed.out.toStdString();
    const QString deb = dir.filePath(QStringLiteral("pkg/") + debs.first());

    const Outcome depends = run(dpkgDeb, {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
    ASSERT_EQ(depends.code, 0) << depends.err.toStdString();
    for (const char* needed : {"libqt6sql6-sqlite", "libqt6sql6-psql", "libqt6sql6-odbc", "tdsodbc", "libqt6widgets6",
                               "libqt6svg6", "libqt6printsupport6", "fonts-liberation", "libssl3", "zlib1g"})
        EXPECT_TRUE(depends.out.contains(QLatin1String(needed))) << needed << " missing from: " << depends.out.toStdString();

    const QString root = dir.filePath(QStringLiteral("root"));
    const Outcome unpacked = run(dpkgDeb, {QStringLiteral("--extract"), deb, root});
    ASSERT_EQ(unpacked.code, 0) << unpacked.err.toStdString();
    for (const char* file : {"usr/bin/QOR", "usr/bin/QOR-updater", "usr/bin/qor-print", "usr/bin/hisdb",
                             "usr/share/qor/forms/frp_CF4.json",
                             "usr/share/qor/forms/backgrounds/cf4_front.svg", "usr/share/qor/config.txt.example",
                             "usr/share/applications/qor.desktop", "usr/share/icons/hicolor/scalable/apps/qor.svg"})
        EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(QLatin1String(file)))) << file;

    const QString database = dir.filePath(QStringLiteral("his.sqlite"));
    const Outcome created = run(QDir(root).filePath(QStringLiteral("usr/bin/hisdb")),
                            {QStringLiteral("create"), QStringLiteral("--sqlite"), database, QStringLiteral("--demo")});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    QFile config(dir.filePath(QStringLiteral("config.txt")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("driver:sqlite\nserver:\ndb:%1\n").arg(database).toUtf8());
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_PASSWORD"), QStringLiteral("admin123"));
    env.remove(QStringLiteral("QOR_FORMS_DIR"));
    const QString pdf = dir.filePath(QStringLiteral("cf4.pdf"));
    const Outcome printed = run(QDir(root).filePath(QStringLiteral("usr/bin/qor-print")),
                            {QStringLiteral("--config"), config.fileName(), QStringLiteral("--user"), QStringLiteral("ADMIN"),
                             QStringLiteral("--admission"), QStringLiteral("1013"), QStringLiteral("--document"),
                             QStringLiteral("cf4"), QStringLiteral("--out"), pdf},
                            env, dir.path());
    ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
    const QStringList pages = qor::report::test::pdfPageTexts(pdf);
    ASSERT_FALSE(pages.isEmpty());
    qor::Database db(QStringLiteral("package-check"));
    qor::ConnectionSettings settings;
    settings.engine = qor::Engine::Sqlite;
    settings.database = database;
    db.open(settings);
    const QString patient = qor::test::scalar(db, QStringLiteral("SELECT LASTNAME FROM HIS_HOSPITALRECORD WHERE ID = 1013")).toString();
    ASSERT_FALSE(patient.isEmpty());
    EXPECT_TRUE(pages.first().contains(patient)) << pages.first().toStdString();
}

} // namespace
