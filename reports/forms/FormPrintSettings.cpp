/*
 * Reads the two print settings of a form from config.txt values, checking the form's own key
 * before the general one. Background printing defaults to yes and the offset to (0, 0). A value
 * that cannot be read stops the print with a ReportError rather than falling back silently.
 */
#include "FormPrintSettings.h"

#include "Config.h"
#include "ReportError.h"

namespace qor::forms {

namespace {

// The form's own setting when there is one, else the general one.
QString setting(const Config& config, const QString& key, const QString& document)
{
    // For key "printoffset" and document "cf4", the name looked up is "printoffset.cf4". If that
    // key is present it wins even when its value is empty, and an empty value then means the
    // default.
    const QString own = key + QLatin1Char('.') + document;
    return config.values.contains(own) ? config.value(own) : config.value(key);
}

[[noreturn]] void unreadable(const QString& key, const QString& value, const QString& expected)
{
    throw report::ReportError(
        QStringLiteral("config.txt: \"%1\" is not a valid %2 (expected %3).").arg(value, key, expected));
}

} // namespace

FormPrintSettings formPrintSettings(const Config& config, const QString& document)
{
    FormPrintSettings s;
    const QString backgrounds = setting(config, QStringLiteral("printbackgrounds"), document).trimmed();
    // The match is case-insensitive: "no" turns backgrounds off, while an empty value or "yes"
    // keeps the default. Anything else throws.
    if (backgrounds.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
        s.backgrounds = false;
    else if (!backgrounds.isEmpty() && backgrounds.compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0)
        unreadable(QStringLiteral("printbackgrounds"), backgrounds, QStringLiteral("yes or no"));

    const QString offset = setting(config, QStringLiteral("printoffset"), document).trimmed();
    if (!offset.isEmpty()) {
        // "1.5,-2" gives (1.5, -2) millimetres. "1.5" or "1,2,3" fails the two-part check and
        // throws, as does a part that is not a number.
        const QStringList parts = offset.split(QLatin1Char(','));
        bool okX = false, okY = false;
        const double x = parts.value(0).trimmed().toDouble(&okX);
        const double y = parts.value(1).trimmed().toDouble(&okY);
        if (parts.size() != 2 || !okX || !okY)
            unreadable(QStringLiteral("printoffset"), offset, QStringLiteral("X,Y in millimetres, e.g. 1.5,-2"));
        s.offsetMm = QPointF(x, y);
    }
    return s;
}

} // namespace qor::forms
