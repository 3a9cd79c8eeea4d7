#pragma once
// QOR-updater run as a program against a download server on loopback, in a folder laid out
// as an installation: the client is a stand-in that writes down which version started.
#include "LoopbackHttpServer.h"
#include "TestPackages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qor::test {

inline QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// A stand-in for QOR that writes down which version started, and where.
inline QByteArray client(const char* version)
{
    return QByteArray("#!/bin/sh\necho \"") + version + " $(pwd)\" >> \"$QOR_TEST_MARKER\"\n";
}

class UpdaterRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        installed = root.filePath(QStringLiteral("QOR"));
        site = root.filePath(QStringLiteral("site"));
        marker = root.filePath(QStringLiteral("started.txt"));
        server.serveFolder(site);
        writeFile(installed + QStringLiteral("/QOR"), client("v1"), true);
        writeFile(installed + QStringLiteral("/forms/cf4-page1.png"), "the hospital's own scan");
        writeConfig(key.updateKey());
    }

    void writeConfig(const QString& updateKey, const QString& downloadServer = {})
    {
        const QString server_ = downloadServer.isEmpty() ? QStringLiteral("127.0.0.1:%1").arg(server.port()) : downloadServer;
        QString text = QStringLiteral("server: db.hospital.local\ndb: HIS\npassword: not-for-the-log\n"
                                      "downloadserver: %1\n").arg(server_);
        if (!updateKey.isNull())
            text += QStringLiteral("updatekey: %1\n").arg(updateKey);
        writeFile(installed + QStringLiteral("/config.txt"), text.toUtf8());
    }

    // Signed releases say which release they are; released null: a package that does not.
    QByteArray v2Package(bool withClient = true, const char* released = "2021-03-01T09:30:00") const
    {
        QList<ZipItem> items{{QStringLiteral("forms/cf4.json"), "{\"pages\": []}"},
                             {QStringLiteral("QOR-updater"), "stand-in", true, 0100755}};
        if (released)
            items.append({QStringLiteral("QOR-release.txt"), QByteArray("released: ") + released + "\n"});
        if (withClient)
            items.prepend({QStringLiteral("QOR"), client("v2"), false, 0100755}); // stored: its text is findable
        return makeZip(items);
    }

    void publish(const QByteArray& package, const QByteArray& signature)
    {
        writeFile(site + QStringLiteral("/QOR-kvbr/QOR.zip"), package);
        if (signature.isNull())
            QFile::remove(site + QStringLiteral("/QOR-kvbr/QOR.zip.sig"));
        else
            writeFile(site + QStringLiteral("/QOR-kvbr/QOR.zip.sig"), signature);
    }

    // Runs the updater as the client starts it, from the client's folder, and waits for it.
    int runUpdater(QStringList arguments, const QString& program = QStringLiteral(QOR_UPDATER_PROGRAM))
    {
        QProcess updater;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QOR_TEST_MARKER"), marker);
        // The user's own folders and the system's temporary folder, as this test lays them out.
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("home/.cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("home/.local/share")));
        env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        QDir().mkpath(root.filePath(QStringLiteral("tmp")));
        for (const QString& name : extraEnv.keys())
            env.insert(name, extraEnv.value(name));
        updater.setProcessEnvironment(env);
        updater.setWorkingDirectory(!workDir.isEmpty() ? workDir : installed);
        if (quiet)
            updater.setStandardErrorFile(QProcess::nullDevice());
        else
            updater.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        updater.start(program, arguments);
        EXPECT_TRUE(updater.waitForStarted(10000));
        // The loop keeps running so the web server in this process can answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return updater.state() == QProcess::NotRunning; }, 60000));
        return updater.exitStatus() == QProcess::NormalExit ? updater.exitCode() : -1;
    }

    int update(const QStringList& more = {})
    {
        return runUpdater(QStringList{QStringLiteral("2"), QStringLiteral("--unattended"), QStringLiteral("--install"),
                                      installed}
                          + more);
    }

    // The versions of QOR started so far, waiting a while for the next one to write.
    QStringList started(int expected)
    {
        (void)QTest::qWaitFor([&] { return readText(marker).count(u'\n') >= expected; }, 15000);
        QStringList lines = readText(marker).split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = line.section(u' ', 0, 0) + (line.section(u' ', 1) == installed ? QString() : QStringLiteral(" elsewhere"));
        return lines;
    }

    QString installedClient() const { return readText(installed + QStringLiteral("/QOR")); }
    QString log() const { return readText(installed + QStringLiteral("-update.log")); }

    QTemporaryDir root;
    LoopbackHttpServer server;
    SigningKey key = makeKey();
    QString installed, site, marker;
    QProcessEnvironment extraEnv;
    QString workDir;    // where the client ran; empty: the installed folder
    bool quiet = false; // the updater's own lines left out of the test's output
};

} // namespace qor::test
