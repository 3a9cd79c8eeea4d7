/*
 * Locates form templates on disk. formFolders builds the ordered search list and templateFile
 * takes the first folder that holds "<name>.json". The QOR_FORMS_DIR folder comes first, so it
 * overrides the others. The two program-relative folders are added only when a QCoreApplication
 * exists. The build-time source folder is always tried last.
 */
#include "FormFiles.h"

#include "ReportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qor::forms {

QStringList formFolders()
{
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("QOR_FORMS_DIR");
    if (!fromEnvironment.isEmpty())
        folders << fromEnvironment;
    // applicationDirPath needs an application object, so without one only the environment folder
    // and the source folder are searched.
    if (QCoreApplication::instance()) {
        const QDir program(QCoreApplication::applicationDirPath());
        folders << program.filePath(QStringLiteral("forms"))
                << QDir::cleanPath(program.filePath(QStringLiteral("../share/qor/forms")));
    }
    folders << QStringLiteral(QOR_FORMS_SOURCE_DIR);
    return folders;
}

QString templateFile(const QString& templateName)
{
    const QStringList folders = formFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(templateName + QStringLiteral(".json"));
        // The first folder that holds the file wins, even when a later folder also holds it.
        if (QFileInfo::exists(path))
            return path;
    }
    // The message lists every folder searched, in search order.
    throw report::ReportError(QStringLiteral("The form template %1 was not found in %2.")
                                  .arg(templateName, folders.join(QStringLiteral(", "))));
}

} // namespace qor::forms
