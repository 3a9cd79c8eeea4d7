// Pictures of the Settings windows over the main window at the hospital's usual screen size,
// for a person to look at: app_screenshots <folder>. Run it under a real X server (Xvfb will do).
#include "AppStyle.h"
#include "AppWindows.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "TestDb.h"
#include "Tf_ChangeLogs.h"
#include "Tf_Main.h"
#include "Tf_UserTemp.h"
#include "Tf_Users.h"
#include "UpdateCheck.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

void shoot(const QString& folder, const char* name, QWidget* window = nullptr)
{
    QTest::qWait(300);
    const QPixmap picture = window ? window->grab() : QGuiApplication::primaryScreen()->grabWindow(0);
    picture.save(QStringLiteral("%1/%2.png").arg(folder, QLatin1String(name)));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qor::app::applyQorStyle(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    qor::test::TestDb db(qor::test::availableEngines().front(), true);
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QFile config(QStringLiteral("config.txt"));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(db.configText().toLocal8Bit());
    config.close();
    qor::MessageRecorder quiet;
    qor::ScriptedModals modals;
    modals.expect(QStringLiteral("f_Login"), [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edit_username"))->setText(QStringLiteral("ADMIN"));
        d.findChild<QLineEdit*>(QStringLiteral("edit_password"))->setText(QStringLiteral("admin123"));
        d.accept();
    });
    qor::app::createWindows();
    f_Main->showMaximized();
    QTest::qWait(500); // the start-up sequence and the sign-in

    f_Main->Users1Click();
    shoot(folder, "users-over-main");
    shoot(folder, "users", f_Users);

    dm_1->qry_UserList.locate(QStringLiteral("LOGINNAME"), QStringLiteral("DOCTOR"));
    dm_1->qry_UserList.edit();
    f_UserTemp->prepare(2);
    f_UserTemp->show();
    f_UserTemp->cxDBTextEdit2->setText(QStringLiteral("Typed9"));
    shoot(folder, "credentials", f_UserTemp);
    f_UserTemp->cxButton1Click();
    shoot(folder, "credentials-password-shown", f_UserTemp);
    f_UserTemp->reject();
    dm_1->qry_UserList.cancel();
    f_Users->close();

    f_Main->exactDate = QDateTime(QDate(2021, 3, 1), QTime(13, 5));
    f_ChangeLogs->setNotes(qor::app::notesView(
        QStringLiteral("Fixed the CF4 print of long chief complaints.\nThe list keeps its place after a refresh."),
        QStringLiteral("Users are added and edited under Settings > Users.\nUpdates are signed.")));
    f_ChangeLogs->show();
    shoot(folder, "update-logs-full-over-main");
    shoot(folder, "update-logs-full", f_ChangeLogs);
    f_ChangeLogs->hide();
    f_ChangeLogs->setNotes(qor::app::notesView(QString(), QStringLiteral("Updates are signed.")));
    f_ChangeLogs->show();
    shoot(folder, "update-logs-short", f_ChangeLogs);
    f_ChangeLogs->hide();

    qor::app::destroyWindows();
    return 0;
}
