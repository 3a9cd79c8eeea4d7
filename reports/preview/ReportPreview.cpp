/*
 * Shows a report document in a dialog built around a print-preview widget and one high-resolution
 * printer. The preview, printing and page setup all share that printer. The constructor builds the
 * tool bar, wires the widget's paint request to printDocument and its preview-changed signal to
 * the page spin box and label, then renders once and sizes the window to the screen. The PDF
 * chooser, the output rules and the error reporter are process-wide statics set through the static
 * setters, so each applies to every preview from the next call on. Print and export failures
 * arrive as exceptions and all pass through reportError.
 */
#include "ReportPreview.h"

#include "PageOutput.h"
#include "ProtectedFiles.h"
#include "ReportError.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace qor::report {

namespace {

// Function-local static, created on first use; while it holds no function, exportToPdf falls back
// to the file dialog.
ReportPreview::PdfFileChooser& fileChooser()
{
    static ReportPreview::PdfFileChooser chooser;
    return chooser;
}

ProtectedFiles& protectedFiles()
{
    static ProtectedFiles files;
    return files;
}

// Starts as OwnerOnly until setOutputRules replaces it, so exports made before any rules are set
// still use that access.
FileAccess& exportAccess()
{
    static FileAccess access = FileAccess::OwnerOnly;
    return access;
}

// Empty until setErrorReporter fills it; reportError tests it at each call and shows a critical
// message box while it stays empty.
ReportPreview::ErrorReporter& errorReporter()
{
    static ReportPreview::ErrorReporter reporter;
    return reporter;
}

// The fallback chooser: a cancelled dialog returns an empty string, which exportToPdf treats as no
// export.
QString chooseWithDialog(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export to PDF"), suggested,
                                        QStringLiteral("PDF files (*.pdf)"));
}

} // namespace

void ReportPreview::setPdfFileChooser(PdfFileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

// Both rules are replaced together, and exportToPdf reads them at each call, so they take effect
// for the next export of any preview, already open or not.
void ReportPreview::setOutputRules(ProtectedFiles files, FileAccess access)
{
    protectedFiles() = std::move(files);
    exportAccess() = access;
}

void ReportPreview::setErrorReporter(ErrorReporter reporter)
{
    errorReporter() = std::move(reporter);
}

ReportPreview::ReportPreview(ReportDocument doc, QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // An empty document title becomes "Preview", and the same title names the window, the
    // printer's document and the suggested file, e.g. title "Census" suggests Census.pdf in the
    // home folder.
    const QString title = doc_.title().isEmpty() ? QStringLiteral("Preview") : doc_.title();
    setWindowTitle(title);
    suggested_ = QDir::home().filePath(title + QStringLiteral(".pdf"));
    printer_->setDocName(title);
    printer_->setFullPage(true); // the templates place everything from the paper's corner
    // With no pages the printer keeps its default size; otherwise the first page's size in
    // millimetres sets it for both preview and print.
    if (doc_.pageCount() > 0)
        setDevicePageSize(*printer_, doc_.pageSizeMm(0));

    auto* bar = new QToolBar(this);
    bar_ = bar;
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setAccessibleName(QStringLiteral("Preview tools"));
    // Text beside small icons would not fit a laptop screen; the captions alone do.
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The widget draws through printer_, so page settings accepted in Page Setup or the print
    // dialog show up in the preview too.
    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("previewView"));
    view_->setAccessibleName(QStringLiteral("Preview"));

    addAction(bar, QStringLiteral("Print"), QKeySequence::Print, &ReportPreview::printReport);
    addAction(bar, QStringLiteral("Page Setup"), QKeySequence(), &ReportPreview::pageSetup);
    addAction(bar, QStringLiteral("Export to PDF"), QKeySequence(), &ReportPreview::exportToPdf);
    bar->addSeparator();
    // The zoom actions call the widget directly and need no slot of this class; view_ as context
    // ties each connection to the widget's lifetime.
    QAction* zoomIn = bar->addAction(QStringLiteral("Zoom In"), view_, [this] { view_->zoomIn(); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut = bar->addAction(QStringLiteral("Zoom Out"), view_, [this] { view_->zoomOut(); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    bar->addAction(QStringLiteral("100%"), view_, [this] { view_->setZoomFactor(1.0); });
    bar->addAction(QStringLiteral("Fit Width"), view_, [this] { view_->fitToWidth(); });
    bar->addAction(QStringLiteral("Whole Page"), view_, [this] { view_->fitInView(); });
    bar->addSeparator();
    addAction(bar, QStringLiteral("First Page"), QKeySequence(Qt::CTRL | Qt::Key_Home),
              &ReportPreview::firstPage);
    addAction(bar, QStringLiteral("Previous Page"), QKeySequence(Qt::Key_PageUp),
              &ReportPreview::previousPage);
    // The box starts at 1; updatePageControls sets its maximum once the widget knows its page
    // count.
    pageBox_ = new QSpinBox(bar);
    pageBox_->setAccessibleName(QStringLiteral("Page"));
    pageBox_->setMinimum(1);
    bar->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(bar);
    pageCountLabel_->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(pageCountLabel_);
    addAction(bar, QStringLiteral("Next Page"), QKeySequence(Qt::Key_PageDown),
              &ReportPreview::nextPage);
    addAction(bar, QStringLiteral("Last Page"), QKeySequence(Qt::CTRL | Qt::Key_End),
              &ReportPreview::lastPage);
    bar->addSeparator();
    // Close rejects the dialog, so exec() returns Rejected.
    bar->addAction(QStringLiteral("Close"), this, &QDialog::reject);
    // Screen readers read each button by its caption.
    for (QAction* a : bar->actions())
        if (QWidget* button = bar->widgetForAction(a); button && !a->text().isEmpty())
            button->setAccessibleName(a->text());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(view_);

    // Runs on each render of the preview; full-page mode is set on the printer the signal passes,
    // so the templates' corner-based positions hold there as well.
    connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // An empty document draws nothing, which leaves the preview without pages and the label
        // reading " of 0 ".
        if (doc_.pageCount() == 0)
            return;
        try {
            printer->setFullPage(true);
            printDocument(doc_, *printer);
        } catch (const std::exception& e) {
            // Not from inside the preview's own painting: report once it has finished.
            const QString message = errorMessage(e);
            // The zero-delay timer runs after the current event has finished; with this as
            // context, the report is dropped if the dialog is gone by then.
            QTimer::singleShot(0, this, [this, message] { reportError(message); });
        }
    });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageControls);
    // Choosing a page number moves the preview; updatePageControls blocks this signal while it
    // syncs the box, so its own update does not loop back here.
    connect(pageBox_, &QSpinBox::valueChanged, view_, &QPrintPreviewWidget::setCurrentPage);

    // Custom zoom at 1.0 starts at actual size; updatePreview renders once, and the controls are
    // then synced directly.
    view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    view_->setZoomFactor(1.0);
    view_->updatePreview();
    updatePageControls();
    // The window sizes to its parent's screen, else the primary one; with no screen at all it
    // takes a fixed 900 by 1000 and is not moved.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        fitTo(screen->availableGeometry());
    else
        resize(900, 1000);
}

void ReportPreview::fitTo(const QRect& available)
{
    // Wide enough for the whole tool bar, tall enough for a page; never past the screen,
    // whose edge would cut off the page and the buttons.
    // The window manager's frame is known only once the window is up: until then, allow for
    // a title bar and borders.
    QSize frame = frameGeometry().size() - geometry().size();
    // Before the window is shown the frame size comes out empty, so it is widened to at least 16
    // by the title-bar height plus 16; expandedTo keeps any larger real frame.
    if (!isVisible() || frame.isEmpty())
        frame = frame.expandedTo(QSize(16, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 16));
    // At least 900 wide, or wider when the tool bar's hint plus 8 exceeds that.
    const int wanted = qMax(900, bar_->sizeHint().width() + 8);
    // Each side is capped at the area less the frame: a 1366 by 768 area, a 16 by 46 frame and a
    // 950-wide tool bar give 958 by 722 (1000 capped at 768 - 46).
    const QSize size(qMin(wanted, available.width() - frame.width()),
                     qMin(1000, available.height() - frame.height()));
    resize(size);
    // Centres the window with its frame: in that example x = area x + (1366 - 958 - 16) / 2 = area
    // x + 196.
    move(available.x() + (available.width() - size.width() - frame.width()) / 2,
         available.y() + (available.height() - size.height() - frame.height()) / 2);
}

ReportPreview::~ReportPreview() = default;

// Adds a captioned tool-bar action bound to a member slot; an empty key sequence leaves the action
// with no shortcut.
QAction* ReportPreview::addAction(QToolBar* bar, const QString& text, const QKeySequence& key,
                                  void (ReportPreview::*slot)())
{
    QAction* a = bar->addAction(text, this, slot);
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// findChildren searches recursively, so the tool bar's actions are found; the match is exact and
// case-sensitive, the first match wins, and nullptr means no caption matched.
QAction* ReportPreview::action(const QString& text) const
{
    for (QAction* a : findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Keeps the spin box and label in step with the widget; the maximum and value never drop below 1,
// so an empty preview shows page 1 " of 0 ".
void ReportPreview::updatePageControls()
{
    const int count = view_->pageCount();
    // Blocks valueChanged so setting the box here does not call setCurrentPage back on the widget.
    const QSignalBlocker block(pageBox_);
    pageBox_->setMaximum(qMax(1, count));
    pageBox_->setValue(qMax(1, view_->currentPage()));
    pageCountLabel_->setText(QStringLiteral(" of %1 ").arg(count));
}

void ReportPreview::reportError(const QString& message)
{
    if (errorReporter())
        errorReporter()(this, message);
    else
        QMessageBox::critical(this, windowTitle(), message);
}

// Prints to the shared printer with whatever settings the user accepted; a cancelled dialog prints
// nothing, and an exception from printDocument becomes a single error report.
void ReportPreview::printReport()
{
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        printDocument(doc_, *printer_);
    } catch (const std::exception& e) {
        reportError(errorMessage(e));
    }
}

void ReportPreview::pageSetup()
{
    // After an accepted setup the preview renders again with the new page settings; a cancelled
    // setup leaves it as it was.
    QPageSetupDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        view_->updatePreview();
}

void ReportPreview::exportToPdf()
{
    // An installed chooser takes the place of the dialog; both start from suggested_.
    const QString path = fileChooser() ? fileChooser()(this, suggested_) : chooseWithDialog(this, suggested_);
    if (path.isEmpty())
        return;
    try {
        // check sits before exportPdf inside the try, so whatever it throws stops the export and
        // goes to reportError.
        protectedFiles().check(path);
        exportPdf(doc_, path, exportAccess());
        // Updated only after a successful export, so the next export suggests the last path
        // written.
        suggested_ = path;
    } catch (const std::exception& e) {
        reportError(errorMessage(e));
    }
}

void ReportPreview::firstPage()
{
    // Each page move refreshes the spin box and label right away, so they show the new page.
    view_->setCurrentPage(1);
    updatePageControls();
}

void ReportPreview::previousPage()
{
    // Clamped at the first page, e.g. from page 1 it stays on 1.
    view_->setCurrentPage(qMax(1, view_->currentPage() - 1));
    updatePageControls();
}

void ReportPreview::nextPage()
{
    // Capped at the widget's page count, so on the last page it stays there.
    view_->setCurrentPage(qMin(view_->pageCount(), view_->currentPage() + 1));
    updatePageControls();
}

void ReportPreview::lastPage()
{
    view_->setCurrentPage(view_->pageCount());
    updatePageControls();
}

} // namespace qor::report
