#pragma once
#include "TemplateModel.h"

#include <QByteArray>

namespace qor::report {

// Reads a template file; throws ReportError naming the file and the faulty entry.
TemplateDef loadTemplate(const QString& path);
// The same from JSON text; dir is where background folders are resolved from.
TemplateDef parseTemplate(const QByteArray& json, const QString& dir,
                          const QString& sourceName = QStringLiteral("template"));

} // namespace qor::report
