// Pictures of the editor's clinical tabs at the hospital's usual screen size, for a person to
// look at: editor_screenshots <folder>. Run it under a real X server (Xvfb will do).
#include "AppStyle.h"
#include "MessageRecorder.h"
#include "Shell.h"
#include "TestDb.h"
#include "Tf_RFA.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace {

class DemoShell : public qor::Shell {
public:
    qint64 userid() const override { return 1; }
    QString username() const override { return QStringLiteral("DR. ANTONIO B. SANTOS"); }
    qint64 pfid() const override { return 1; }
    QString GetIPAddress() const override { return QStringLiteral("10.0.0.7"); }
    void showLogin(const QString&) override {}
    void editorClosed() override {}
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qor::app::applyQorStyle(app); // the program's own look
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    qor::test::TestDb db(qor::test::availableEngines().front(), true);
    dm_1 = new Tdm_1;
    dm_1->db_1.open(db.settings());
    DemoShell shell;
    qor::MessageRecorder quiet; // the tab checks' warnings are not what the pictures are for
    qor::setShell(&shell);
    qor::retarget(dm_1->brw_User, qor::conditions::signIn(QStringLiteral("ADMIN"), QStringLiteral("admin123")));
    dm_1->postCF4 = true;

    f_RFA = new Tf_RFA;
    const qint64 admission = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : 1014;
    qor::retarget(dm_1->brw_IpdList, qor::conditions::byId(admission));
    f_RFA->openAdmission(admission);
    // The screen, less a title bar and a task bar when asked for.
    QRect area = app.primaryScreen()->availableGeometry();
    if (argc > 3)
        area.setHeight(QString::fromLocal8Bit(argv[3]).toInt());
    f_RFA->setGeometry(area);
    for (int tab = 0; tab < 6; ++tab) {
        f_RFA->cxPageControl1->setCurrentIndex(tab);
        QTest::qWait(200);
        f_RFA->grab().save(QStringLiteral("%1/tab%2.png").arg(folder).arg(tab));
    }
    delete f_RFA;
    delete dm_1;
    return 0;
}
