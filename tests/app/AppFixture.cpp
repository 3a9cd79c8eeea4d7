#include "AppFixture.h"

#include "AppWindows.h"
#include "Guard.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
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
    return insert(db(), QStringLiteral("HIS_PHICCF4"),
                  {{QStringLiteral("HOSPITALRECORDID"), double(admissionId)}, {QStringLiteral("CF4POSTED"), posted}});
}

QVariant AppHarness::valueOf(const QString& sql, const QVariantMap& params)
{
    return scalar(db(), sql, params);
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

} // namespace qor::test
