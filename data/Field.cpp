#include "Field.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace qor {

bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::FixedString || t == FieldType::Memo;
}

QDateTime parseIsoDateTime(const QString& input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    // Qt accepts "T" only; other tools write a blank between date and time.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid() && text.size() <= 10)
            dt = QDateTime(d, QTime(0, 0));
    }
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    // The hospital stores local wall-clock times; keep them as local without zone shifts.
    if (dt.isValid())
        dt = QDateTime(dt.date(), dt.time());
    return dt;
}

static QString rightTrimmed(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QVariant coerceToFieldType(const QVariant& raw, const FieldDef& f)
{
    if (raw.isNull() || !raw.isValid())
        return QVariant();
    switch (f.type) {
    case FieldType::FixedString:
        return rightTrimmed(raw.toString());
    case FieldType::String:
    case FieldType::Memo:
        return raw.toString();
    case FieldType::Integer: {
        bool ok = false;
        const double d = raw.toDouble(&ok);
        return ok ? QVariant(int(qRound64(d))) : QVariant();
    }
    case FieldType::LargeInt: {
        bool ok = false;
        const qlonglong v = raw.toLongLong(&ok);
        if (ok)
            return v;
        const double d = raw.toDouble(&ok);
        return ok ? QVariant(qlonglong(qRound64(d))) : QVariant();
    }
    case FieldType::Float:
    case FieldType::Decimal: {
        bool ok = false;
        const double d = raw.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case FieldType::Timestamp: {
        if (raw.metaType().id() == QMetaType::QDateTime) {
            const QDateTime dt = raw.toDateTime();
            return QDateTime(dt.date(), dt.time());
        }
        if (raw.metaType().id() == QMetaType::QDate)
            return QDateTime(raw.toDate(), QTime(0, 0));
        const QDateTime dt = parseIsoDateTime(raw.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Date: {
        if (raw.metaType().id() == QMetaType::QDate)
            return raw;
        if (raw.metaType().id() == QMetaType::QDateTime)
            return raw.toDateTime().date();
        const QDateTime dt = parseIsoDateTime(raw.toString());
        return dt.isValid() ? QVariant(dt.date()) : QVariant();
    }
    case FieldType::Time: {
        if (raw.metaType().id() == QMetaType::QTime)
            return raw;
        if (raw.metaType().id() == QMetaType::QDateTime)
            return raw.toDateTime().time();
        const QString s = raw.toString().trimmed();
        QTime t = QTime::fromString(s, Qt::ISODateWithMs);
        if (!t.isValid())
            t = QTime::fromString(s, Qt::ISODate);
        if (!t.isValid()) {
            const QDateTime dt = parseIsoDateTime(s);
            if (dt.isValid())
                t = dt.time();
        }
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Boolean:
        if (raw.metaType().id() == QMetaType::QString) {
            const QString s = raw.toString().trimmed().toUpper();
            return s == QLatin1String("Y") || s == QLatin1String("TRUE") || s == QLatin1String("1");
        }
        return raw.toBool();
    case FieldType::Binary:
        return raw.toByteArray();
    }
    return raw;
}

} // namespace qor
