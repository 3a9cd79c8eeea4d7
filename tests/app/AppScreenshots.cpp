// Pictures of the Settings windows over the main window at the hospital's usual screen size,
// for a person to look at: app_screenshots <folder>. Run it under a real X server (Xvfb will do).
#include "AppStyle.h"
#include "AppWindows.h"
#include "CredentialsScreen.h"
#include "LoopbackHttpServer.h"
#include "MainScreen.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "SignInScreen.h"
#include "TestDb.h"
#include "Tf_ChangeLogs.h"
#include "Tf_Main.h"
#include "Tf_UserTemp.h"
#include "Tf_Users.h"
#include "UsersScreen.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Waits 300 ms so pending painting can finish, then grabs the given window alone or, with none,
// the whole primary screen, saving it as folder/name.png.
void shoot(const QString& folder, const char* name, QWidget* window = nullptr)
{
    QTest::qWait(300);
    const QPixmap picture = window ? window->grab() : QGuiApplication::primaryScreen()->grabWindow(0);
    picture.save(QStringLiteral("%1/%2.png").arg(folder, QLatin1String(name)));
}

// Each call replaces all three routes, so the next change-log dialog reads the new bug and news
// texts.
void serveNotes(qor::test::LoopbackHttpServer& server, const QByteArray& bugs, const QByteArray& news)
{
    server.setRoute(QStringLiteral("/QOR/index.php"), {200, "2021-03-01T13:05:00"});
    server.setRoute(QStringLiteral("/QOR/bugsfix.php"), {200, bugs});
    server.setRoute(QStringLiteral("/QOR/updates.php"), {200, news});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qor::app::applyQorStyle(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    // Runs on the first available engine.
    qor::test::TestDb db(qor::test::availableEngines().front(), true);
    qor::test::LoopbackHttpServer server; // the version server, for the update notes
    // Without a listening server the notes cannot be served, so the program stops with exit code
    // 1.
    if (!server.listen())
        return 1;
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QFile config(QStringLiteral("config.txt"));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    // config.txt gets the database settings plus an updateserver line that points at the loopback
    // server's port.
    config.write((db.configText() + QStringLiteral("\nupdateserver: 127.0.0.1:%1\n").arg(server.port())).toLocal8Bit());
    config.close();
    // Kept for the whole run so message boxes are recorded rather than shown.
    qor::MessageRecorder quiet;
    qor::ScriptedModals modals;
    // Signs in as ADMIN by accepting the dialog directly rather than pressing Enter.
    modals.expect(QStringLiteral("f_Login"), [](QDialog& d) {
        qor::test::SignInScreen(d).type(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        d.accept();
    });
    qor::app::createWindows();
    f_Main->showMaximized();
    QTest::qWait(500); // the start-up sequence and the sign-in
    const qor::test::MainScreen main(f_Main);

    main.choose(QStringLiteral("Users"));
    shoot(folder, "users-over-main");
    shoot(folder, "users", f_Users);

    const qor::test::UsersScreen users(f_Users);
    // Selects the DOCTOR row by its position in the user list; the script below is queued before
    // Edit opens f_UserTemp, so it is ready when that dialog appears.
    users.clickRow(dm_1->qry_UserList.findRow(QStringLiteral("LOGINNAME"), QStringLiteral("DOCTOR")));
    modals.expect(QStringLiteral("f_UserTemp"), [&folder](QDialog& d) {
        const qor::test::CredentialsScreen credentials(d);
        credentials.password()->setText(QStringLiteral("Typed9"));
        shoot(folder, "credentials", &d);
        // Pictures are taken before and after Show Password, so both states of the field are kept.
        QTest::mouseClick(credentials.showPassword(), Qt::LeftButton);
        shoot(folder, "credentials-password-shown", &d);
        QTest::mouseClick(credentials.close(), Qt::LeftButton);
    });
    QTest::mouseClick(users.edit(), Qt::LeftButton);
    QTest::mouseClick(users.close(), Qt::LeftButton);

    // Two lines in each note fill the change-log dialog; the second call below uses an empty bug
    // text for the short form.
    serveNotes(server, "Fixed the CF4 print of long chief complaints.\nThe list keeps its place after a refresh.",
               "Users are added and edited under Settings > Users.\nUpdates are signed.");
    modals.expect(QStringLiteral("f_ChangeLogs"), [&folder](QDialog& d) {
        shoot(folder, "update-logs-full-over-main");
        shoot(folder, "update-logs-full", &d);
        d.reject();
    });
    main.choose(QStringLiteral("System Update"));
    serveNotes(server, "", "Updates are signed.");
    modals.expect(QStringLiteral("f_ChangeLogs"), [&folder](QDialog& d) {
        shoot(folder, "update-logs-short", &d);
        d.reject();
    });
    main.choose(QStringLiteral("System Update"));

    // Windows go before the database, server and folder leave scope at the end of main.
    qor::app::destroyWindows();
    return 0;
}
