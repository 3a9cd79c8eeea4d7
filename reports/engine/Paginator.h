#pragma once
#include "ReportDocument.h"

#include <QHash>

namespace qor::report {

class ReportData;

// Lays out the visible pages of a template: each page's own items, then its flow of bands,
// running onto continuation pages for as long as the bands need. Page backgrounds are left
// as the template names them.
QVector<PlacedPage> paginate(const TemplateDef& def, const QVector<bool>& visible,
                             const ReportData& data, const QHash<QString, QString>& boxes);

} // namespace qor::report
