/*
 * Checks the ReportPreview window around a three-page document built from the form fixture.
 * Navigation and export are driven through the window's actions, looked up by caption. The file
 * chooser and error reporter are static hooks replaced by lambdas, so export runs without dialogs
 * and its errors can be collected. Later tests fit the window to given screen rectangles and
 * inspect the toolbar and the page view inside the print preview widget.
 */
#include "MemoryReportData.h"
#include "ReadBack.h"
#include "Report.h"
#include "ReportPreview.h"
#include "FileSizeLimit.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QToolBar>
#include <QToolButton>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor::report;
using namespace qor::report::test;

namespace {

// Only the patient's name is set. The extra page is made visible, so the document has three pages.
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
        // The hooks are static and the test lambdas capture test locals by reference. Clearing
        // them keeps a later test from calling into a finished test's stack.
        ReportPreview::setPdfFileChooser({});
        ReportPreview::setErrorReporter({});
    }
    QTemporaryDir dir;
};

} // namespace

// Page numbers start at 1. Next Page on the last page stays at 3, and zoom starts at 1.0.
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

// The chooser is given a suggested name ending in fixture_form.pdf, and the path it returns is
// where the PDF is written.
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

// An empty answer from the chooser counts as cancelling: no file is written and no error is
// reported. A path into missing folders then gives exactly one error, and the message names the
// file.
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

TEST_F(PreviewTest, FitsALaptopScreenWithEveryButtonInSight)
{
    ReportPreview preview(threePages());
    const QRect laptop(0, 0, 1366, 728); // a 1366x768 screen less its task bar
    preview.fitTo(laptop);
    preview.show();
    QApplication::processEvents();
    EXPECT_TRUE(laptop.contains(preview.frameGeometry())) << preview.frameGeometry().width() << "x"
                                                          << preview.frameGeometry().height();

    // Every button on the bar itself, none pushed into an overflow menu, each read by its caption.
    QToolBar* bar = preview.toolBar();
    // Qt's toolbar extension button shows only when actions do not fit on the bar, so it must be
    // absent or hidden.
    const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!overflow || !overflow->isVisible());
    for (const char* caption : {"Print", "Page Setup", "Export to PDF", "Zoom In", "Zoom Out", "Whole Page",
                                "First Page", "Previous Page", "Next Page", "Last Page", "Close"}) {
        QAction* a = preview.action(QLatin1String(caption));
        ASSERT_TRUE(a) << caption;
        QWidget* button = bar->widgetForAction(a);
        ASSERT_TRUE(button) << caption;
        EXPECT_TRUE(button->isVisible()) << caption;
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << caption;
        EXPECT_EQ(button->accessibleName(), QLatin1String(caption));
    }

    // "Whole Page" shows the whole page in the window.
    preview.action(QStringLiteral("Whole Page"))->trigger();
    QApplication::processEvents();
    // The print preview widget draws its pages in an inner QGraphicsView. The top-level item
    // nearest the top is taken as the first page, mapped to view coordinates, and allowed one
    // pixel of rounding on each side.
    auto* pages = preview.view()->findChild<QGraphicsView*>();
    ASSERT_TRUE(pages);
    const QList<QGraphicsItem*> items = pages->scene()->items(Qt::AscendingOrder);
    ASSERT_FALSE(items.isEmpty());
    QRectF firstPage;
    for (QGraphicsItem* item : items)
        if (!item->parentItem() && (firstPage.isNull() || item->sceneBoundingRect().top() < firstPage.top()))
            firstPage = item->sceneBoundingRect();
    const QRect onScreen = pages->mapFromScene(firstPage).boundingRect();
    EXPECT_TRUE(pages->viewport()->rect().adjusted(-1, -1, 1, 1).contains(onScreen))
        << onScreen.width() << "x" << onScreen.height() << " in " << pages->viewport()->width() << "x"
        << pages->viewport()->height();
}

TEST_F(PreviewTest, NeverOpensLargerThanTheScreen)
{
    ReportPreview preview(threePages());
    // The screens include one not at the origin, so the window must be placed inside the screen's
    // rectangle, not just sized to it.
    for (const QRect& screen : {QRect(0, 0, 1024, 600), QRect(0, 0, 1366, 728), QRect(100, 50, 1920, 1040)}) {
        preview.fitTo(screen);
        EXPECT_TRUE(screen.contains(preview.frameGeometry())) << screen.width() << "x" << screen.height();
    }
}

#ifdef Q_OS_UNIX
TEST_F(PreviewTest, ExportOntoAFullDiskIsAnErrorBoxAndKeepsTheEarlierFile)
{
    const QString path = dir.filePath(QStringLiteral("claim.pdf"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export");
    }
    QStringList errors;
    ReportPreview::setErrorReporter([&](QWidget*, const QString& m) { errors << m; });
    ReportPreview::setPdfFileChooser([&](QWidget*, const QString&) { return path; });
    ReportPreview preview(threePages());
    {
        // Writes are capped at 1024 bytes only while the export runs. The failure must reach the
        // error reporter once, naming the file, and the earlier content must survive.
        const qor::test::FileSizeLimit full(1024);
        preview.action(QStringLiteral("Export to PDF"))->trigger();
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QLatin1String("claim.pdf"))) << qPrintable(errors[0]);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the earlier export"));
}
#endif
