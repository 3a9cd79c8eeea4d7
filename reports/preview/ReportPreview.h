#pragma once
#include "OutputFile.h"
#include "ReportDocument.h"

#include <QDialog>
#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace qor::report {

class ProtectedFiles;

// The modal preview of a report run, from which the user prints, sets up the page, zooms,
// pages through and exports a PDF.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // Asks for the PDF file name; empty = cancelled. Tests replace it.
    using PdfFileChooser = std::function<QString(QWidget* parent, const QString& suggestedPath)>;
    // Shows a failure of printing or export; the message service replaces it.
    using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

    explicit ReportPreview(ReportDocument doc, QWidget* parent = nullptr);
    ~ReportPreview() override;

    static void setPdfFileChooser(PdfFileChooser chooser);  // empty = the file dialog
    static void setErrorReporter(ErrorReporter reporter); // empty = a critical message box
    // What Export to PDF must never write over (the settings, the database, the form templates)
    // and who may read the files it writes.
    static void setOutputRules(ProtectedFiles files, FileAccess access);

    QPrintPreviewWidget* view() const { return view_; }
    QPrinter* printer() const { return printer_.get(); }
    const ReportDocument& document() const { return doc_; }
    QAction* action(const QString& text) const; // by its caption, e.g. "Export to PDF"
    QToolBar* toolBar() const { return bar_; }
    void setSuggestedFileName(const QString& path) { suggested_ = path; }

    // Sizes and places the window within a screen's available area: the usual size when there
    // is room, wide enough for its tool bar, never more than the area.
    void fitTo(const QRect& available);

public slots:
    void printReport();
    void pageSetup();
    void exportToPdf();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

private:
    QAction* addAction(QToolBar* bar, const QString& text, const QKeySequence& key,
                       void (ReportPreview::*slot)());
    void updatePageControls();
    void reportError(const QString& message);

    ReportDocument doc_;
    std::unique_ptr<QPrinter> printer_;
    QToolBar* bar_ = nullptr;
    QPrintPreviewWidget* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QString suggested_;
};

} // namespace qor::report
