#include "MemoryReportData.h"
#include "ReadBack.h"
#include "Report.h"
#include "ReportPreview.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor::report;
using namespace qor::report::test;

namespace {

ReportDocument threePages()
{
    Report report = Report::fromFile(QStringLiteral(QOR_REPORT_FIXTURES "/form.json"));
    report.setPageVisible(QStringLiteral("extra"), true);
    MemoryReportData data;
    data.addRow(QStringLiteral("db_Patient"), {{QStringLiteral("LASTNAME"), QStringLiteral("Delacruz")}});
    return report.run(data);
}

class PreviewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ReportPreview::setPdfFileChooser({});
        ReportPreview::setErrorReporter({});
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PreviewTest, ShowsEveryPageAndPagesThrough)
{
    ReportPreview preview(threePages());
    preview.show();
    EXPECT_EQ(preview.view()->pageCount(), 3);
    EXPECT_DOUBLE_EQ(preview.view()->zoomFactor(), 1.0);
    preview.action(QStringLiteral("Next Page"))->trigger();
    EXPECT_EQ(preview.view()->currentPage(), 2);
    preview.action(QStringLiteral("Last Page"))->trigger();
    EXPECT_EQ(preview.view()->currentPage(), 3);
    preview.action(QStringLiteral("Next Page"))->trigger();
    EXPECT_EQ(preview.view()->currentPage(), 3);
    preview.action(QStringLiteral("First Page"))->trigger();
    EXPECT_EQ(preview.view()->currentPage(), 1);
    for (const char* caption : {"Print", "Page Setup", "Zoom In", "Zoom Out", "Export to PDF"})
        EXPECT_NE(preview.action(QLatin1String(caption)), nullptr) << caption;
}

TEST_F(PreviewTest, ExportWritesThePdfTheUserNames)
{
    const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
    QString suggested;
    ReportPreview::setPdfFileChooser([&](QWidget*, const QString& s) {
        suggested = s;
        return path;
    });
    ReportPreview preview(threePages());
    preview.action(QStringLiteral("Export to PDF"))->trigger();
    EXPECT_TRUE(suggested.endsWith(QLatin1String("fixture_form.pdf")));
    const QStringList pages = pdfPageTexts(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Delacruz")));
    EXPECT_TRUE(pages[2].contains(QLatin1String("Extra Sheet")));
}

TEST_F(PreviewTest, CancelledExportWritesNothingAndAFailureIsReported)
{
    QStringList errors;
    ReportPreview::setErrorReporter([&](QWidget*, const QString& m) { errors << m; });
    QString answer;
    ReportPreview::setPdfFileChooser([&](QWidget*, const QString&) { return answer; });
    ReportPreview preview(threePages());

    preview.action(QStringLiteral("Export to PDF"))->trigger();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    answer = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    preview.action(QStringLiteral("Export to PDF"))->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QLatin1String("out.pdf")));
}
