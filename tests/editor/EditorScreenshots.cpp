// Pictures of the program's windows at the hospital's usual screen size, for a person to look
// at: editor_screenshots <folder>. Run it under a real X server at 1366x768 (Xvfb will do):
// the patient list, the editor's CF4 tabs, a posted summary, the override sign-in and the
// CF4 preview, the supplementary and referral documents, each as a PNG file.
#include "AppStyle.h"
#include "AppWindows.h"
#include "Guard.h"
#include "MessageRecorder.h"
#include "ReportPreview.h"
#include "ScriptedModals.h"
#include "TestDb.h"
#include "Tf_DoctorOrder.h"
#include "Tf_Main.h"
#include "DoctorOrderScreen.h"
#include "EditorScreen.h"
#include "MainScreen.h"
#include "Tf_RFA.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString folder;

void save(QWidget* w, const QString& name)
{
    QTest::qWait(250);
    w->grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
}

void signInAs(qor::ScriptedModals& modals, const char* user, const char* password, const QString& picture = {})
{
    modals.expect(QStringLiteral("f_Login"), [=](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edit_username"))->setText(QLatin1String(user));
        d.findChild<QLineEdit*>(QStringLiteral("edit_password"))->setText(QLatin1String(password));
        if (!picture.isEmpty())
            save(&d, picture);
        QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("edit_password")), Qt::Key_Return);
    });
}

void openFromList(qint64 admission, bool discharged)
{
    const qor::test::MainScreen list(f_Main);
    (discharged ? list.discharged() : list.admitted())->setChecked(true);
    f_Main->search(QString());
    f_Main->waitForSearch();
    dm_1->brw_IpdList.locate(QStringLiteral("ID"), admission);
    qor::guarded([] { f_Main->ViewPatExecute(); });
    QTest::qWait(300);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qor::app::applyQorStyle(app); // the program's own look
    folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
    QDir().mkpath(folder);

    qor::test::TestDb db(qor::test::availableEngines().front(), true);
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QFile config(QStringLiteral("config.txt"));
    config.open(QIODevice::WriteOnly);
    config.write(db.configText().toLocal8Bit());
    config.close();

    qor::MessageRecorder quiet; // the tab checks' warnings are not what the pictures are for
    quiet.answer({true, true, true});
    qor::ScriptedModals modals;
    signInAs(modals, "ADMIN", "admin123");
    qor::app::createWindows();
    f_Main->showMaximized();
    qor::guarded([] { f_Main->FormShow(); });
    // A long name, as some patients have.
    dm_1->db_1.exec(QStringLiteral("UPDATE HIS_HOSPITALRECORD SET LASTNAME = 'DELA CRUZ-VILLANUEVA', "
                                   "FIRSTNAME = 'MARIA ANGELICA CONCEPCION' WHERE ID = 1002"));
    f_Main->search(QString());
    f_Main->waitForSearch();
    save(f_Main, QStringLiteral("main"));

    openFromList(1014, true);
    const qor::test::EditorScreen screen(f_RFA);
    QTabWidget* tabs = screen.tabs();
    // The summary's four tabs, then its orders and medicines.
    for (int tab = 0; tab < 6; ++tab) {
        tabs->setCurrentIndex(tab);
        save(f_RFA, QStringLiteral("tab%1").arg(tab));
    }
    // The order dialog as "&Add Doctors Order" opens it over the orders tab: empty, then filled.
    screen.clickTab(QStringLiteral("Doctors Order"));
    modals.expect(QStringLiteral("f_DoctorOrder"), [](QDialog& dialog) {
        const qor::test::DoctorOrderScreen order(dialog);
        save(&dialog, QStringLiteral("order-new"));
        QTest::keyClicks(order.order(), QStringLiteral("cbc with platelet count; chest x-ray pa view"));
        order.requestedBy()->setFocus();
        QTest::keyClick(order.requestedBy(), Qt::Key_Down);
        save(&dialog, QStringLiteral("order-filled"));
        dialog.reject();
    });
    screen.button(QStringLiteral("&Add Doctors Order"))->click();
    // The medicine record as generation leaves it, before the user completes it.
    screen.clickTab(QStringLiteral("Drugs and Medicine"));
    screen.button(QStringLiteral("&Generate Medicine Record"))->click();
    save(f_RFA, QStringLiteral("tab5-generated"));
    // The OB/GYN history opened: its fields marked as required, nothing moved.
    screen.clickTab(QStringLiteral("Reason for Admission"));
    screen.box(QStringLiteral("NOT APPLICABLE"))->click();
    save(f_RFA, QStringLiteral("obgyn-open"));
    screen.box(QStringLiteral("NOT APPLICABLE"))->click();
    signInAs(modals, "ADMIN", "admin123", QStringLiteral("override"));
    screen.button(QStringLiteral("Override"))->click();

    screen.clickTab(QStringLiteral("Reason for Admission"));
    modals.expect(QStringLiteral("frp_CF4"), [](QDialog& d) {
        auto& preview = static_cast<qor::report::ReportPreview&>(d);
        preview.fitTo(QApplication::primaryScreen()->availableGeometry());
        save(&preview, QStringLiteral("preview"));
        preview.action(QStringLiteral("Whole Page"))->trigger();
        save(&preview, QStringLiteral("preview-whole"));
        d.reject();
    });
    screen.printButton()->click();
    // The supplementary documents, each tab as its button shows it.
    for (const char* document : {"Discharge Summary", "OB History and PE", "Medical Abstract",
                                 "Patient's Clinical Record", "CF3"}) {
        screen.documentButton(QLatin1String(document))->click();
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->isTabVisible(tab)) {
                tabs->setCurrentIndex(tab);
                save(f_RFA, QStringLiteral("tab%1").arg(tab));
            }
    }
    // The referral form, and the letter as "Copy Info from CF4" fills it.
    screen.chooseReferral(QStringLiteral("Refferal Form"));
    save(f_RFA, QStringLiteral("referral-form"));
    screen.chooseReferral(QStringLiteral("Refferal Letter"));
    quiet.answer(true);
    screen.onTab<QPushButton>(QStringLiteral("Refferal Letter"), QStringLiteral("Copy Info from CF4"))->click();
    save(f_RFA, QStringLiteral("referral-letter"));
    screen.documentButton(QStringLiteral("CF4"))->click();
    f_RFA->close();

    openFromList(1016, true); // posted
    save(f_RFA, QStringLiteral("posted"));
    f_RFA->close();

    qor::app::destroyWindows();
    return 0;
}
