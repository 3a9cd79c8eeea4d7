#pragma once
#include "OutputFile.h"
#include "ReportDocument.h"

#include <QImage>

class QPagedPaintDevice;

namespace qor::report {

// The one way pages reach a device: a printer, the preview's printer or a PDF writer.
// The device takes the first page's size; a later page of another size changes it.
// Throws ReportError when the device cannot start.
void printDocument(const ReportDocument& doc, QPagedPaintDevice& device);

// Writes the whole document as a PDF file, readable as access says; throws OutputError when the
// file cannot be written (and ReportError when the document cannot be drawn).
void exportPdf(const ReportDocument& doc, const QString& path, FileAccess access = FileAccess::OwnerOnly);

// One page as an image, for checks and thumbnails.
QImage renderPageImage(const ReportDocument& doc, int page, double dpi);

// Sets a paged device to a page size in millimetres, without margins (a printer must also be
// set to full page, so that its origin is the paper's corner).
void setDevicePageSize(QPagedPaintDevice& device, const QSizeF& sizeMm);

} // namespace qor::report
