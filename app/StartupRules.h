#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// The rules of start-up that need no window: build identity, captions and the list's
// default date range.
namespace qor::app {

// The version every window states: the titles, the sign-in box and the update notes.
inline const QString kVersion = QStringLiteral("V1.02");
inline const QString kTemplateTitle = QStringLiteral("Qorvane CF4 Template ") + kVersion;

// The moment this build was released (set when it is built); the update check compares
// against it.
QDateTime buildReleased();
// The build stamp of the window titles, "1113202013700" for 13 November 2020 13:07:00.
QString buildStamp();

QString loginCaption();                             // "Qorvane CF4 Template V1.02 <stamp>"
QString mainCaption(const QString& hospitalName);   // "<NAME> Qorvane CF4 Template V1.02 Build <stamp>"

struct DateRange {
    QDate from;
    QDate to;
};

// From the first day of the month that holds the day 90 days before today, to the last day
// of today's month.
DateRange defaultDateRange(const QDate& today);

} // namespace qor::app
