// Pictures of the main window and the editor on the demo hospital, for the README:
// readme_screenshots <folder>. Runs on the offscreen platform (scripts/screenshots.sh).
#include "AppStyle.h"
#include "AppWindows.h"
#include "MainScreen.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "SignInScreen.h"
#include "TestDb.h"
#include "Tf_Main.h"
#include "Tf_RFA.h"
#include "dm1/Conditions.h"
#include "dm1/DatasetOperations.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qor::app::applyQorStyle(app);
    const QString folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
    QDir().mkpath(folder);

    qor::test::TestDb db(qor::test::availableEngines().front(), true);
    QTemporaryDir work;
    QDir::setCurrent(work.path()); // where QOR looks for config.txt
    QFile config(QStringLiteral("config.txt"));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(db.configText().toUtf8());
    config.close();

    qor::MessageRecorder quiet;
    qor::ScriptedModals modals;
    modals.expect(QStringLiteral("f_Login"), [](QDialog& d) {
        const qor::test::SignInScreen signIn(d);
        signIn.type(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        signIn.pressEnterInPassword();
    });
    qor::app::createWindows();
    f_Main->resize(1280, 800);
    f_Main->show();
    QTest::qWait(300);
    bool saved = f_Main->grab().save(folder + QStringLiteral("/main.png"));

    const qint64 admission = 1014; // discharged, a draft with orders and medicines
    qor::retarget(dm_1->brw_IpdList, qor::conditions::byId(admission));
    qor::test::MainScreen(f_Main).choose(QStringLiteral("View Patient"));
    f_RFA->showNormal(); // the screen of the offscreen platform is small; show the usual size
    f_RFA->setGeometry(0, 0, 1280, 900);
    QTest::qWait(300);
    saved = f_RFA->grab().save(folder + QStringLiteral("/editor.png")) && saved;

    qor::app::destroyWindows();
    QDir::setCurrent(folder);
    return saved && quiet.count(qor::MessageKind::Error) == 0 ? 0 : 1;
}
