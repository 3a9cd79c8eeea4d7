// The whole program: the editor's "Print CF4" button previews the pages qor-print writes.
#include "Cf4Fixture.h"

#include "AppWindows.h"
#include "EditorScreen.h"
#include "Find.h"
#include "Guard.h"
#include "MessageRecorder.h"
#include "PageOutput.h"
#include "ReadBack.h"
#include "ReportPreview.h"
#include "ScriptedModals.h"
#include "Tf_Main.h"
#include "Tf_RFA.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qor::test {
namespace {

using report::test::pdfPageTexts;

class EditorPrint : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDb>(GetParam(), true);
        // The current directory is saved so TearDown can restore it after SetUp moves into the
        // temporary directory.
        previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path()); // where the program looks for config.txt
        QFile config(dir.filePath(QStringLiteral("config.txt")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(db->configText().toLocal8Bit());
        config.close();
        // The login script is registered before the windows are created and shown, so the login
        // dialog that opens inside FormShow finds it waiting; Return in the password field submits
        // the two fields.
        modals.expect(QStringLiteral("f_Login"), [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("edit_username"))->setText(QStringLiteral("ADMIN"));
            dialog.findChild<QLineEdit*>(QStringLiteral("edit_password"))->setText(QStringLiteral("admin123"));
            QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("edit_password")), Qt::Key_Return);
        });
        app::createWindows();
        ASSERT_TRUE(guarded([] { f_Main->FormShow(); }));
    }

    void TearDown() override
    {
        // Windows go before the directory is restored, the reverse of SetUp's order.
        app::destroyWindows();
        QDir::setCurrent(previousDir);
    }

    std::unique_ptr<TestDb> db;
    MessageRecorder messages;
    ScriptedModals modals;
    QTemporaryDir dir;
    QString previousDir;
};

TEST_P(EditorPrint, PrintCf4InTheEditorPreviewsThePagesQorPrintWrites)
{
    // The one admission both paths print: the editor opens it and qor-print receives it as
    // --admission, so the two PDFs describe the same record.
    constexpr qint64 kPostedWithMedicines = 1016;
    // The inpatient list is narrowed to this admission so "&View Patient" opens it in the editor.
    retarget(dm_1->brw_IpdList, conditions::byId(kPostedWithMedicines));
    qor::test::action(f_Main, QStringLiteral("&View Patient"))->trigger();
    ASSERT_TRUE(f_RFA->isVisible());
    auto* print = qor::test::EditorScreen(f_RFA).printButton();
    ASSERT_TRUE(print && print->isVisible());
    ASSERT_EQ(print->text(), QStringLiteral("Print CF4"));

    const QString fromEditor = dir.filePath(QStringLiteral("editor.pdf"));
    // The preview is not shown to a user: the script exports the document it holds to editor.pdf
    // and rejects, so the click below returns.
    modals.expect(QStringLiteral("frp_CF4"), [&](QDialog& preview) {
        report::exportPdf(static_cast<report::ReportPreview&>(preview).document(), fromEditor);
        preview.reject();
    });
    QTest::mouseClick(print, Qt::LeftButton);
    // If no file was written, the messages the program showed are printed to tell why.
    ASSERT_TRUE(QFile::exists(fromEditor)) << qPrintable(messages.texts().join(QLatin1Char('\n')));

    const QString headless = dir.filePath(QStringLiteral("headless.pdf"));
    // qor-print gets the same config file and user; the password goes apart from the argument
    // list.
    const PrintRun r = runQorPrint({QStringLiteral("--config"), dir.filePath(QStringLiteral("config.txt")),
                                    QStringLiteral("--user"), QStringLiteral("ADMIN"), QStringLiteral("--admission"),
                                    QString::number(kPostedWithMedicines), QStringLiteral("--out"), headless},
                                   QStringLiteral("admin123"));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QStringList pages = pdfPageTexts(fromEditor);
    // The editor's print must be exactly two pages, and each page's text must match qor-print's
    // page for page.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages, pdfPageTexts(headless));
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorPrint, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
