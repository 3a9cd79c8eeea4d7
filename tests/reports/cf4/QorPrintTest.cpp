// The headless export: one admission or every posted summary of a discharge range.
#include "Cf4Fixture.h"

#include "PageOutput.h"
#include "ReadBack.h"
#include "StoredAdmission.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QSqlQuery>

#ifdef Q_OS_UNIX
#include <csignal>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qor::test {
namespace {

using report::test::pdfPageTexts;

// Runs the qor-print executable as a child process against the fixture's test database, once per
// engine; every run reads the config.txt written in SetUp.
class QorPrint : public Cf4Fixture {
protected:
    void SetUp() override
    {
        Cf4Fixture::SetUp();
        // The settings file holds the test database's own configuration text, so the child
        // connects where the fixture does; tests that change it append to or truncate this same
        // file.
        config = dir.filePath(QStringLiteral("config.txt"));
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testDb->configText().toLocal8Bit());
    }

    // Thin wrapper over runQorPrint; the default password signs in as ADMIN, and a test passes
    // another, or an empty QString for none, to check refusals.
    PrintRun run(const QStringList& arguments, const QString& password = QStringLiteral("admin123"))
    {
        return runQorPrint(arguments, password);
    }

    // Arguments for one admission. Index 1 is the --config value, which some tests overwrite
    // directly, and the "cf4" entry is the --document value, which tests replace through indexOf
    // to pick another document.
    QStringList single(const QString& user, qint64 admission, const QString& out)
    {
        return {QStringLiteral("--config"), config, QStringLiteral("--user"), user, QStringLiteral("--admission"),
                QString::number(admission), QStringLiteral("--document"), QStringLiteral("cf4"),
                QStringLiteral("--out"), out};
    }

    // Arguments for a discharge-date range in ISO form, written into outDir; with no --document
    // the batch writes one file per summary under the plain name, as the range tests show.
    QStringList range(const QDate& from, const QDate& to, const QString& outDir)
    {
        return {QStringLiteral("--config"), config, QStringLiteral("--user"), QStringLiteral("ADMIN"),
                QStringLiteral("--discharged-from"), from.toString(Qt::ISODate),
                QStringLiteral("--discharged-to"), to.toString(Qt::ISODate), QStringLiteral("--out-dir"), outDir};
    }

    QString config;
};

TEST_P(QorPrint, ARangeGivesOneFilePerPostedSummaryDischargedInIt)
{
    const qint64 inside = addAdmission({{QStringLiteral("LASTNAME"), QStringLiteral("DE LA CRUZ/REYES")},
                                        {QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 31, 23, 59)}});
    addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 4, 1, 0, 0)}});  // the day after
    addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 2, 29, 23, 0)}}); // the day before
    addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 10, 9, 0)}},
                 {{QStringLiteral("CF4POSTED"), QStringLiteral("N")}}); // a draft
    const qint64 firstDay = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 1, 0, 0)},
                                          {QStringLiteral("FIRSTNAME"), QStringLiteral("JOSE")}});

    const QString outDir = dir.filePath(QStringLiteral("claims/march"));
    const PrintRun r = run(range(QDate(2024, 3, 1), QDate(2024, 3, 31), outDir));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // In name order the expected list puts the first-day admission's file at index 1, whose front
    // page must carry its first name.
    const QStringList files = QDir(outDir).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("%1_DE LA CRUZ_REYES_LEONORA.pdf").arg(inside),
                                  QStringLiteral("%1_VILLAFUERTE_JOSE.pdf").arg(firstDay)}));
    const QStringList pages = pdfPageTexts(QDir(outDir).filePath(files.value(1)));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QLatin1String("JOSE")));
    EXPECT_TRUE(r.out.contains(QLatin1String("2 summaries exported.")));
}

TEST_P(QorPrint, TheDemoHospitalsPostedSummariesAllExport)
{
    // Counts admissions with a posted CF4 that are not cancelled and have a discharge time; the
    // export must give exactly one file for each. DISTINCT counts an admission once even if it has
    // several CF4 rows.
    QSqlQuery q = dm->db_1.exec(QStringLiteral(
        "SELECT COUNT(DISTINCT H.ID) FROM HIS_PHICCF4 C INNER JOIN HIS_HOSPITALRECORD H ON H.ID = C.HOSPITALRECORDID"
        " WHERE C.CF4POSTED = 'Y' AND H.CANCELLED = 'N' AND H.DATETIMEDISCHARGED IS NOT NULL"));
    ASSERT_TRUE(q.next());
    const int posted = q.value(0).toInt();
    // More than three makes sure the demo data is really loaded, so an empty database cannot pass
    // by exporting nothing.
    ASSERT_GT(posted, 3);
    // From 2000 to tomorrow takes in today's discharges as well.
    const QDate first(2000, 1, 1), last = QDate::currentDate().addDays(1);
    const QString outDir = dir.filePath(QStringLiteral("all"));
    const PrintRun r = run(range(first, last, outDir));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(QDir(outDir).entryList(QDir::Files).size(), posted);
}

// An end of 9999-12-31, the last day the program accepts, must select exactly the files that an
// end one day earlier selects: the March discharge in, the February one out.
TEST_P(QorPrint, ARangeReachingTheLastDayOfTheCalendarExports)
{
    const qint64 discharged = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 31, 23, 59)}});
    const qint64 before = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 2, 29, 23, 0)}});
    QStringList files[2];
    const QDate ends[2] = {QDate(9999, 12, 31), QDate(9999, 12, 30)};
    for (int i = 0; i < 2; ++i) {
        const QString outDir = dir.filePath(QStringLiteral("open-ended-%1").arg(i));
        const PrintRun r = run(range(QDate(2024, 3, 1), ends[i], outDir));
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        files[i] = QDir(outDir).entryList(QDir::Files, QDir::Name);
    }
    EXPECT_EQ(files[0], files[1]);
    const QString all = files[0].join(u',');
    // The id is matched with its trailing '_' so it cannot match as the prefix of a longer id.
    EXPECT_TRUE(all.contains(QString::number(discharged) + u'_')) << qPrintable(all);
    EXPECT_FALSE(all.contains(QString::number(before) + u'_')) << qPrintable(all);
}

// Each unusable setting must fail before any output exists, with an error naming the problem, and
// a missing SQLite file must not be created just by trying to open it.
TEST_P(QorPrint, SettingsThatCannotWorkAreRefusedWithoutCreatingAnything)
{
    const qint64 admission = addAdmission();
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    const QString missingDb = dir.filePath(QStringLiteral("typo.db"));
    const QString bad = dir.filePath(QStringLiteral("bad-config.txt"));
    struct Case {
        const char* what;
        QString config; // written to bad-config.txt; empty: --config names /dev/zero
        const char* message;
    };
    const Case cases[] = {
        {"missing database file", QStringLiteral("driver:sqlite\ndb:") + missingDb + u'\n', "typo.db"},
        {"empty settings", QStringLiteral("\n"), "has no \"db:\" line"},
        {"bad port", QStringLiteral("driver:postgres\nserver:127.0.0.1:-1\ndb:x\n"), "line 2: the port"},
        {"endless device", QString(), "/dev/zero"},
    };
    for (const Case& c : cases) {
        QStringList arguments = single(QStringLiteral("ADMIN"), admission, out);
        // No config text means /dev/zero serves as the settings file, a device that never ends;
        // the run must end with an error naming it.
        if (c.config.isEmpty()) {
            arguments[1] = QStringLiteral("/dev/zero");
        } else {
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.config.toLocal8Bit());
            arguments[1] = bad;
        }
        const PrintRun r = run(arguments);
        EXPECT_NE(r.exitCode, 0) << c.what;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(r.err);
        EXPECT_FALSE(QFile::exists(out)) << c.what;
    }
    EXPECT_FALSE(QFile::exists(missingDb));
}

// The headless export and the in-process exportCf4 of the same admission, with an order and a
// medicine line, must give identical text page by page.
TEST_P(QorPrint, OneAdmissionPrintsTheSamePagesAsThePrintButton)
{
    const qint64 admission = addAdmission();
    addOrder(admission, at(2024, 3, 2, 10), QStringLiteral("CONTINUE CEFTRIAXONE"));
    addMedicine(admission, QStringLiteral("CEFTRIAXONE"), 4, 312.75, QStringLiteral("1 G"));
    const QString headless = dir.filePath(QStringLiteral("headless.pdf"));
    const PrintRun r = run(single(QStringLiteral("ADMIN"), admission, headless));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(pdfPageTexts(headless), pdfPageTexts(exportCf4(admission, QStringLiteral("button.pdf"))));
}

// For every name documentNames gives, the headless file and the in-process document built from
// reportNumber(name) must have the same page texts.
TEST_P(QorPrint, EveryDocumentOfOneAdmissionPrintsAsThePrintButtonDoes)
{
    const qint64 admission = addAdmission();
    insert(QStringLiteral("HIS_PHICDISCHARGESUMMARY"),
           {{QStringLiteral("HOSPRECID"), admission}, {QStringLiteral("COURSEINTHEWARD"), QStringLiteral("AFEBRILE ON DAY 3")}});
    insert(QStringLiteral("HIS_REFFERALLETTER"),
           {{QStringLiteral("HOSPRECID"), admission}, {QStringLiteral("REFFEREDTO"), QStringLiteral("DR. DIMAANO")}});
    for (const QString& document : Tf_Report::documentNames()) {
        SCOPED_TRACE(qPrintable(document));
        const QString headless = dir.filePath(document + QStringLiteral("-headless.pdf"));
        QStringList arguments = single(QStringLiteral("ADMIN"), admission, headless);
        // Replaces the --document value, so one argument list serves every document.
        arguments[arguments.indexOf(QStringLiteral("cf4"))] = document;
        const PrintRun r = run(arguments);
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
        const QString button = dir.filePath(document + QStringLiteral("-button.pdf"));
        report::exportPdf(*report->document(Tf_Report::reportNumber(document), admission), button);
        const QStringList pages = pdfPageTexts(headless);
        // Requiring a non-empty headless result keeps two empty exports from passing as equal.
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(pages, pdfPageTexts(button));
    }
}

// With --document all, one day gives eight files for the one admission: the CF4 under the plain
// name and every other document with its name as a suffix, in name order.
TEST_P(QorPrint, ARangeWithAllDocumentsGivesOneFilePerDocumentAndAdmission)
{
    const qint64 admission = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 14, 45)}});
    QStringList arguments = range(QDate(2024, 3, 5), QDate(2024, 3, 5), dir.filePath(QStringLiteral("march")));
    arguments << QStringLiteral("--document") << QStringLiteral("all");
    const PrintRun r = run(arguments);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    QStringList expected;
    for (const char* document : {"", "_abstract", "_cf3", "_discharge", "_ob", "_pcr", "_referral-form",
                                 "_referral-letter"})
        expected << QStringLiteral("%1_VILLAFUERTE_LEONORA%2.pdf").arg(admission).arg(QLatin1String(document));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("march"))).entryList(QDir::Files, QDir::Name), expected);

    // One document alone over the same range.
    arguments = range(QDate(2024, 3, 5), QDate(2024, 3, 5), dir.filePath(QStringLiteral("cf3")));
    arguments << QStringLiteral("--document") << QStringLiteral("cf3");
    ASSERT_EQ(run(arguments).exitCode, 0);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("cf3"))).entryList(QDir::Files),
              QStringList{QStringLiteral("%1_VILLAFUERTE_LEONORA_cf3.pdf").arg(admission)});
}


// SHA-256 of the whole file, or an empty array when it cannot be opened, so a test can tell
// whether the bytes changed across runs.
QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

#ifdef Q_OS_UNIX
// qor-print as runQorPrint runs it, but no file it writes may grow beyond maxBytes: a disk that
// fills up in the middle of a file.
PrintRun runOnAFullDisk(const QStringList& arguments, rlim_t maxBytes)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_PASSWORD"), QStringLiteral("admin123"));
    p.setProcessEnvironment(env);
    // Runs in the child before the program starts. RLIMIT_FSIZE caps the size any file the child
    // writes may reach, which behaves like a disk that fills up; setsid gives the child its own
    // session.
    p.setChildProcessModifier([maxBytes] {
        ::setsid();
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        // Soft and hard limit alike, so the child cannot raise it back.
        const rlimit limit{maxBytes, maxBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(QOR_PRINT_EXECUTABLE), arguments);
    // Two minutes at most; a run that hangs fails here, but its output is still returned for the
    // checks.
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}
#endif

// Every spelling of the settings file, including a hard link that shares no path with it, and with
// SQLite also the database and its journal, must be refused with status 6 and left byte for byte.
TEST_P(QorPrint, AnOutputThatIsTheSettingsOrTheDatabaseIsRefusedAndLeftAlone)
{
    const qint64 admission = addAdmission();
    struct Case {
        const char* what;
        QString out;
        const char* message;
    };
    std::vector<Case> cases = {
        {"the settings file", config, "it is the settings file"},
        {"the settings file spelt otherwise", dir.filePath(QStringLiteral("claims/../config.txt")),
         "it is the settings file"},
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("claims")));
#ifdef Q_OS_UNIX
    const QString link = dir.filePath(QStringLiteral("claims/link.pdf"));
    ASSERT_TRUE(QFile::link(config, link));
    cases.push_back({"a symbolic link to the settings", link, "it is the settings file"});
    const QString hard = dir.filePath(QStringLiteral("claims/hard.pdf"));
    ASSERT_EQ(::link(QFile::encodeName(config).constData(), QFile::encodeName(hard).constData()), 0);
    cases.push_back({"a hard link to the settings", hard, "it is the settings file"});
#endif
    // Only SQLite keeps its database in a file that the output could name.
    const QString database = testDb->settings().database;
    if (GetParam().engine == Engine::Sqlite) {
        cases.push_back({"the database", database, "it is the database"});
        cases.push_back({"the database's journal", database + QStringLiteral("-journal"), "a file of the database"});
    }
    // Digests are taken before any attempt; every refused run must leave both unchanged.
    const QByteArray settingsBefore = digestOf(config);
    const QByteArray databaseBefore = GetParam().engine == Engine::Sqlite ? digestOf(database) : QByteArray();
    for (const Case& c : cases) {
        const PrintRun r = run(single(QStringLiteral("ADMIN"), admission, c.out));
        EXPECT_EQ(r.exitCode, 6) << c.what << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(r.err);
    }
    EXPECT_EQ(digestOf(config), settingsBefore);
    if (GetParam().engine == Engine::Sqlite) {
        EXPECT_EQ(digestOf(database), databaseBefore);
        // The journal path was only named as an output, so nothing may have been created there.
        EXPECT_FALSE(QFile::exists(database + QStringLiteral("-journal")));
    }
    // Still a working setup afterwards.
    const QString out = dir.filePath(QStringLiteral("claims/out.pdf"));
    const PrintRun r = run(single(QStringLiteral("ADMIN"), admission, out));
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_FALSE(pdfPageTexts(out).isEmpty());
}

#ifdef Q_OS_UNIX
// Standard output goes to log.pdf, which is also the --out file, so the export would land in a
// stream the program holds open; it must refuse with status 6.
TEST_P(QorPrint, AnOutputTheProgramHasOpenIsRefused)
{
    // Its own output stream, sent to the file it is asked to write.
    const qint64 admission = addAdmission();
    const QString log = dir.filePath(QStringLiteral("log.pdf"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_PASSWORD"), QStringLiteral("admin123"));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.setStandardOutputFile(log);
    p.start(QStringLiteral(QOR_PRINT_EXECUTABLE), single(QStringLiteral("ADMIN"), admission, log));
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 6);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QLatin1String("a file qor-print has open")));
}

TEST_P(QorPrint, AnOutputThatCannotBeWrittenExitsWithSixAndKeepsWhatWasThere)
{
    const qint64 admission = addAdmission();
    // A short non-PDF earlier file whose bytes must survive every failed attempt.
    const QString existing = dir.filePath(QStringLiteral("earlier.pdf"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier export");
    }
    // A folder named like a PDF, so the refusal must come from the file's type, not its name.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a-folder.pdf")));
    struct Case {
        const char* what;
        QString out;
        rlim_t maxBytes; // 0: no limit
        const char* message;
    };
    // A folder and a device are rejected as not regular files; /proc and a missing parent folder
    // cannot be written; the 4096-byte cap makes writing over the existing file fail partway.
    const Case cases[] = {
        {"a folder", dir.filePath(QStringLiteral("a-folder.pdf")), 0, "not a regular file"},
        {"a device", QStringLiteral("/dev/full"), 0, "not a regular file"},
        {"a folder nobody may write in", QStringLiteral("/proc/qor-out.pdf"), 0, "Cannot write"},
        {"a missing folder", dir.filePath(QStringLiteral("nowhere/out.pdf")), 0, "Cannot write"},
        {"a disk that fills up", existing, 4096, "Cannot write"},
    };
    for (const Case& c : cases) {
        // maxBytes 0 runs normally; any other value runs under the file-size cap.
        const PrintRun r = c.maxBytes ? runOnAFullDisk(single(QStringLiteral("ADMIN"), admission, c.out), c.maxBytes)
                                      : run(single(QStringLiteral("ADMIN"), admission, c.out));
        EXPECT_EQ(r.exitCode, 6) << c.what << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(r.err);
    }
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("an earlier export"));
    // Hidden files count too, so a temporary copy left beside earlier.pdf would show up in the
    // filter.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("earlier")),
              QStringList{QStringLiteral("earlier.pdf")}); // no temporary file left beside it
}

// The referral letter is small enough that a whole file may sit in a write buffer, so a full disk
// may only show when the buffer is flushed or closed; even then the run must exit 6, not list the
// file, and keep the earlier bytes.
TEST_P(QorPrint, AnOutputSmallerThanAnyBufferOnAFullDiskExitsWithSixAndKeepsWhatWasThere)
{
    const qint64 admission = addAdmission();
    insert(QStringLiteral("HIS_REFFERALLETTER"),
           {{QStringLiteral("HOSPRECID"), admission}, {QStringLiteral("REFFEREDTO"), QStringLiteral("DR. DIMAANO")}});
    const QString existing = dir.filePath(QStringLiteral("letter.pdf"));
    // No room at all, and room for part of a file smaller than the program's write buffers.
    for (const rlim_t room : {rlim_t(1), rlim_t(8192)}) {
        SCOPED_TRACE(room);
        {
            // Rewritten each round so both limits start from the same earlier file.
            QFile f(existing);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("an earlier export");
        }
        QStringList arguments = single(QStringLiteral("ADMIN"), admission, existing);
        arguments[arguments.indexOf(QStringLiteral("cf4"))] = QStringLiteral("referral-letter");
        const PrintRun r = runOnAFullDisk(arguments, room);
        EXPECT_EQ(r.exitCode, 6) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String("Cannot write"))) << qPrintable(r.err);
        // A file that failed must not be reported on standard output as written.
        EXPECT_FALSE(r.out.contains(QLatin1String("letter.pdf"))) << qPrintable(r.out);
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("an earlier export"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("letter")),
                  QStringList{QStringLiteral("letter.pdf")});
    }
    // With room the same command writes the letter: the limit was the only fault.
    QStringList arguments = single(QStringLiteral("ADMIN"), admission, existing);
    arguments[arguments.indexOf(QStringLiteral("cf4"))] = QStringLiteral("referral-letter");
    ASSERT_EQ(run(arguments).exitCode, 0);
    // The same letter with no limit stays under 16384 bytes, which keeps the earlier rounds
    // testing a file no bigger than a buffer.
    EXPECT_LT(QFileInfo(existing).size(), 16384) << "no longer smaller than a write buffer";
    EXPECT_FALSE(pdfPageTexts(existing).isEmpty());
}

// Two admissions times eight documents make 16 files. Under each cap the files named on standard
// output must be exactly the files in the folder, hidden ones included, each ending in %%EOF; the
// listed and not-written counts must add up to 16 and match the closing count line.
TEST_P(QorPrint, ABatchOfEveryDocumentOnAFullDiskListsOnlyWholeFiles)
{
    addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 14, 45)}});
    addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 6, 9, 0)}});
    const QString outDir = dir.filePath(QStringLiteral("full"));
    QStringList arguments = range(QDate(2024, 3, 1), QDate(2024, 3, 31), outDir);
    arguments << QStringLiteral("--document") << QStringLiteral("all");
    // Three caps, so the limit bites after different amounts of written data.
    for (const rlim_t room : {rlim_t(1), rlim_t(4096), rlim_t(20000)}) {
        SCOPED_TRACE(room);
        // Each round starts from an empty folder so files from the round before cannot count.
        QDir(outDir).removeRecursively();
        const PrintRun r = runOnAFullDisk(arguments, room);
        EXPECT_EQ(r.exitCode, 6) << qPrintable(r.err);
        QStringList listed;
        // Only stdout lines ending in .pdf count as listed files; their folder part is dropped so
        // they compare with entryList names.
        for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts))
            if (line.endsWith(QLatin1String(".pdf")))
                listed << QFileInfo(line).fileName();
        listed.sort();
        // What is listed is exactly what is there, and every one of those is a whole PDF.
        EXPECT_EQ(QDir(outDir).entryList(QDir::Files | QDir::Hidden, QDir::Name), listed);
        for (const QString& name : std::as_const(listed)) {
            QFile f(QDir(outDir).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // A PDF ends with %%EOF, and finding it within the last 32 bytes tells a whole file
            // from one cut short.
            EXPECT_TRUE(f.readAll().right(32).contains("%%EOF")) << qPrintable(name) << " is cut short";
        }
        const int notWritten = int(r.err.count(QLatin1String("qor-print: not written: ")));
        EXPECT_EQ(int(listed.size()) + notWritten, 16) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QStringLiteral("%1 files written, %2 files not written")
                                       .arg(listed.size()).arg(notWritten)))
            << qPrintable(r.err);
    }
}

// An export must be 0600 even when it replaces a file that had every permission, and a batch file
// likewise; only after the settings gain sharedoutput: yes is a new export 0640.
TEST_P(QorPrint, ExportsAreReadableByTheirOwnerOnlyUnlessTheSettingsShareThem)
{
    const qint64 admission = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 14, 45)}});
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    {
        QFile earlier(own); // an earlier export that everyone could read
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("old");
        // 0x7777 sets every flag QFile::Permissions has, for owner, user, group and other alike.
        earlier.setPermissions(QFile::Permissions(0x7777));
    }
    ASSERT_EQ(run(single(QStringLiteral("ADMIN"), admission, own)).exitCode, 0);
    ASSERT_EQ(run(range(QDate(2024, 3, 1), QDate(2024, 3, 31), dir.filePath(QStringLiteral("own")))).exitCode, 0);
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("sharedoutput: yes\n");
    }
    const QString shared = dir.filePath(QStringLiteral("shared.pdf"));
    ASSERT_EQ(run(single(QStringLiteral("ADMIN"), admission, shared)).exitCode, 0);
    // Permission bits of the file, or 0777 when stat fails, so a missing file fails every check
    // below.
    const auto mode = [](const QString& path) {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0777u;
    };
    EXPECT_EQ(mode(own), 0600u);
    const QStringList batch = QDir(dir.filePath(QStringLiteral("own"))).entryList(QDir::Files);
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("own/")) + batch.first()), 0600u);
    EXPECT_EQ(mode(shared), 0640u);
}
#endif

// An installation's own template folder, named by QOR_FORMS_DIR: every way of pointing the output
// into it, by path, by a ../ and ./ spelling, as a new file there, at a background, or through a
// link to a template or to the folder, must be refused with 6 and leave the folder as it was.
TEST_P(QorPrint, AnOutputAmongTheFormTemplatesIsRefusedAndLeftAlone)
{
    // The templates as an installation keeps them, in a folder of its own.
    const QString forms = dir.filePath(QStringLiteral("forms"));
    ASSERT_TRUE(QDir().mkpath(forms + QStringLiteral("/backgrounds")));
    const QDir source(QStringLiteral(QOR_FORMS_SOURCE_DIR));
    for (const QString& name : source.entryList({QStringLiteral("*.json")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), QDir(forms).filePath(name)));
    for (const QString& name : QDir(source.filePath(QStringLiteral("backgrounds"))).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(QStringLiteral("backgrounds/") + name),
                                QDir(forms).filePath(QStringLiteral("backgrounds/") + name)));
    qputenv("QOR_FORMS_DIR", QFile::encodeName(forms));
    // Clears QOR_FORMS_DIR on every way out of the test, including an ASSERT's early return.
    struct Unset {
        ~Unset() { qunsetenv("QOR_FORMS_DIR"); }
    } unset;
    const qint64 admission = addAdmission();
    const QString templ = QDir(forms).filePath(QStringLiteral("frp_CF4.json"));
    const QByteArray before = digestOf(templ);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("claims"))));
    std::vector<std::pair<const char*, QString>> cases = {
        {"a template", templ},
        {"a template spelt otherwise", dir.filePath(QStringLiteral("claims/../forms/./frp_CF4.json"))},
        {"a new file beside the templates", QDir(forms).filePath(QStringLiteral("cf4.pdf"))},
        {"a form background", QDir(forms).filePath(QStringLiteral("backgrounds/cf4_front.svg"))},
    };
#ifdef Q_OS_UNIX
    const QString link = dir.filePath(QStringLiteral("claims/link.pdf"));
    ASSERT_TRUE(QFile::link(templ, link));
    cases.push_back({"a link to a template", link});
    const QString linkedFolder = dir.filePath(QStringLiteral("claims/forms-link"));
    ASSERT_TRUE(QFile::link(forms, linkedFolder));
    cases.push_back({"a new file through a link to the folder", linkedFolder + QStringLiteral("/new.pdf")});
#endif
    for (const auto& [what, out] : cases) {
        const PrintRun r = run(single(QStringLiteral("ADMIN"), admission, out));
        EXPECT_EQ(r.exitCode, 6) << what << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String("folder of the form templates"))) << what << ": " << qPrintable(r.err);
    }
    EXPECT_EQ(digestOf(templ), before);
    // New names inside the folder, whether direct or through the folder link, must not have been
    // created.
    EXPECT_FALSE(QFile::exists(QDir(forms).filePath(QStringLiteral("cf4.pdf"))));
    EXPECT_FALSE(QFile::exists(QDir(forms).filePath(QStringLiteral("new.pdf"))));
    // The templates still print.
    const QString out = dir.filePath(QStringLiteral("claims/out.pdf"));
    EXPECT_EQ(run(single(QStringLiteral("ADMIN"), admission, out)).exitCode, 0);
    EXPECT_FALSE(pdfPageTexts(out).isEmpty());
}

#ifdef Q_OS_UNIX
// Under a 4096-byte cap both CF4 summaries fail: stdout reports 0 exported, stderr counts 2 not
// written, and the folder holds nothing at all, not even a hidden temporary file.
TEST_P(QorPrint, ABatchOnAFullDiskWritesNothingUnderAFinalNameAndSaysSo)
{
    addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 14, 45)}});
    addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 6, 9, 0)}});
    const QString outDir = dir.filePath(QStringLiteral("full"));
    const PrintRun r = runOnAFullDisk(range(QDate(2024, 3, 1), QDate(2024, 3, 31), outDir), 4096);
    EXPECT_EQ(r.exitCode, 6) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QLatin1String("0 summaries exported."))) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains(QLatin1String("0 files written, 2 files not written"))) << qPrintable(r.err);
    EXPECT_EQ(QDir(outDir).entryList(QDir::Files | QDir::Hidden), QStringList());
}
#endif

#ifdef Q_OS_UNIX
// Kills the batch three times at a random point and requires every .pdf present to be whole,
// starting with %PDF- and ending with %%EOF, with the last one readable. The counts printed at the
// end only show where each kill fell.
TEST_P(QorPrint, ABatchKilledAtAnyMomentLeavesOnlyWholeFilesUnderFinalNames)
{
    // Every document of every posted summary of the demo hospital: dozens of files, killed at a
    // moment of its own each time.
    const QString all = QDate(2000, 1, 1).toString(Qt::ISODate), end = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    int killedAfter[3] = {};
    for (int round = 0; round < 3; ++round) {
        const QString outDir = dir.filePath(QStringLiteral("killed-%1").arg(round));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QOR_PASSWORD"), QStringLiteral("admin123"));
        p.setProcessEnvironment(env);
        p.setChildProcessModifier([] { ::setsid(); });
        p.start(QStringLiteral(QOR_PRINT_EXECUTABLE),
                {QStringLiteral("--config"), config, QStringLiteral("--user"), QStringLiteral("ADMIN"),
                 QStringLiteral("--discharged-from"), all, QStringLiteral("--discharged-to"), end,
                 QStringLiteral("--document"), QStringLiteral("all"), QStringLiteral("--out-dir"), outDir});
        ASSERT_TRUE(p.waitForStarted());
        // Past start-up and sign-in, into the files: the first one written, then a while more.
        while (p.state() == QProcess::Running && !p.canReadLine())
            p.waitForReadyRead(100);
        // Uniform from 50 to 1499 ms, since bounded excludes its upper end.
        QThread::msleep(QRandomGenerator::global()->bounded(50u, 1500u));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(30000));
        const QStringList files = QDir(outDir).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        killedAfter[round] = int(files.size());
        for (const QString& name : files) {
            QFile f(QDir(outDir).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
            const QByteArray bytes = f.readAll();
            EXPECT_TRUE(bytes.startsWith("%PDF-")) << qPrintable(name);
            EXPECT_TRUE(bytes.right(32).contains("%%EOF")) << qPrintable(name) << " is cut short";
        }
        if (!files.isEmpty()) {
            // The last file by name must also parse into pages, not just carry the start and end
            // markers.
            EXPECT_FALSE(pdfPageTexts(QDir(outDir).filePath(files.last())).isEmpty());
        }
    }
    std::cout << "killed after " << killedAfter[0] << ", " << killedAfter[1] << " and " << killedAfter[2]
              << " whole files\n";
}
#endif

// A folder occupying the second summary's file name makes exactly one file fail: the written path
// is listed on stdout in native separators and the blocked one only on stderr, with the counts 1
// written, 1 not written and 1 of 2 summaries incomplete, and status 6.
TEST_P(QorPrint, ABatchListsWhatItWroteAndWhatFailedAndExitsNonZero)
{
    const qint64 first = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 14, 45)},
                                       {QStringLiteral("FIRSTNAME"), QStringLiteral("ANA")}});
    const qint64 second = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 6, 9, 0)},
                                        {QStringLiteral("FIRSTNAME"), QStringLiteral("BEA")}});
    const QString outDir = dir.filePath(QStringLiteral("march"));
    // A folder squats on the second summary's file name.
    const QString blocked = QStringLiteral("%1_VILLAFUERTE_BEA.pdf").arg(second);
    ASSERT_TRUE(QDir().mkpath(QDir(outDir).filePath(blocked)));
    const PrintRun r = run(range(QDate(2024, 3, 1), QDate(2024, 3, 31), outDir));
    EXPECT_EQ(r.exitCode, 6) << qPrintable(r.err);
    const QString written = QDir(outDir).filePath(QStringLiteral("%1_VILLAFUERTE_ANA.pdf").arg(first));
    EXPECT_TRUE(r.out.contains(QDir::toNativeSeparators(written))) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(blocked)) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QLatin1String("1 summary exported."))) << qPrintable(r.out);
    EXPECT_TRUE(r.err.contains(QLatin1String("not written: ") + QDir::toNativeSeparators(QDir(outDir).filePath(blocked))))
        << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QLatin1String("1 file written, 1 file not written; 1 of 2 summaries incomplete.")))
        << qPrintable(r.err);
    EXPECT_FALSE(pdfPageTexts(written).isEmpty());
}

// The configured SQLite database itself carries the name the batch would give the admission's
// export, inside the output folder; the batch must refuse with status 6 and leave the database's
// bytes unchanged.
TEST_P(QorPrint, ABatchNeverWritesOverTheDatabaseEvenWhenItHasTheNameOfAnExport)
{
    if (GetParam().engine != Engine::Sqlite)
        GTEST_SKIP() << "only a database file can stand in the output folder";
    const qint64 admission = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 14, 45)}});
    const QString outDir = dir.filePath(QStringLiteral("claims"));
    ASSERT_TRUE(QDir().mkpath(outDir));
    const QString database = QDir(outDir).filePath(QStringLiteral("%1_VILLAFUERTE_LEONORA.pdf").arg(admission));
    f_Report = nullptr; // let go of the file before copying it
    report.reset();
    dm_1 = nullptr;
    dm.reset();
    ASSERT_TRUE(QFile::copy(testDb->settings().database, database));
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The config now names only the copy, so the child opens the very file that sits under the
        // export's name.
        f.write(QStringLiteral("driver:sqlite\ndb:%1\n").arg(database).toLocal8Bit());
    }
    const QByteArray before = digestOf(database);
    const PrintRun r = run(range(QDate(2024, 3, 1), QDate(2024, 3, 31), outDir));
    EXPECT_EQ(r.exitCode, 6) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QLatin1String("it is the database"))) << qPrintable(r.err);
    EXPECT_EQ(digestOf(database), before);
}

#ifdef Q_OS_LINUX
// Lists the program's shared libraries with ldd: Qt's GUI module must be linked and the widgets
// module must not be. Skips where ldd cannot run.
TEST(QorPrintProgram, RunsWithoutTheWidgetLibrary)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(QOR_PRINT_EXECUTABLE)});
    if (!ldd.waitForFinished(30000) || ldd.exitCode() != 0)
        GTEST_SKIP() << "ldd is not available";
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    EXPECT_TRUE(libraries.contains(QLatin1String("Qt6Gui")));
    EXPECT_FALSE(libraries.contains(QLatin1String("Qt6Widgets"))) << qPrintable(libraries);
}
#endif

// Each date outside 1753-01-01 to 9999-12-31, or not strictly YYYY-MM-DD, is a usage error with
// status 2 on either bound, and no output folder is created. The list covers year 0 or 10000, a
// sign, month 13 or 00, February 30 and a single-digit month and day.
TEST_P(QorPrint, DatesNoDatabaseCanHoldAreAUsageErrorOnEveryEngine)
{
    addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 14, 45)}});
    const QString outDir = dir.filePath(QStringLiteral("claims"));
    const char* dates[] = {"-2026-01-01", "0000-01-01", "10000-01-01", "2024-13-01", "2024-02-30",
                           "1752-12-31", "+2024-01-01", "2024-1-5", "2024-00-10"};
    for (const char* date : dates) {
        for (const bool from : {true, false}) {
            QStringList arguments = range(QDate(2024, 3, 1), QDate(2024, 3, 31), outDir);
            // Replaces only the value after the chosen option, so the other bound stays valid.
            arguments[arguments.indexOf(from ? QStringLiteral("--discharged-from") : QStringLiteral("--discharged-to")) + 1] =
                QLatin1String(date);
            const PrintRun r = run(arguments);
            EXPECT_EQ(r.exitCode, 2) << date << ": " << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(QLatin1String("takes a date from 1753-01-01 to 9999-12-31")))
                << date << ": " << qPrintable(r.err);
        }
    }
    EXPECT_FALSE(QFile::exists(outDir));
    // The first and last days a database can hold are dates like any other.
    const PrintRun r = run(range(QDate(1753, 1, 1), QDate(9999, 12, 31), outDir));
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QLatin1String("summaries exported."))) << qPrintable(r.out);
}

#ifdef Q_OS_UNIX
// Sixty summaries, and once the batch prints its first line the server refuses and drops
// connections for a second. The batch must recover and export all sixty with status 0, report no
// file as not written and show no "Unable to free statement" error.
TEST_P(QorPrint, ABatchSurvivesAShortServerOutageAndReportsOnlyWhatReallyFailed)
{
    if (GetParam().engine == Engine::Sqlite)
        GTEST_SKIP() << "an embedded file has no server to lose";
    constexpr int kSummaries = 60;
    // i % 28 keeps every day valid in March and spreads the summaries over 28 days, e.g. i = 30
    // falls on 3 March.
    for (int i = 0; i < kSummaries; ++i)
        addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 1 + i % 28, 9, 0)},
                      {QStringLiteral("FIRSTNAME"), QStringLiteral("P%1").arg(i)}});
    const QString outDir = dir.filePath(QStringLiteral("march"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_PASSWORD"), QStringLiteral("admin123"));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStringLiteral(QOR_PRINT_EXECUTABLE), range(QDate(2024, 3, 1), QDate(2024, 3, 31), outDir));
    ASSERT_TRUE(p.waitForStarted());
    while (p.state() == QProcess::Running && !p.canReadLine())
        p.waitForReadyRead(100);
    // The outage must fall while the batch is still running, or it tests nothing.
    ASSERT_EQ(p.state(), QProcess::Running) << "the batch ended before the outage";
    // A server restart of one second in the middle of the range.
    testDb->refuseConnections(true);
    testDb->endConnections();
    QThread::msleep(1000);
    testDb->refuseConnections(false);
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(err);
    EXPECT_TRUE(out.contains(QStringLiteral("%1 summaries exported.").arg(kSummaries))) << qPrintable(out);
    EXPECT_EQ(QDir(outDir).entryList(QDir::Files).size(), kSummaries);
    EXPECT_FALSE(err.contains(QLatin1String("Unable to free statement"))) << qPrintable(err);
    EXPECT_FALSE(err.contains(QLatin1String("not written"))) << qPrintable(err);
}

// With the server refusing until the batch ends, the batch must stop after one failed file with
// status 1 and say how many were not tried: with 30 summaries and 7 written, 30 − 7 − 1 = 22.
TEST_P(QorPrint, ABatchWhoseServerStaysAwayStopsOnceAndSaysHowManyWereNotTried)
{
    if (GetParam().engine == Engine::Sqlite)
        GTEST_SKIP() << "an embedded file has no server to lose";
    constexpr int kSummaries = 30;
    for (int i = 0; i < kSummaries; ++i)
        addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 1 + i % 28, 9, 0)},
                      {QStringLiteral("FIRSTNAME"), QStringLiteral("P%1").arg(i)}});
    const QString outDir = dir.filePath(QStringLiteral("march"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_PASSWORD"), QStringLiteral("admin123"));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QStringLiteral(QOR_PRINT_EXECUTABLE), range(QDate(2024, 3, 1), QDate(2024, 3, 31), outDir));
    ASSERT_TRUE(p.waitForStarted());
    while (p.state() == QProcess::Running && !p.canReadLine())
        p.waitForReadyRead(100);
    ASSERT_EQ(p.state(), QProcess::Running) << "the batch ended before the outage";
    testDb->refuseConnections(true);
    testDb->endConnections();
    const bool finished = p.waitForFinished(120000);
    // Connections are allowed again before the ASSERT, so a timeout cannot leave the server
    // refusing for later tests.
    testDb->refuseConnections(false);
    ASSERT_TRUE(finished);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << qPrintable(err);
    const int written = int(QDir(outDir).entryList(QDir::Files).size());
    EXPECT_LT(written, kSummaries);
    // One summary failed for good (its one file, once); the rest were not tried.
    EXPECT_EQ(err.count(QLatin1String("not written: ")), 1) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("%1 of %2 summaries were not tried.").arg(kSummaries - written - 1).arg(kSummaries)))
        << qPrintable(err);
    EXPECT_FALSE(err.contains(QLatin1String("Unable to free statement"))) << qPrintable(err);
    EXPECT_EQ(err.count(QLatin1String("qor-print: ")), 3) << qPrintable(err); // the failure, the count, the stop
}
#endif

// Every refusal has its own exit status and message and creates no output: 2 for usage, 3 for
// sign-in, 4 for a user without posting right, 5 for an unknown admission, 6 for an output that
// cannot be written.
TEST_P(QorPrint, RefusalsExitWithTheirOwnStatus)
{
    const qint64 admission = addAdmission();
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    // An existing file used as a folder, so no path below it can be created.
    const QString aFile = dir.filePath(QStringLiteral("config.txt"));
    struct Case {
        const char* what;
        QStringList arguments;
        QString password;
        int status;
        const char* message;
    };
    // Wrong password, unknown user and cancelled user share one message, so stderr does not tell
    // them apart; --document all is accepted for a range only, and for one admission it counts as
    // an unknown document.
    const Case cases[] = {
        {"wrong password", single(QStringLiteral("ADMIN"), admission, out), QStringLiteral("nimda321"), 3,
         "wrong user name or password"},
        {"unknown user", single(QStringLiteral("NOBODY"), admission, out), QStringLiteral("admin123"), 3,
         "wrong user name or password"},
        {"cancelled user", single(QStringLiteral("FORMER"), admission, out), QStringLiteral("former123"), 3,
         "wrong user name or password"},
        {"no posting right", single(QStringLiteral("DOCTOR"), admission, out), QStringLiteral("doctor123"), 4,
         "no posting right"},
        {"unknown admission", single(QStringLiteral("ADMIN"), 999999, out), QStringLiteral("admin123"), 5,
         "no admission 999999"},
        {"unwritable folder", single(QStringLiteral("ADMIN"), admission, aFile + QStringLiteral("/out.pdf")),
         QStringLiteral("admin123"), 6, "Cannot write"},
        {"unwritable range folder", range(QDate(2024, 3, 1), QDate(2024, 3, 31), aFile + QStringLiteral("/claims")),
         QStringLiteral("admin123"), 6, "Cannot create"},
        {"no password", single(QStringLiteral("ADMIN"), admission, out), QString(), 2, "QOR_PASSWORD"},
        {"all for one admission", single(QStringLiteral("ADMIN"), admission, out) << QStringLiteral("--document")
                                                                                 << QStringLiteral("all"),
         QStringLiteral("admin123"), 2, "Unknown document"},
        {"unknown document", single(QStringLiteral("ADMIN"), admission, out) << QStringLiteral("--document")
                                                                             << QStringLiteral("invoice"),
         QStringLiteral("admin123"), 2, "Unknown document"},
        {"a folder for one admission", single(QStringLiteral("ADMIN"), admission, out)
                                           << QStringLiteral("--out-dir") << dir.path(),
         QStringLiteral("admin123"), 2, "--out-dir is for a date range"},
        {"a file for a range", range(QDate(2024, 3, 1), QDate(2024, 3, 31), dir.path()) << QStringLiteral("--out") << out,
         QStringLiteral("admin123"), 2, "--out is for one admission"},
        {"password on the command line", single(QStringLiteral("ADMIN"), admission, out)
                                             << QStringLiteral("--password") << QStringLiteral("admin123"),
         QStringLiteral("admin123"), 2, "password"},
    };
    for (const Case& c : cases) {
        const PrintRun r = run(c.arguments, c.password);
        EXPECT_EQ(r.exitCode, c.status) << c.what << ": " << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.what << ": " << qPrintable(r.err);
        // out.pdf stays absent after every case, so no refusal began writing.
        EXPECT_FALSE(QFile::exists(out)) << c.what;
    }
}

// One instantiation per engine; tests that need SQLite or a server skip themselves on the others.
INSTANTIATE_TEST_SUITE_P(Engines, QorPrint, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
