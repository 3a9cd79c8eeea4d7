/*
 * Sends a laid-out ReportDocument to a paged device, a PDF file or an image. Each route paints
 * through paintScaled, which maps millimetres to device dots. printDocument paints the pages in
 * order and changes the device's page size only where a page differs from the one before.
 * exportPdf runs printDocument on a staging OutputFile that is committed only after painting ends.
 * renderPageImage draws a single page onto white.
 */
#include "PageOutput.h"

#include "OutputFile.h"
#include "ReportError.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

namespace qor::report {

namespace {

void paintScaled(QPainter& painter, const ReportDocument& doc, int page, double dpiX, double dpiY)
{
    painter.save();
    // At 300 dpi one millimetre becomes 300/25.4 ≈ 11.81 dots.
    painter.scale(dpiX / 25.4, dpiY / 25.4);
    doc.paintPage(painter, page);
    painter.restore();
}

QPageSize pageSizeFor(const QSizeF& mm)
{
    // The size is given upright and the orientation carries landscape, so a 297 × 210 page becomes
    // 210 × 297 with Landscape. ExactMatch keeps these millimetres instead of snapping to a nearby
    // standard size.
    const QSizeF portrait(qMin(mm.width(), mm.height()), qMax(mm.width(), mm.height()));
    return QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace

void setDevicePageSize(QPagedPaintDevice& device, const QSizeF& sizeMm)
{
    const QPageLayout::Orientation orientation =
        sizeMm.width() > sizeMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Zero margins put the page's origin at the sheet's corner, where the document's millimetres
    // start.
    device.setPageLayout(QPageLayout(pageSizeFor(sizeMm), orientation, QMarginsF(),
                                     QPageLayout::Millimeter));
}

void printDocument(const ReportDocument& doc, QPagedPaintDevice& device)
{
    // An empty document throws before the painter begins, so the device never starts an empty job.
    if (doc.pageCount() == 0)
        throw ReportError(QStringLiteral("The report %1 has no page to print.").arg(doc.title()));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("Printing of %1 could not start.").arg(doc.title()));
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) {
            // The size is set before newPage so that the page newPage starts takes it.
            if (doc.pageSizeMm(i) != doc.pageSizeMm(i - 1))
                setDevicePageSize(device, doc.pageSizeMm(i));
            device.newPage();
        }
        paintScaled(painter, doc, i, device.logicalDpiX(), device.logicalDpiY());
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Printing of %1 did not complete.").arg(doc.title()));
}

void exportPdf(const ReportDocument& doc, const QString& path, FileAccess access)
{
    // The folder and target are checked before any staging file is created.
    const QFileInfo dir(QFileInfo(path).absolutePath());
    if (!dir.isDir() || !dir.isWritable())
        throw OutputError(QStringLiteral("Cannot write %1: the folder is not writable.").arg(path));
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        throw OutputError(QStringLiteral("Cannot write %1: it is not a regular file.").arg(path));
    try {
        // Written beside the final name and renamed over it only when every byte is on the
        // disk: a full disk, a killed process or a failed page never leaves a broken PDF there.
        OutputFile file(path, access);
        {
            QPdfWriter writer(&file.device());
            writer.setTitle(doc.title());
            writer.setCreator(QStringLiteral("QOR"));
            // printDocument changes the size only between pages, so the first page's size must be
            // set before painting begins.
            if (doc.pageCount() > 0)
                setDevicePageSize(writer, doc.pageSizeMm(0));
            try {
                printDocument(doc, writer); // on a throw the staging file is dropped
            } catch (const ReportError&) {
                // Pages that could not be finished because the disk refused them: an output fault.
                if (file.failed())
                    file.commit(); // throws the write's own reason
                throw;
            }
        }
        // The writer's scope has closed by this point, so the writer is destroyed before the file
        // is committed.
        file.commit();
    } catch (const FileError& e) {
        // File failures reach the caller as OutputError with the file's own message.
        throw OutputError(e.message());
    }
}

QImage renderPageImage(const ReportDocument& doc, int page, double dpi)
{
    const QSizeF mm = doc.pageSizeMm(page);
    // A 210 × 297 page at 150 dpi gives 1240 × 1754 pixels.
    QImage image(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi),
                 QImage::Format_ARGB32_Premultiplied);
    // 150 dpi is stored as 150/0.0254 ≈ 5906 dots per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintScaled(painter, doc, page, dpi, dpi);
    return image;
}

} // namespace qor::report
