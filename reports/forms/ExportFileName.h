#pragma once
#include <QString>
#include <QtGlobal>

namespace qor::forms {

// The PDF file name of an admission's document, "1013_DELA CRUZ_JUAN.pdf": the hospital
// record number and the patient's name, with what a file system refuses replaced.
QString exportFileName(qint64 admissionId, const QString& lastName, const QString& firstName);

} // namespace qor::forms
