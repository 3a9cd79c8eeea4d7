/*
 * Converts values returned by a driver or entered by a user into a field's declared type. It also
 * parses the text timestamps that engines return. coerceToFieldType is the entry point: it
 * dispatches on FieldType and hands text dates and times to parseIsoDateTime. That function tries
 * the fixed-form parseStoredTimestamp before Qt's general parser. Whole numbers are range-checked
 * and throw DbError rather than be stored as another number, while text that does not parse
 * becomes a null QVariant.
 */
#include "Field.h"

#include "DbError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace qor {

bool isTextType(FieldType t)
{
    // Only the three character types count; Binary is not text here.
    return t == FieldType::String || t == FieldType::FixedString || t == FieldType::Memo;
}

// "YYYY-MM-DD HH:MM:SS[.fff]" as SQLite keeps it, without the general parser's cost.
bool parseStoredTimestamp(const QString& t, QDate* dateOut, QTime* timeOut)
{
    const int n = t.size();
    // Length 19 is the form without milliseconds and 23 the form with ".fff". The separators are
    // checked before any digit is read, so every index used below lies inside the string.
    if ((n != 19 && n != 23) || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-')
        || t.at(10) != QLatin1Char(' ') || t.at(13) != QLatin1Char(':') || t.at(16) != QLatin1Char(':'))
        return false;
    // Reads len decimal digits starting at from. A non-digit clears ok and yields 0, and nothing
    // sets ok back to true, so one bad digit fails the whole parse.
    auto num = [&](int from, int len, bool* ok) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            const int d = t.at(i).unicode() - '0';
            if (d < 0 || d > 9) {
                *ok = false;
                return 0;
            }
            v = v * 10 + d;
        }
        return v;
    };
    bool ok = true;
    // Out-of-range parts, such as month 13 or hour 25, make the QDate or QTime invalid, and the
    // check below catches that.
    const QDate date(num(0, 4, &ok), num(5, 2, &ok), num(8, 2, &ok));
    int ms = 0;
    // In the 23-character form, position 19 must be the dot and positions 20 to 22 hold the
    // milliseconds.
    if (n == 23) {
        if (t.at(19) != QLatin1Char('.'))
            return false;
        ms = num(20, 3, &ok);
    }
    const QTime time(num(11, 2, &ok), num(14, 2, &ok), num(17, 2, &ok), ms);
    if (!ok || !date.isValid() || !time.isValid())
        return false;
    *dateOut = date;
    *timeOut = time;
    return true;
}

QDateTime parseIsoDateTime(const QString& input)
{
    QDate date;
    QTime time;
    // The stored form is tried on the untrimmed text, so padded input falls through to the general
    // path.
    if (parseStoredTimestamp(input, &date, &time))
        return QDateTime(date, time);
    QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    // Qt accepts "T" only; other tools write a blank between date and time.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    // Tried with milliseconds first, then in the plain ISO form.
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    // A bare date of at most 10 characters is taken as midnight; longer text that failed both
    // parsers stays invalid.
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid() && text.size() <= 10)
            dt = QDateTime(d, QTime(0, 0));
    }
    // A value with an offset or UTC marker is converted to this machine's local time, then rebuilt
    // without a zone.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    // The hospital stores local wall-clock times; keep them as local without zone shifts.
    if (dt.isValid())
        dt = QDateTime(dt.date(), dt.time());
    // The result is an invalid QDateTime for empty or unparsable text.
    return dt;
}

QString rightTrimmed(const QString& s)
{
    // Only trailing U+0020 blanks go; tabs, other trailing whitespace and leading blanks stay.
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

namespace {

// A number the column cannot hold is refused: stored, it would come back as another number.
qint64 wholeNumberInRange(double d, double lowest, double highest, const QVariant& raw, const FieldDef& f)
{
    // The half-unit margin accepts values that round into range. For int, 2147483647.4 passes and
    // rounds to 2147483647, while 2147483647.5 is refused. NaN and infinities are refused as well.
    if (!std::isfinite(d) || d <= lowest - 0.5 || d >= highest + 0.5)
        throw DbError(QStringLiteral("%1 is out of range for %2.").arg(raw.toString(), f.name));
    return qRound64(d);
}

} // namespace

QVariant coerceToFieldType(const QVariant& raw, const FieldDef& f)
{
    // Null and invalid input both give an invalid QVariant, whatever the field type.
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
        // Input goes through double, so 12.6 or "12.6" becomes 13; text that is not a number
        // becomes null rather than an error.
        const double d = raw.toDouble(&ok);
        if (!ok)
            return QVariant();
        return int(wholeNumberInRange(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), raw, f));
    }
    case FieldType::LargeInt: {
        bool ok = false;
        // Qt rounds a double to qlonglong without a range check; only whole types and text go
        // straight through.
        const int type = raw.metaType().id();
        // Whole-number types and text try toLongLong first, which keeps digits above 2^53 that a
        // double would lose. Text such as "12.5" fails there and takes the double path below.
        if (type != QMetaType::Double && type != QMetaType::Float) {
            const qlonglong v = raw.toLongLong(&ok);
            if (ok)
                return v;
        }
        const double d = raw.toDouble(&ok);
        if (!ok)
            return QVariant();
        // 2^63 itself is a double but no qlonglong: the bounds stay strictly inside.
        return qlonglong(wholeNumberInRange(d, -9.2e18, 9.2e18, raw, f));
    }
    case FieldType::Float:
    case FieldType::Decimal: {
        bool ok = false;
        const double d = raw.toDouble(&ok);
        // Float and Decimal are both held as double; unparsable input becomes null.
        return ok ? QVariant(d) : QVariant();
    }
    case FieldType::Timestamp: {
        // A QDateTime keeps only its date and time, and a QDate becomes midnight of that day.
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
        // Text is tried as a bare ISO time with and without milliseconds, and last as a full
        // date-time whose time part is used.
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
        // A string is true only for Y, TRUE or 1, ignoring case and blanks, so "yes" is false.
        // Other types use QVariant's own bool conversion.
        if (raw.metaType().id() == QMetaType::QString) {
            const QString s = raw.toString().trimmed().toUpper();
            return s == QLatin1String("Y") || s == QLatin1String("TRUE") || s == QLatin1String("1");
        }
        return raw.toBool();
    case FieldType::Binary:
        return raw.toByteArray();
    }
    // Reached only for a type outside the enumerators, whose value then passes back unchanged.
    return raw;
}

} // namespace qor
