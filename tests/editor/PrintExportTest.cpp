// Export to PDF from the Print button's preview, as a doctor reaches it.
#include "EditorFixture.h"

#include "ReportPreview.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace qor;
using namespace qor::test;

namespace {

// Reads the whole file. A missing or unreadable file gives an empty array, so a refused export to
// a path that never existed still compares equal to what was read before.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintExport : public EditorTest {
protected:
    // Removes the injected chooser so that a later test cannot export to this test's path, then
    // runs the base teardown.
    void TearDown() override
    {
        report::ReportPreview::setPdfFileChooser({});
        EditorTest::TearDown();
    }

    // Print, then "Export to PDF" with the file the user picked in the save dialog.
    void exportTo(const QString& path)
    {
        // The chooser replaces the save dialog and returns the given path whatever it is asked.
        // The modal expectation must be registered before the click, because the preview opens
        // modally from the Print button.
        report::ReportPreview::setPdfFileChooser([path](QWidget*, const QString&) { return path; });
        modals->expect("frp_CF4", [](QDialog& preview) {
            // The export runs while the preview is still shown. The reject then closes it so that
            // the click can return.
            static_cast<report::ReportPreview&>(preview).action(QStringLiteral("Export to PDF"))->trigger();
            preview.reject();
        });
        click(screen().printButton());
    }
};

} // namespace

TEST_P(PrintExport, NeverWritesOverTheSettingsOrTheDatabase)
{
    open(demo::kDischargedPosted);
    const QString config = QDir::current().absoluteFilePath(QStringLiteral("config.txt"));
    QStringList refused{config};
    // Under SQLite the database is an ordinary file the export could reach, so it joins the
    // refused paths.
    if (db->engineCase().engine == Engine::Sqlite)
        refused << db->settings().database;
    // Another name for the settings file is still the settings file.
    const QString link = QDir::current().absoluteFilePath(QStringLiteral("settings.pdf"));
    // QFile::link returns false when the link cannot be made, for instance because settings.pdf
    // already exists. In that case the link is left out of the refused paths.
    if (QFile::link(config, link))
        refused << link;

    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = contents(path);
        messages->clear();
        exportTo(path);
        EXPECT_EQ(contents(path), before);
        const QStringList errors = messages->texts(MessageKind::Error);
        // Each refused path raises exactly one error, whose text starts with "Cannot write ".
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QLatin1String("Cannot write "))) << errors[0].toStdString();
    }

    const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("summary.pdf"));
    messages->clear();
    exportTo(pdf);
    // A path that is not refused gets a real PDF, which begins with the %PDF header, and raises no
    // message of any kind.
    EXPECT_TRUE(contents(pdf).startsWith("%PDF"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintExport, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
