#include "AppFixture.h"

#include "AppWindows.h"
#include "Guard.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

namespace qor::test {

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
    QFile::remove(path);
    if (text.isEmpty())
        return;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toLocal8Bit());
}

void AppHarness::startUp()
{
    app::createWindows();
    windows_ = true;
    guarded([] { f_Main->FormShow(); });
    f_Main->waitForSearch();
}

void AppHarness::expectSignIn(const QString& user, const QString& password, bool submit)
{
    modals.expect(QStringLiteral("f_Login"), [=](QDialog& d) {
        typeInto(d, "edit_username", user);
        typeInto(d, "edit_password", password);
        if (submit)
            QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("edit_password")), Qt::Key_Return);
    });
}

void AppHarness::startAs(const QString& user, const QString& password)
{
    expectSignIn(user, password);
    startUp();
}

Database& AppHarness::db()
{
    if (!db_)
        db_ = testDb->connect(QStringLiteral("app-test-direct"));
    return *db_;
}

qlonglong AppHarness::insertAdmission(qlonglong id, const QString& last, const QString& first,
                                       const QDateTime& admitted, const QDateTime& discharged, int disposition)
{
    db().exec(QStringLiteral("INSERT INTO HIS_HOSPITALRECORD (ID, CASENO, LASTNAME, FIRSTNAME, MIDDLENAME, "
                             "ADMISSIONTYPE, DATETIMEADMITTED, DATETIMEDISCHARGED, DISPOSITIONID, CANCELLED, "
                             "ADMITINGDIAGNOSIS, ATNDGPHYSNAME) VALUES (:ID, :CASENO, :LAST, :FIRST, 'M', 'ER', "
                             ":ADMITTED, :DISCHARGED, :DISPOSITION, 'N', 'FEVER', 'DR. TEST')"),
              {{QStringLiteral("ID"), id},
               {QStringLiteral("CASENO"), QStringLiteral("T-%1").arg(id)},
               {QStringLiteral("LAST"), last},
               {QStringLiteral("FIRST"), first},
               {QStringLiteral("ADMITTED"), admitted},
               {QStringLiteral("DISCHARGED"), discharged.isValid() ? QVariant(discharged) : QVariant()},
               {QStringLiteral("DISPOSITION"), disposition}});
    return id;
}

qlonglong AppHarness::insertSummary(qlonglong admissionId, const QVariant& posted)
{
    QStringList columns{QStringLiteral("HOSPITALRECORDID"), QStringLiteral("CF4POSTED")};
    QSqlQuery q = db().exec(db().dialect().insertReturningKey(QStringLiteral("HIS_PHICCF4"), columns, QStringLiteral("ID")),
                            {{QStringLiteral("p0"), double(admissionId)}, {QStringLiteral("p1"), posted}});
    if (q.next())
        return q.value(0).toLongLong();
    return q.lastInsertId().toLongLong();
}

QVariant AppHarness::valueOf(const QString& sql, const QVariantMap& params)
{
    QSqlQuery q = db().exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

std::set<qlonglong> AppHarness::listedIds() const
{
    f_Main->waitForSearch(); // what the list shows once the running search has shown its rows
    std::set<qlonglong> ids;
    const Dataset& list = dm_1->brw_IpdList;
    if (!list.isOpen())
        return ids;
    for (int r = 0; r < list.recordCount(); ++r)
        ids.insert(list.valueAt(r, QStringLiteral("ID")).toLongLong());
    return ids;
}

void typeText(QWidget* control, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(control, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void typeInto(QDialog& dialog, const char* objectName, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(objectName));
    ASSERT_NE(edit, nullptr) << objectName;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

INSTANTIATE_TEST_SUITE_P(Engines, AppOnEngine, engines(), paramLabel);

} // namespace qor::test
