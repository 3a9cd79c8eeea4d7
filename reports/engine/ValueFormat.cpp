/*
 * Turns a field value into the text a report item prints. Dates and times go through the C locale
 * with a fixed default pattern, and numbers go through a pattern that is read only for its
 * decimals and its comma. Anything else uses QVariant's own conversion.
 */
#include "ValueFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace qor::report {

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString formatNumber(double n, const QString& pattern)
{
    const int point = pattern.indexOf(QLatin1Char('.'));
    // The decimals are the characters after the first point. In "#,##0.00" the point is at index 5
    // of 8 characters, so there are 8 - 5 - 1 = 2 decimals. A pattern without a point gives 0.
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    QLocale english(QLocale::English, QLocale::UnitedStates);
    english.setNumberOptions(pattern.contains(QLatin1Char(',')) ? QLocale::NumberOptions()
                                                                : QLocale::OmitGroupSeparator);
    return english.toString(n, 'f', decimals);
}

} // namespace

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QLocale c = QLocale::c();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return c.toString(value.toDate(), format.isEmpty() ? QStringLiteral("MM/dd/yyyy") : format);
    case QMetaType::QDateTime:
        return c.toString(value.toDateTime(),
                          format.isEmpty() ? QStringLiteral("MM/dd/yyyy hh:mm AP") : format);
    case QMetaType::QTime:
        return c.toString(value.toTime(), format.isEmpty() ? QStringLiteral("hh:mm AP") : format);
    default:
        break;
    }
    // Only the six numeric types that isNumber accepts take the pattern, so a string holding
    // digits prints as it is.
    if (!format.isEmpty() && isNumber(value))
        return formatNumber(value.toDouble(), format);
    return value.toString();
}

} // namespace qor::report
