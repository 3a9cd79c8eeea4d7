// A doctor's whole road with a discharged draft, through the windows only: orders added and
// validated in the order dialog, the medicine record generated and completed in its grid,
// the summary posted, and the CF4 printed with those orders and medicines.
#include "Cf4Fixture.h"

#include "AppWindows.h"
#include "DatasetGrid.h"
#include "DoctorOrderScreen.h"
#include "EditorScreen.h"
#include "Find.h"
#include "Guard.h"
#include "MessageRecorder.h"
#include "PageOutput.h"
#include "ReadBack.h"
#include "ReportPreview.h"
#include "ScriptedModals.h"
#include "Tf_DoctorOrder.h"
#include "Tf_Main.h"
#include "Tf_RFA.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace qor::test {
namespace {

using report::test::pdfPageTexts;

constexpr qint64 kDraft = 1014; // discharged, a draft summary, the pharmacy's showcase

// Starts the whole program on a fresh test database per engine, logged in as AQUINO by keystrokes
// typed into the login dialog.
class PostingJourney : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDb>(GetParam(), true);
        previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QFile config(dir.filePath(QStringLiteral("config.txt")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(db->configText().toLocal8Bit());
        config.close();
        modals.expect(QStringLiteral("f_Login"), [](QDialog& dialog) {
            // keyClicks sends one key event per character, as a user's typing would, rather than
            // setting the text directly.
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edit_username")), QStringLiteral("AQUINO"));
            auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edit_password"));
            QTest::keyClicks(password, QStringLiteral("aquino123"));
            QTest::keyClick(password, Qt::Key_Return);
        });
        app::createWindows();
        ASSERT_TRUE(guarded([] { f_Main->FormShow(); }));
    }

    void TearDown() override
    {
        app::destroyWindows();
        QDir::setCurrent(previousDir);
    }

    // Statements about the draft: ":ID" is its admission.
    void exec(const QString& sql) const { test::exec(dm_1->db_1, sql, {{QStringLiteral("ID"), kDraft}}); }
    // Binds :ID to kDraft as exec does and returns the value the query yields.
    QVariant scalar(const QString& sql) const { return test::scalar(dm_1->db_1, sql, {{QStringLiteral("ID"), kDraft}}); }

    // The editor as its user sees it.
    qor::test::EditorScreen screen() const { return qor::test::EditorScreen(f_RFA); }

    // "&Add Doctors Order": the order typed, a requesting physician picked, validated, saved.
    void addOrder(const QString& text)
    {
        // The script is registered before the button is clicked; the order dialog runs modally, so
        // the script runs inside the mouseClick below.
        modals.expect(QStringLiteral("f_DoctorOrder"), [text](QDialog& dialog) {
            const qor::test::DoctorOrderScreen d(dialog);
            QTest::keyClicks(d.order(), text);
            // Tab leaves the order field, and Down in the physician box moves to the next entry in
            // the list.
            QTest::keyClick(d.order(), Qt::Key_Tab);
            QTest::keyClick(d.requestedBy(), Qt::Key_Down);
            // The click lands 6 pixels in from the left and halfway down, not at the widget's
            // centre.
            QTest::mouseClick(d.validate(), Qt::LeftButton, {}, QPoint(6, d.validate()->height() / 2));
            ASSERT_TRUE(d.save()->isEnabled());
            QTest::mouseClick(d.save(), Qt::LeftButton);
        });
        QTest::mouseClick(screen().button(QStringLiteral("&Add Doctors Order")), Qt::LeftButton);
        // No script left pending proves the order dialog actually opened and ran the script.
        ASSERT_EQ(modals.pendingScripts(), 0);
    }

    std::unique_ptr<TestDb> db;
    MessageRecorder messages;
    ScriptedModals modals;
    QTemporaryDir dir;
    QString previousDir;
};

TEST_P(PostingJourney, AnOrderedAndMedicatedDraftIsPostedAndPrintsItsOrdersAndMedicines)
{
    // The clinical tabs are filled (their own tests drive them); the orders and the medicine
    // record are left for the windows: the draft has no order and no stored medicine.
    exec(QStringLiteral(
        "UPDATE HIS_PHICCF4 SET HISTORYOFPRESENTILLNESS = 'FEVER FOR 3 DAYS', PMH_ASTHMA = 'Y', "
        "OBAPPLICABLE = 'Y', FEVER = 'Y', PAIN = 'N', PERTINENT_OTHERS = 'N', SYSTOLIC = '120', "
        "DIALOTIC = '80', VITALHR = '80', VITALRR = '18', VITALTEMP = '36.5', GENAWAKE = 'Y', "
        "HEENTEN = 'Y', CHESTEN = 'Y', CVSEN = 'Y', ABDEN = 'Y', GUEN = 'Y', SKINEN = 'Y', NEUROEN = 'Y', "
        "OPD = 'N', NB = 'N', WB = 'N' WHERE HOSPITALRECORDID = :ID"));
    // Any orders and medicine lines the draft already had are cancelled, so the counts of 2 below
    // come only from what the windows add.
    exec(QStringLiteral("UPDATE HIS_DOCTORSORDER SET CANCELLED = 'Y' WHERE HOSPITALRECNO = :ID"));
    exec(QStringLiteral("UPDATE HIS_PHICDRUGS SET CANCELLED = 'Y' WHERE HOSPID = :ID"));

    retarget(dm_1->brw_IpdList, conditions::byId(kDraft));
    qor::test::action(f_Main, QStringLiteral("&View Patient"))->trigger();
    // Making the editor the active window lets the key clicks and QApplication::focusWidget below
    // refer to it.
    QApplication::setActiveWindow(f_RFA); // the window a user now types into
    ASSERT_TRUE(f_RFA->isVisible());

    screen().clickTab(QStringLiteral("Doctors Order"));
    addOrder(QStringLiteral("cbc, urinalysis"));
    addOrder(QStringLiteral("amoxicillin 500 mg cap tid for 7 days"));
    // Both typed orders must be stored live and validated.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HIS_DOCTORSORDER WHERE HOSPITALRECNO = :ID "
                                    "AND CANCELLED = 'N' AND VALIDATE = 'Y'"))
                  .toInt(),
              2);

    screen().clickTab(QStringLiteral("Drugs and Medicine"));
    QTest::mouseClick(screen().button(QStringLiteral("&Generate Medicine Record")), Qt::LeftButton);
    // The generated record must hold four lines before the doctor edits it.
    ASSERT_EQ(dm_1->tb_Drugs.recordCount(), 4);
    // The doctor writes the amoxicillin's dosage in its cell.
    DatasetGrid* medicines = screen().grid(QStringLiteral("Drugs and Medicine"));
    ASSERT_TRUE(medicines);
    QTableView* grid = medicines->view();
    // locate moves the dataset's current row to the line with INVID 2, the amoxicillin line; recNo
    // then gives that row for the grid index.
    ASSERT_TRUE(dm_1->tb_Drugs.locate(QStringLiteral("INVID"), 2));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(
        dm_1->tb_Drugs.recNo(), medicines->model()->columnOf(QStringLiteral("DOSAGE"))));
    // F2 opens the cell editor, which takes focus, so the focused widget is the line edit for
    // DOSAGE.
    QTest::keyClick(grid, Qt::Key_F2);
    auto* dosage = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(dosage);
    // Selecting all first makes the typed "1 CAP" replace whatever the cell held.
    dosage->selectAll();
    QTest::keyClicks(dosage, QStringLiteral("1 CAP"));
    // Return commits the edit into the dataset before the record is saved.
    QTest::keyClick(dosage, Qt::Key_Return);
    QTest::mouseClick(screen().button(QStringLiteral("&Save Medicine Record")), Qt::LeftButton);
    // Of the four generated lines, two are stored live after saving.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND CANCELLED = 'N'"))
                  .toInt(),
              2);

    // Earlier messages are cleared so only the posting's messages are checked, and any yes/no
    // question the posting asks is answered yes.
    messages.clear();
    messages.answer(true);
    QCheckBox* post = screen().box(QStringLiteral("POST CLINICAL SUMMARY"));
    ASSERT_TRUE(post);
    QTest::mouseClick(post, Qt::LeftButton, {}, QPoint(6, post->height() / 2));
    // Exactly one information message, the success notice, must appear; on failure all messages
    // are printed joined by '|'.
    ASSERT_EQ(messages.texts(MessageKind::Information),
              QStringList{QStringLiteral("Patient Clinical Summary has been posted successfully!")})
        << qPrintable(messages.texts().join(QLatin1Char('|')));
    // Posting sets the CF4 summary's own flag at once; the hospital record's flag is checked only
    // after the editor closes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CF4POSTED FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID")).toString(),
              QStringLiteral("Y"));

    const QString pdf = dir.filePath(QStringLiteral("cf4.pdf"));
    // The preview is scripted to export its document to cf4.pdf and reject, so the click on Print
    // CF4 returns.
    modals.expect(QStringLiteral("frp_CF4"), [&](QDialog& preview) {
        report::exportPdf(static_cast<report::ReportPreview&>(preview).document(), pdf);
        preview.reject();
    });
    QTest::mouseClick(screen().printButton(), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(messages.texts().join(QLatin1Char('\n')));
    const QString pages = pdfPageTexts(pdf).join(QLatin1Char('\n'));
    // The orders were typed in lower case and must print in upper case, together with the
    // medicines and the dosage typed into the grid.
    for (const char* expected : {"CBC, URINALYSIS", "AMOXICILLIN 500 MG CAP TID FOR 7 DAYS", "AMOXICILLIN",
                                 "PARACETAMOL", "1 CAP"})
        EXPECT_TRUE(pages.contains(QLatin1String(expected))) << expected;
    // What came back or has no drug code is not claimed.
    for (const char* absent : {"CEFTRIAXONE", "ASCORBIC", "LAGUNDI"})
        EXPECT_FALSE(pages.contains(QLatin1String(absent))) << absent;

    // Closing the editor is followed by the check that the hospital record is marked posted too.
    f_RFA->close();
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CF4POSTED FROM HIS_HOSPITALRECORD WHERE ID = :ID")).toString(),
              QStringLiteral("Y"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingJourney, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
