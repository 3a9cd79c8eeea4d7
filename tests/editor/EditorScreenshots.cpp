// Pictures of the editor's clinical tabs at the hospital's usual screen size, for a person to
// look at: editor_screenshots <folder>. Run it under a real X server (Xvfb will do).
#include "AppStyle.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "Shell.h"
#include "TestDb.h"
#include "Tf_DoctorOrder.h"
#include "Tf_RFA.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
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
    void showLogin() override {}
    void editorClosed() override {}
    void progressStart(const QString&, int) override {}
    void progressStep(int, int) override {}
    void progressClose() override {}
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
    // The order dialog as "&Add Doctors Order" opens it over the orders tab: empty, then filled.
    f_DoctorOrder = new Tf_DoctorOrder;
    f_RFA->cxPageControl1->setCurrentIndex(4);
    {
        qor::ScriptedModals play;
        play.expect(QStringLiteral("f_DoctorOrder"), [&](QDialog& dialog) {
            auto& order = static_cast<Tf_DoctorOrder&>(dialog);
            QTest::qWait(200);
            order.grab().save(QStringLiteral("%1/order-new.png").arg(folder));
            QTest::keyClicks(order.cxDBMemo1, QStringLiteral("cbc with platelet count; chest x-ray pa view"));
            order.cxDBLookupComboBox1->setFocus();
            QTest::keyClick(order.cxDBLookupComboBox1, Qt::Key_Down);
            QTest::qWait(200);
            order.grab().save(QStringLiteral("%1/order-filled.png").arg(folder));
            app.primaryScreen()->grabWindow(0).save(QStringLiteral("%1/order-screen.png").arg(folder));
        });
        f_RFA->AddOrderExecute();
    }
    delete f_DoctorOrder;
    // The medicine record as generation leaves it, before the user completes it.
    f_RFA->cxPageControl1->setCurrentIndex(5);
    f_RFA->GenerateExecute();
    QTest::qWait(200);
    f_RFA->grab().save(QStringLiteral("%1/tab5-generated.png").arg(folder));
    delete f_RFA;
    delete dm_1;
    return 0;
}
