#pragma once
#include <QString>
#include <QtGlobal>

namespace qor::forms {

// The PDF file name of an admission's document, "1013_DELA CRUZ_JUAN_discharge.pdf": the
// hospital record number, the patient's name and the document's name (none for the CF4), with
// what a file system refuses replaced.
QString exportFileName(qint64 admissionId, const QString& lastName, const QString& firstName,
                       const QString& document = QString());

} // namespace qor::forms
