#pragma once
#include <QString>
#include <QVariant>

namespace qor::report {

// The printed text of a value. format: a date/time pattern ("MM/dd/yyyy") for dates and
// times, a number pattern ("#,##0.00": decimals after the point, grouping when it holds a
// comma) for numbers. Dates print MM/dd/yyyy by default; null prints nothing.
QString formatValue(const QVariant& value, const QString& format);

} // namespace qor::report
