#pragma once
#include "Field.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qor {

// Number patterns as the forms write them: "#" optional digit, "0" required digit, "," anywhere
// in the integer part groups thousands, "." the decimal point, quoted or other characters
// literal, up to three sections "positive;negative;zero". "No of Pat(s): ###,###" with 1234
// gives "No of Pat(s): 1,234"; "###,###,##0.00" with 0.5 gives "0.50".
QString formatNumber(double value, const QString& pattern);

// Date patterns as the forms write them: d dd ddd dddd, m mm mmm mmmm (minutes right after an
// hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm a/p ampm (12-hour clock), quoted literals.
// "mm/dd/yyyy hh:nn AM/PM" gives "03/31/2024 11:59 PM".
QString formatDateTime(const QDateTime& value, const QString& pattern);

// A field value as text: the pattern when given, otherwise the type's usual form
// (dates "mm/dd/yyyy", times "hh:nn AM/PM", timestamps both). Null gives empty text.
QString formatValue(const QVariant& value, FieldType type, const QString& pattern = {});

} // namespace qor
