#include "StartupRules.h"

namespace qor::app {

QDateTime buildReleased()
{
    return QDateTime(QDate(2020, 11, 13), QTime(13, 7, 0, 0));
}

QString loginCaption()
{
    return kTemplateTitle + QLatin1Char(' ') + kBuildStamp;
}

QString mainCaption(const QString& hospitalName)
{
    return hospitalName + QLatin1Char(' ') + kTemplateTitle + QStringLiteral(" Build ") + kBuildStamp;
}

DateRange defaultDateRange(const QDate& today)
{
    const QDate back = today.addDays(-90);
    return {QDate(back.year(), back.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
}

} // namespace qor::app
