// Pictures of the medicine and diagnosis dialogs as a doctor meets them, for a person to look
// at: orders_screenshots <folder>. Run it under a real X server (Xvfb at 1366x768 will do);
// each dialog is saved alone and over the editor as the screen shows it.
#include "AppStyle.h"
#include "DatasetGrid.h"
#include "DiagnosisPanel.h"
#include "EditorScreen.h"
#include "IcdBrowserScreen.h"
#include "MedsScreen.h"
#include "NamedEntryScreen.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "Shell.h"
#include "TestDb.h"
#include "Tf_Freq.h"
#include "Tf_Meds.h"
#include "Tf_RFA.h"
#include "Tf_Route.h"
#include "Tf_brwICD.h"
#include "dm1/Tdm_1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Shell for the demo run. It gives a fixed session with user and physician id 1, the posting right
// and a fixed address. showLogin returns false without showing anything, and the close and
// progress notifications do nothing.
class DemoShell : public qor::Shell {
public:
    DemoShell()
    {
        session_.userId = 1;
        session_.userName = QStringLiteral("DR. ANTONIO B. SANTOS");
        session_.physicianId = 1;
        session_.mayPost = true;
    }
    const qor::Session& session() const override { return session_; }
    QString GetIPAddress() const override { return QStringLiteral("10.0.0.7"); }
    bool showLogin(const QString&) override { return false; }
    void editorClosed() override {}
    void progressStart(const QString&, int) override {}
    void progressStep(int, int) override {}
    void progressClose() override {}

private:
    qor::Session session_;
};

// Output directory, set in main from the first argument before any snap.
QString folder;

// Waits 250 ms while processing events so pending paints finish. It then saves the widget alone as
// <name>.png and, if there is a primary screen, the whole screen as <name>-screen.png.
void snap(QWidget& w, const QString& name)
{
    QTest::qWait(250);
    w.grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
    if (QScreen* screen = QApplication::primaryScreen())
        screen->grabWindow(0).save(QStringLiteral("%1/%2-screen.png").arg(folder, name));
}

// Selects an item by exact text and emits activated as a user's choice would. A text not in the
// list gives index -1, which clears the selection.
void pick(QComboBox* combo, const QString& text)
{
    const int at = combo->findText(text);
    combo->setCurrentIndex(at);
    emit combo->activated(at);
}

// Focuses the widget, then sends the text as individual key clicks so it arrives the way typing
// does.
void type(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qor::app::applyQorStyle(app);
    // Without an argument the pictures go to the current directory; mkpath creates any missing
    // folders.
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    qor::test::TestDb db(qor::test::availableEngines().front(), true);
    dm_1 = new Tdm_1;
    dm_1->db_1.open(db.settings());
    DemoShell shell;
    qor::MessageRecorder quiet;
    qor::ScriptedModals modals;
    // The shell is installed before the forms below are created.
    qor::setShell(&shell);
    qor::retarget(dm_1->brw_User, qor::conditions::signIn(QStringLiteral("ADMIN"), QStringLiteral("admin123")));

    f_RFA = new Tf_RFA;
    f_Meds = new Tf_Meds;
    f_Freq = new Tf_Freq;
    f_Route = new Tf_Route;
    f_brwICD = new Tf_brwICD;
    const qint64 admission = 1018; // discharged, no summary, no diagnosis yet
    qor::retarget(dm_1->brw_IpdList, qor::conditions::byId(admission));
    f_RFA->openAdmission(admission);
    // Filling the available screen area makes the screen grabs show the editor at full size.
    f_RFA->setGeometry(app.primaryScreen()->availableGeometry());
    const qor::test::EditorScreen screen(f_RFA);
    screen.clickTab(QStringLiteral("Drugs and Medicine"));
    screen.button(QStringLiteral("&Generate Medicine Record"))->click();
    snap(*f_RFA, QStringLiteral("drugs-tab"));

    // Each script must be registered before the click that shows its dialog. This one runs when
    // Add Medicine opens f_Meds, and it clicks addRoute itself, which is why the f_Route script is
    // also registered before that click.
    modals.expect(QStringLiteral("f_Meds"), [](QDialog& d) {
        const qor::test::MedsScreen meds(d);
        type(meds.drug()->lineEdit(), QStringLiteral("clopi"));
        snap(d, QStringLiteral("meds-finding"));
        // The completer popup is hidden so it does not cover the list for pick and the later
        // pictures.
        meds.drug()->completer()->popup()->hide();
        pick(meds.drug(), QStringLiteral("CLOPIDOGREL 75 MG TABLET"));
        // Selecting the quantity first makes the typed 0.5 replace it instead of being appended.
        meds.qty()->selectAll();
        type(meds.qty(), QStringLiteral("0.5"));
        type(meds.cost(), QStringLiteral("12.50"));
        pick(meds.frequency(), QStringLiteral("BID"));
        meds.addRoute()->click(); // a route the list lacks
        snap(d, QStringLiteral("meds-filled"));
        meds.save()->click();
        meds.add()->click();
        type(meds.newDrug(), QStringLiteral("LAGUNDI SYRUP 300MG/5ML 60ML BOTTLE"));
        snap(d, QStringLiteral("meds-drug-entry"));
        meds.saveGeneric()->click();
        type(meds.qty(), QStringLiteral("1"));
        type(meds.cost(), QStringLiteral("85"));
        meds.save()->click();
        meds.close()->click();
    });
    modals.expect(QStringLiteral("f_Route"), [](QDialog& d) {
        const qor::test::NamedEntryScreen route(d);
        type(route.description(), QStringLiteral("sublingual"));
        snap(d, QStringLiteral("route"));
        route.save()->click();
    });
    screen.button(QStringLiteral("Add Medicine"))->click();
    snap(*f_RFA, QStringLiteral("drugs-tab-added"));

    modals.expect(QStringLiteral("f_Freq"), [](QDialog& d) {
        const qor::test::NamedEntryScreen freq(d);
        type(freq.description(), QStringLiteral("Every 6 hours"));
        snap(d, QStringLiteral("frequency"));
        freq.save()->click();
    });
    f_RFA->findChild<qor::DatasetGrid*>(QStringLiteral("cxGrid2DBBandedTableView1"))->view()->selectRow(0);
    screen.find<QToolButton>(QStringLiteral("Add Frequency"))->click();

    screen.chooseReferral(QStringLiteral("Refferal Form"));
    // Registers a browser script and then clicks Add Diagnosis. The script sets the filter to its
    // second entry and searches with F3, then selects every row whose CODE equals code, the last
    // one staying selected. If no row matches, OK is still clicked with nothing newly selected.
    const auto addDiagnosis = [&](const QString& text, const QString& code, bool picture) {
        modals.expect(QStringLiteral("f_brwICD"), [=](QDialog& d) {
            const qor::test::IcdBrowserScreen browser(d);
            browser.filter()->setCurrentIndex(1);
            type(browser.search(), text);
            QTest::keyClick(browser.search(), Qt::Key_F3);
            const qor::Dataset& codes = dm_1->brw_icdcode;
            for (int r = 0; r < codes.recordCount(); ++r)
                if (codes.valueAt(r, QStringLiteral("CODE")).toString() == code)
                    browser.codes()->view()->selectRow(r);
            if (picture)
                snap(d, QStringLiteral("icd-browser"));
            browser.ok()->click();
        });
        screen.find<QToolButton>(QStringLiteral("Add Diagnosis"))->click();
    };
    addDiagnosis(QStringLiteral("pneumonia"), QStringLiteral("J18.9"), true);
    addDiagnosis(QStringLiteral("dengue with"), QStringLiteral("A97.1"), false);
    snap(*f_RFA, QStringLiteral("referral-diagnoses"));

    // The forms are deleted before the data module whose datasets they use.
    delete f_brwICD;
    delete f_Route;
    delete f_Freq;
    delete f_Meds;
    delete f_RFA;
    delete dm_1;
    // The exit status is 0 only when unexpected() is empty.
    return modals.unexpected().isEmpty() ? 0 : 1;
}
