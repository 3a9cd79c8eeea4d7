// The Print button's end of the report container: the preview is a window, which the headless
// export never opens, so it lives here with the other widgets.
#include "ExportFileName.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ReportPreview.h"
#include "Tf_Report.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QDir>

using qor::report::ReportDocument;

void Tf_Report::print(int report, qint64 admissionId)
{
    // Printing and export failures inside the preview go to the standard error box.
    qor::report::ReportPreview::setErrorReporter(
        [](QWidget*, const QString& message) { qor::messages().error(message); });
    std::optional<ReportDocument> doc = document(report, admissionId);
    if (!doc) {
        qor::messages().information(QStringLiteral("The print of the %1 is not available yet.").arg(documentTitle(report)));
        return;
    }
    qor::report::ReportPreview preview(std::move(*doc), QApplication::activeWindow());
    preview.setObjectName(templateName(report));
    preview.setWindowTitle(previewTitle(report, admissionId));
    const qor::Dataset& patient = dm_.brw_Patient;
    preview.setSuggestedFileName(QDir::home().filePath(qor::forms::exportFileName(
        admissionId, patient.text(QStringLiteral("LASTNAME")), patient.text(QStringLiteral("FIRSTNAME")),
        documentName(report))));
    qor::showModal(preview);
}

