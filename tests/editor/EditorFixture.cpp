/*
 * Starts the program for each test on its own database: config.txt is written into a temporary
 * working directory, the sign-in dialog is scripted before the main form shows, and SetUp only
 * passes once the search is ready and user 1 is signed in. Tests then open admissions through the
 * patient list, read and change rows with SQL on the program's own connection, and drive controls
 * by mouse and keys. TearDown undoes SetUp in reverse order and restores the working directory.
 */
#include "EditorFixture.h"

#include "AppWindows.h"
#include "Guard.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace qor::test {

void EditorTest::SetUp()
{
    db = std::make_unique<TestDb>(GetParam(), true);
    // Saved so TearDown can put the working directory back, since it is changed for the whole
    // process.
    previousDir_ = QDir::currentPath();
    ASSERT_TRUE(workDir_.isValid());
    QDir::setCurrent(workDir_.path()); // where the program looks for config.txt
    QFile config(QDir(workDir_.path()).filePath(QStringLiteral("config.txt")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(db->configText().toLocal8Bit());
    config.close();

    messages = std::make_unique<MessageRecorder>();
    modals = std::make_unique<ScriptedModals>();
    // Queued before the main form is shown, so the sign-in dialog it brings up is played by this
    // script; the userId check below confirms it worked.
    expectSignIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    app::createWindows();
    ASSERT_TRUE(guarded([] { f_Main->FormShow(); }));
    ASSERT_TRUE(f_Main->waitForSearch());
    ASSERT_EQ(userId(), 1);
    // Start-up messages are dropped so a test counts only its own.
    messages->clear();
}

void EditorTest::TearDown()
{
    // Windows go first, while the recorders they may still report to exist; the database goes
    // last, after the directory is restored.
    app::destroyWindows();
    modals.reset();
    messages.reset();
    QDir::setCurrent(previousDir_);
    db.reset();
}

void EditorTest::signIn(const QString& login, const QString& password)
{
    expectSignIn(login, password);
    // The sign-in dialog as the editor's override shows it: "Log off" would close the editor.
    f_Main->showLogin();
    // No script left means the sign-in dialog was really shown and played.
    ASSERT_EQ(modals->pendingScripts(), 0);
    ASSERT_EQ(dm_1->brw_User.text(QStringLiteral("LOGINNAME")), login) << login.toStdString();
}

void EditorTest::expectSignIn(const QString& login, const QString& password)
{
    modals->expect(QStringLiteral("f_Login"), [=](QDialog& dialog) {
        // Each box is found by object name and cleared before typing; Enter is then pressed in the
        // password box to submit.
        for (auto [name, text] : {std::pair{"edit_username", login}, std::pair{"edit_password", password}}) {
            auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
            edit->clear();
            QTest::keyClicks(edit, text);
        }
        QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("edit_password")), Qt::Key_Return);
    });
}

qint64 EditorTest::userId() const { return f_Main->userid(); }

void EditorTest::open(qint64 admissionId)
{
    // The list is narrowed to the one admission; an empty list means the id does not exist in the
    // demo data.
    retarget(dm_1->brw_IpdList, conditions::byId(admissionId));
    ASSERT_FALSE(dm_1->brw_IpdList.isEmpty()) << admissionId;
    QAction* view = action(f_Main, QStringLiteral("&View Patient"));
    ASSERT_TRUE(view);
    // After reopen() the editor was put away without closing, which leaves "&View Patient"
    // disabled: only its handler still opens the admission then.
    if (view->isEnabled())
        view->trigger();
    else
        f_Main->ViewPatExecute();
    // Made active so that key clicks and focus changes reach the editor rather than the main form.
    QApplication::setActiveWindow(f_RFA);
    ASSERT_TRUE(f_RFA->isVisible());
}

void EditorTest::reopen(qint64 admissionId)
{
    // Hiding rather than closing leaves "&View Patient" disabled, so open() takes its
    // direct-handler branch.
    f_RFA->hide();
    open(admissionId);
}

QVariant EditorTest::scalar(const QString& sql, const QVariantMap& params) const
{
    return test::scalar(dm_1->db_1, sql, params);
}

void EditorTest::exec(const QString& sql, const QVariantMap& params) const { test::exec(dm_1->db_1, sql, params); }

QVariant EditorTest::stored(qint64 admissionId, const QString& column) const
{
    // The column name comes from the test itself, never from data.
    return scalar(QStringLiteral("SELECT %1 FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID ORDER BY ID").arg(column),
                  {{QStringLiteral("ID"), admissionId}});
}

QVariant EditorTest::storedAdmission(qint64 admissionId, const QString& column) const
{
    return scalar(QStringLiteral("SELECT %1 FROM HIS_HOSPITALRECORD WHERE ID = :ID").arg(column),
                  {{QStringLiteral("ID"), admissionId}});
}

void EditorTest::setSummary(qint64 admissionId, const QVariantMap& columns) const
{
    // Without this an empty map would build "SET " with no assignments.
    if (columns.isEmpty())
        return;
    QStringList assignments;
    QVariantMap params{{QStringLiteral("ADMISSIONID"), admissionId}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // Each column is bound to a parameter of its own name, e.g. {PAIN: "Y"} gives "UPDATE
        // HIS_PHICCF4 SET PAIN = :PAIN WHERE HOSPITALRECORDID = :ADMISSIONID".
        assignments << QStringLiteral("%1 = :%1").arg(it.key());
        params.insert(it.key(), it.value());
    }
    exec(QStringLiteral("UPDATE HIS_PHICCF4 SET %1 WHERE HOSPITALRECORDID = :ADMISSIONID")
             .arg(assignments.join(QStringLiteral(", "))),
         params);
}

void EditorTest::makeComplete(qint64 admissionId) const
{
    const QVariantMap id{{QStringLiteral("ID"), admissionId}};
    exec(QStringLiteral(
             "UPDATE HIS_PHICCF4 SET HISTORYOFPRESENTILLNESS = 'FEVER FOR 3 DAYS', PMH_ASTHMA = 'Y', "
             "OBAPPLICABLE = 'Y', FEVER = 'Y', PAIN = 'N', PERTINENT_OTHERS = 'N', SYSTOLIC = '120', "
             "DIALOTIC = '80', VITALHR = '80', VITALRR = '18', VITALTEMP = '36.5', GENAWAKE = 'Y', "
             "HEENTEN = 'Y', CHESTEN = 'Y', CVSEN = 'Y', ABDEN = 'Y', GUEN = 'Y', SKINEN = 'Y', NEUROEN = 'Y', "
             "WB = 'Y' WHERE HOSPITALRECORDID = :ID"),
         id);
    // Orders are validated and every medicine cancelled, so the Orders and Drugs tabs count as
    // complete.
    exec(QStringLiteral("UPDATE HIS_DOCTORSORDER SET VALIDATE = 'Y' WHERE HOSPITALRECNO = :ID"), id);
    exec(QStringLiteral("UPDATE HIS_PHICDRUGS SET CANCELLED = 'Y' WHERE HOSPID = :ID"), id);
}

void EditorTest::clickTab(const QString& caption) { screen().clickTab(caption); }

void EditorTest::click(QWidget* control)
{
    ASSERT_TRUE(control);
    // Eight pixels from the left edge at mid height, where a check box's indicator sits, whatever
    // the control's width.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}

void EditorTest::type(QWidget* control, const QString& keys)
{
    ASSERT_TRUE(control);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(control, keys);
}

void EditorTest::leave()
{
    // With no "&Close" button found, the focus stays where it is.
    if (QPushButton* close = screen().button(QStringLiteral("&Close")))
        close->setFocus(Qt::TabFocusReason);
}

} // namespace qor::test
