/*
 * Works out, without any window, the build's release moment, the captions that show it, and the
 * list's default date range.
 */
#include "StartupRules.h"

namespace qor::app {

#ifndef QOR_RELEASED
// Used only when the build does not define QOR_RELEASED itself.
#define QOR_RELEASED "2020-11-13T13:07:00"
#endif

QDateTime buildReleased()
{
    static const QDateTime released = QDateTime::fromString(QStringLiteral(QOR_RELEASED), Qt::ISODateWithMs);
    return released;
}

QString buildStamp()
{
    // Month, day, year, hour, minute without its leading zero, seconds: "1113202013700".
    return buildReleased().toString(QStringLiteral("MMddyyyyHmss"));
}

QString loginCaption()
{
    return kTemplateTitle + QLatin1Char(' ') + buildStamp();
}

QString mainCaption(const QString& hospitalName)
{
    return hospitalName + QLatin1Char(' ') + kTemplateTitle + QStringLiteral(" Build ") + buildStamp();
}

DateRange defaultDateRange(const QDate& today)
{
    // Ninety days back from a day in the middle of a month lands about three months earlier, and
    // the range starts on the first day of that earlier month.
    const QDate back = today.addDays(-90);
    return {QDate(back.year(), back.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
}

} // namespace qor::app
