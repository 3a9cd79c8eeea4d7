#pragma once
#include <QString>
#include <QStringList>

namespace qor::forms {

// Folders that may hold the form templates with their backgrounds, in the order they are
// tried: QOR_FORMS_DIR, "forms" beside the program, "share/qor/forms" of an installation,
// then the source tree the program was built from.
QStringList formFolders();

// The template file of a form ("frp_CF4" -> ".../frp_CF4.json"). Throws ReportError naming the
// folders searched when none holds it.
QString templateFile(const QString& templateName);

} // namespace qor::forms
