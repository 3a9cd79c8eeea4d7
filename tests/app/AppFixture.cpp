/*
 * Drives the program's real windows over a test database. open makes the database and switches
 * into a temporary working folder that holds its config.txt; startUp creates and shows the
 * windows; close undoes both in reverse order. The direct db connection opens on first use and is
 * dropped in close before the TestDb it came from. The insert helpers arrange admissions and
 * summaries through that connection, and listedIds reads the main list's dataset once its search
 * has ended.
 */
#include "AppFixture.h"

#include "AppWindows.h"
#include "MainScreen.h"
#include "SignInScreen.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>

namespace qor::test {

// previousDir_ is saved before the switch so close can restore it; a failed ASSERT_TRUE returns
// from open before the working folder changes.
void AppHarness::open(const EngineCase& engine)
{
    testDb = std::make_unique<TestDb>(engine, true);
    previousDir_ = QDir::currentPath();
    ASSERT_TRUE(workDir_.isValid());
    QDir::setCurrent(workDir_.path()); // config.txt is looked up in the working folder
    writeConfig(testDb->configText());
}

void AppHarness::close()
{
    // Windows are torn down only when startUp created them, and before the connection, folder and
    // database are reset.
    if (windows_)
        app::destroyWindows();
    windows_ = false;
    db_.reset();
    QDir::setCurrent(previousDir_);
    testDb.reset();
}

void AppHarness::writeConfig(const QString& text)
{
    const QString path = QDir(workDir_.path()).filePath(QStringLiteral("config.txt"));
    // The old file is removed first, so empty text leaves no config.txt and any other text
    // replaces the file entirely.
    QFile::remove(path);
    if (text.isEmpty())
        return;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written in the local 8-bit encoding; the file closes when f goes out of scope.
    f.write(text.toLocal8Bit());
}

void AppHarness::startUp()
{
    app::createWindows();
    windows_ = true;
    f_Main->show();
    // The start-up runs once the event loop takes over after the first showing.
    QCoreApplication::processEvents();
    // Waits for the first list, so each test begins from a loaded main window.
    MainScreen(f_Main).waitForList();
}

void AppHarness::expectSignIn(const QString& user, const QString& password, bool submit)
{
    // Queued before the dialog appears and run when f_Login is shown; captures by value so the
    // texts outlive this call.
    modals.expect(QStringLiteral("f_Login"), [=](QDialog& d) {
        const SignInScreen signIn(d);
        signIn.type(user, password);
        if (submit)
            signIn.pressEnterInPassword();
    });
}

void AppHarness::startAs(const QString& user, const QString& password)
{
    expectSignIn(user, password);
    startUp();
}

Database& AppHarness::db()
{
    // Opened on first use under its own connection name, apart from the program's connection.
    if (!db_)
        db_ = testDb->connect(QStringLiteral("app-test-direct"));
    return *db_;
}

qlonglong AppHarness::insertAdmission(qlonglong id, const QString& last, const QString& first,
                                       const QDateTime& admitted, const QDateTime& discharged, int disposition)
{
    // The case number comes from the id, e.g. 7012 gives T-7012; an invalid discharge time is
    // stored as a null value.
    return insert(db(), QStringLiteral("HIS_HOSPITALRECORD"),
                  {{QStringLiteral("ID"), id},
                   {QStringLiteral("CASENO"), QStringLiteral("T-%1").arg(id)},
                   {QStringLiteral("LASTNAME"), last},
                   {QStringLiteral("FIRSTNAME"), first},
                   {QStringLiteral("MIDDLENAME"), QStringLiteral("M")},
                   {QStringLiteral("ADMISSIONTYPE"), QStringLiteral("ER")},
                   {QStringLiteral("DATETIMEADMITTED"), admitted},
                   {QStringLiteral("DATETIMEDISCHARGED"), discharged.isValid() ? QVariant(discharged) : QVariant()},
                   {QStringLiteral("DISPOSITIONID"), disposition},
                   {QStringLiteral("CANCELLED"), QStringLiteral("N")},
                   {QStringLiteral("ADMITINGDIAGNOSIS"), QStringLiteral("FEVER")},
                   {QStringLiteral("ATNDGPHYSNAME"), QStringLiteral("DR. TEST")}});
}

qlonglong AppHarness::insertSummary(qlonglong admissionId, const QVariant& posted)
{
    // The admission id is passed as a double; posted may be a null QVariant to leave the flag
    // empty.
    return insert(db(), QStringLiteral("HIS_PHICCF4"),
                  {{QStringLiteral("HOSPITALRECORDID"), double(admissionId)}, {QStringLiteral("CF4POSTED"), posted}});
}

QVariant AppHarness::valueOf(const QString& sql, const QVariantMap& params)
{
    return scalar(db(), sql, params);
}

std::set<qlonglong> AppHarness::listedIds() const
{
    MainScreen(f_Main).waitForList(); // what the list shows once the running search has shown its rows
    std::set<qlonglong> ids;
    const Dataset& list = dm_1->brw_IpdList;
    // A closed dataset yields an empty set rather than failing.
    if (!list.isOpen())
        return ids;
    for (int r = 0; r < list.recordCount(); ++r)
        ids.insert(list.valueAt(r, QStringLiteral("ID")).toLongLong());
    return ids;
}

// Hour, minute and second default to 0 in the header, e.g. at(2019, 3, 31, 23, 59) is 23:59:00.
QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace qor::test
