/*
 * A gtest fixture, parameterized by database engine, that gives each test a fresh test database, a
 * connected data module and a report container. Rows are inserted through the data module's
 * connection. addAdmission writes a hospital record and its CF4 summary from defaults that the
 * caller's maps may override, and addOrder and addMedicine attach rows to that admission by its
 * id. cf4 must open the stored admission before it builds the document; exportCf4 writes the
 * result as a PDF inside the fixture's temporary directory. The free helpers build timestamps, run
 * the qor-print executable in its own session, and find a template item by its source.
 */
#include "Cf4Fixture.h"

#include "PageOutput.h"
#include "StoredAdmission.h"

#include <QProcess>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qor::test {

// Order matters: the database must exist before either connection opens on its settings, and the
// report container is built on *dm, so dm must come first. dm_1 and f_Report are not fixture
// members; they are pointed at this test's objects here and cleared in TearDown.
void Cf4Fixture::SetUp()
{
    testDb = std::make_unique<TestDb>(GetParam(), true);
    dm = std::make_unique<Tdm_1>();
    dm_1 = dm.get();
    dm->db_1.open(testDb->settings());
    report = std::make_unique<Tf_Report>(*dm);
    f_Report = report.get();
    report->db_1.open(testDb->settings());
    report->setConfig(Config{});
}

// Tears down in reverse order. The plain pointers are cleared before their objects are destroyed,
// and the database goes last, after both connections that use it.
void Cf4Fixture::TearDown()
{
    f_Report = nullptr;
    report.reset();
    dm_1 = nullptr;
    dm.reset();
    testDb.reset();
}

qlonglong Cf4Fixture::insert(const QString& table, const QVariantMap& values)
{
    // The qualified name is needed because the member function would otherwise hide the free
    // test::insert.
    return test::insert(dm->db_1, table, values);
}

qint64 Cf4Fixture::addAdmission(const QVariantMap& admission, const QVariantMap& summary)
{
    // Static, so the count continues across every test and engine in one process. The first
    // admission is 7001, with case number "2024-7001"; each later one gets the next number, even
    // when the database is fresh.
    static qint64 next = 7001;
    const qint64 id = next++;
    QVariantMap row{{QStringLiteral("ID"), id},
                    {QStringLiteral("CASENO"), QStringLiteral("2024-%1").arg(id)},
                    {QStringLiteral("LASTNAME"), QStringLiteral("VILLAFUERTE")},
                    {QStringLiteral("FIRSTNAME"), QStringLiteral("LEONORA")},
                    {QStringLiteral("MIDDLENAME"), QStringLiteral("SAMSON")},
                    {QStringLiteral("SEX"), QStringLiteral("FEMALE")},
                    {QStringLiteral("AGE"), QStringLiteral("47")},
                    {QStringLiteral("AGEYY"), 47},
                    {QStringLiteral("DATETIMEADMITTED"), at(2024, 3, 1, 8, 30)},
                    {QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 14, 45)},
                    {QStringLiteral("ADMITINGDIAGNOSIS"), QStringLiteral("ACUTE PYELONEPHRITIS")},
                    {QStringLiteral("PRINCIPALDIAGNOSIS"), QStringLiteral("ACUTE PYELONEPHRITIS, LEFT")},
                    {QStringLiteral("CHIEFCOMPLAINT"), QStringLiteral("FLANK PAIN AND FEVER")},
                    {QStringLiteral("ATNDGPHYSNAME"), QStringLiteral("DR. HERMINIO QUISUMBING")},
                    {QStringLiteral("DISPOSITIONID"), 6},
                    {QStringLiteral("PHICPATIDNO"), QStringLiteral("19-876543210-5")},
                    {QStringLiteral("PHICCLASSID"), 13},
                    {QStringLiteral("CANCELLED"), QStringLiteral("N")}};
    // QVariantMap::insert overwrites existing keys, so the caller's columns replace the defaults
    // and any new keys are added.
    for (auto it = admission.cbegin(); it != admission.cend(); ++it)
        row.insert(it.key(), it.value());
    insert(QStringLiteral("HIS_HOSPITALRECORD"), row);

    // The summary row is linked to the admission through HOSPITALRECORDID, which holds the same
    // id.
    QVariantMap cf4{{QStringLiteral("HOSPITALRECORDID"), id},
                    {QStringLiteral("HISTORYOFPRESENTILLNESS"),
                     QStringLiteral("TWO DAYS OF LEFT FLANK PAIN WITH FEVER AND CHILLS.")},
                    {QStringLiteral("OBAPPLICABLE"), QStringLiteral("Y")},
                    {QStringLiteral("SYSTOLIC"), QStringLiteral("130")},
                    {QStringLiteral("DIALOTIC"), QStringLiteral("85")},
                    {QStringLiteral("VITALHR"), QStringLiteral("98")},
                    {QStringLiteral("VITALRR"), QStringLiteral("20")},
                    {QStringLiteral("VITALTEMP"), QStringLiteral("38.9")},
                    {QStringLiteral("CF4POSTED"), QStringLiteral("Y")}};
    for (auto it = summary.cbegin(); it != summary.cend(); ++it)
        cf4.insert(it.key(), it.value());
    insert(QStringLiteral("HIS_PHICCF4"), cf4);
    return id;
}

// Writes one doctor's order for the admission; validated and cancelled are stored as "Y" or "N".
void Cf4Fixture::addOrder(qint64 admission, const QDateTime& ordered, const QString& text, bool validated,
                          bool cancelled)
{
    insert(QStringLiteral("HIS_DOCTORSORDER"),
           {{QStringLiteral("HOSPITALRECNO"), admission},
            {QStringLiteral("DATEORDERED"), ordered},
            {QStringLiteral("DOCTORSORDER"), text},
            {QStringLiteral("ORDERTYPE"), QStringLiteral("D")},
            {QStringLiteral("VALIDATE"), validated ? QStringLiteral("Y") : QStringLiteral("N")},
            {QStringLiteral("STATUS"), QStringLiteral("SAVED")},
            {QStringLiteral("EXCLUDE"), QStringLiteral("N")},
            {QStringLiteral("CANCELLED"), cancelled ? QStringLiteral("Y") : QStringLiteral("N")}});
}

void Cf4Fixture::addMedicine(qint64 admission, const QString& generic, double quantity, double unitCost,
                             const QString& dosage)
{
    insert(QStringLiteral("HIS_PHICDRUGS"),
           {{QStringLiteral("HOSPID"), admission},
            {QStringLiteral("DRUGCODE"), QStringLiteral("FIX%1").arg(generic.left(8))},
            {QStringLiteral("GENERIC"), generic},
            {QStringLiteral("FORM"), QStringLiteral("TABLET")},
            {QStringLiteral("QTY"), quantity},
            {QStringLiteral("COST"), unitCost},
            {QStringLiteral("DOSSAGE"), dosage},
            {QStringLiteral("FREQNAME"), QStringLiteral("TID")},
            {QStringLiteral("ROUTENAME"), QStringLiteral("ORAL")},
            {QStringLiteral("CANCELLED"), QStringLiteral("N")}});
}

report::ReportDocument Cf4Fixture::cf4(qint64 admission)
{
    // The admission's stored rows must be opened into the data module before the report reads
    // them.
    if (!forms::openStoredAdmission(*dm, admission))
        throw std::runtime_error("no such admission");
    // The result is dereferenced and returned by value.
    return *report->document(1, admission);
}

QString Cf4Fixture::exportCf4(qint64 admission, const QString& name)
{
    // The file lies inside the QTemporaryDir, which is removed along with the fixture.
    const QString path = dir.filePath(name);
    report::exportPdf(cf4(admission), path);
    return path;
}

QDateTime at(int y, int mo, int d, int h, int mi)
{
    // The seconds are always zero; the hour and minute default to midnight.
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

PrintRun runQorPrint(const QStringList& arguments, const QString& password)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited QOR_PASSWORD is removed first, so only the password passed here can reach the
    // child. A null QString leaves the variable unset, while an empty but non-null string sets it
    // to empty.
    env.remove(QStringLiteral("QOR_PASSWORD"));
    if (!password.isNull())
        env.insert(QStringLiteral("QOR_PASSWORD"), password);
    p.setProcessEnvironment(env);
#ifdef Q_OS_UNIX
    // setsid runs the child in a new session without a controlling terminal.
    p.setChildProcessModifier([] { ::setsid(); }); // no terminal to ask a password on
#endif
    p.start(QStringLiteral(QOR_PRINT_EXECUTABLE), arguments);
    // Waits up to two minutes. A timeout is recorded as a test failure, but the exit code and both
    // output streams are still returned.
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Returns nullptr when the page name is unknown. Otherwise it returns the first item on that page
// whose "dataset.field" equals the source, ignoring case, or nullptr if none does.
const report::ItemDef* fieldOn(const report::TemplateDef& form, const QString& page, const QString& source)
{
    const int index = form.pageIndex(page);
    if (index < 0)
        return nullptr;
    for (const report::ItemDef& item : form.pages[index].items)
        if ((item.dataset + QLatin1Char('.') + item.field).compare(source, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

} // namespace qor::test
