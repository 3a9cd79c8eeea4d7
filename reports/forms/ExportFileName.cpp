#include "ExportFileName.h"

#include <QRegularExpression>

namespace qor::forms {

namespace {

// Characters Windows refuses in a file name, control characters and blank runs.
QString sanitised(const QString& part)
{
    static const QRegularExpression refused(QStringLiteral("[<>:\"/\\\\|?*\\x00-\\x1f]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString s = part;
    s.replace(refused, QStringLiteral("_"));
    s.replace(blanks, QStringLiteral(" "));
    s = s.trimmed();
    // A name may not end in a dot on Windows; ".." must not climb out of the folder.
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s.left(60).trimmed();
}

} // namespace

QString exportFileName(qint64 admissionId, const QString& lastName, const QString& firstName,
                       const QString& document)
{
    QStringList parts{QString::number(admissionId)};
    for (const QString& name : {lastName, firstName}) {
        const QString clean = sanitised(name);
        if (!clean.isEmpty())
            parts << clean;
    }
    // The claim form keeps the bare name the hospital's claim folders already hold.
    if (!document.isEmpty() && document != QLatin1String("cf4"))
        parts << sanitised(document);
    return parts.join(QLatin1Char('_')) + QStringLiteral(".pdf");
}

} // namespace qor::forms
