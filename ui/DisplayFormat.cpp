/*
 * Turns numbers, dates and field values into display text using the forms' patterns. formatNumber
 * splits a pattern into up to three ';' sections, picks one by the value's sign and lets
 * formatSection lay the digits between the section's literal prefix and suffix. formatDateTime
 * walks the pattern once, turning runs of date and time letters into parts of the value and
 * copying all else. formatValue chooses between the two by field type and supplies a default
 * pattern where none is given.
 */
#include "DisplayFormat.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace qor {

namespace {

bool isPlaceholder(QChar c) { return c == u'#' || c == u'0'; }

// Splits at ';' outside quotes.
QStringList sections(const QString& pattern)
{
    // Quote characters stay in each section for literal() to strip later: "#,##0;(#,##0)" gives
    // "#,##0" and "(#,##0)", while "'a;b' #" stays one section.
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

// Literal text of a prefix or suffix with its quotes removed.
QString literal(const QString& text)
{
    // Characters inside quotes are kept and the quotes dropped; an unclosed quote runs to the end
    // of the text.
    QString out;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    // A comma goes before each digit that has a multiple of three digits after it: "1234567" gives
    // "1,234,567".
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// One section applied to a non-negative value; the sign is the caller's.
QString formatSection(double value, const QString& section, bool negative)
{
    // Find the placeholder span outside quotes.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (isPlaceholder(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section with no placeholders is returned as its literal text whatever the value.
    if (first < 0) // no digits at all: the pattern is all text
        return literal(section);

    const QString prefix = literal(section.left(first));
    const QString suffix = literal(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    const int point = body.indexOf(u'.');
    const QString intPart = point < 0 ? body : body.left(point);
    const QString fracPart = point < 0 ? QString() : body.mid(point + 1);

    const bool thousands = intPart.contains(u',');
    // minInt counts placeholders from the first '0' to the end of the integer part, commas not
    // counted: "#,##0" gives 1, "000" gives 3.
    const int firstZero = intPart.indexOf(u'0');
    int minInt = 0;
    if (firstZero >= 0)
        for (int i = firstZero; i < intPart.size(); ++i)
            minInt += isPlaceholder(intPart[i]) ? 1 : 0;
    // maxFrac counts every fraction placeholder and minFrac stops at the last '0': "0.0#" gives 2
    // and 1, so 1.5 shows "1.5" and 1.25 shows "1.25".
    int maxFrac = 0, minFrac = 0;
    for (int i = 0; i < fracPart.size(); ++i) {
        if (isPlaceholder(fracPart[i])) {
            ++maxFrac;
            if (fracPart[i] == u'0')
                minFrac = maxFrac;
        }
    }

    // Rounding happens here, in Qt's fixed notation at maxFrac places; the digits are then trimmed
    // and padded as text.
    const QString fixed = QString::number(value, 'f', maxFrac);
    const int dot = fixed.indexOf(u'.');
    QString intDigits = dot < 0 ? fixed : fixed.left(dot);
    QString fracDigits = dot < 0 ? QString() : fixed.mid(dot + 1);
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    // A lone "0" is dropped so '#' patterns can omit it, and minInt puts it back when asked: 0.5
    // with "#.##" gives ".5", with "0.00" gives "0.50".
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    if (thousands)
        intDigits = groupThousands(intDigits);

    // The minus is left off only when no integer digits remain and every fraction digit is 0.
    const bool zero = intDigits.isEmpty() && fracDigits.count(u'0') == fracDigits.size();
    QString out = prefix;
    if (negative && !zero)
        out += u'-';
    out += intDigits;
    if (!fracDigits.isEmpty())
        out += u'.' + fracDigits;
    return out + suffix;
}

bool startsWithCI(const QString& s, int pos, QLatin1String token)
{
    return s.mid(pos, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

// Length of the run of one letter with case ignored, so "mM" counts 2.
int runLength(const QString& s, int pos)
{
    const QChar c = s[pos].toLower();
    int n = 1;
    while (pos + n < s.size() && s[pos + n].toLower() == c)
        ++n;
    return n;
}

// 5 gives "05"; three or more digits are kept as they are.
QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

} // namespace

QString formatNumber(double value, const QString& pattern)
{
    if (std::isnan(value))
        return {};
    const QStringList parts = sections(pattern);
    // An empty pattern prints up to 15 significant digits.
    if (pattern.isEmpty())
        return QString::number(value, 'g', 15);
    if (parts.size() >= 3 && value == 0.0)
        return formatSection(0.0, parts[2], false);
    // A second section takes negatives as their absolute value with no minus added: -5 with
    // "0;(0)" gives "(5)".
    if (value < 0 && parts.size() >= 2)
        return formatSection(-value, parts[1], false);
    // With one section, or for a value that is not negative, the minus goes after the prefix: "$0"
    // with -5 gives "$-5".
    return formatSection(std::fabs(value), parts[0], value < 0);
}

QString formatDateTime(const QDateTime& value, const QString& pattern)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    // Day and month names are English whatever the system locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);

    // The clock is 12-hour when the pattern carries any am/pm marker.
    const bool twelveHour = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    QString out;
    QChar lastLetter;
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote takes the rest of the
        // pattern.
        if (c == u'"' || c == u'\'') {
            const int end = pattern.indexOf(c, i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The first letter sets the case: "AM/PM" gives "PM", "am/pm" gives "pm"; "ampm" is always
        // upper case.
        if (startsWithCI(pattern, i, QLatin1String("am/pm"))) {
            const bool pm = time.hour() >= 12;
            const bool upper = c.isUpper();
            out += pm ? (upper ? "PM" : "pm") : (upper ? "AM" : "am");
            i += 5;
            continue;
        }
        if (startsWithCI(pattern, i, QLatin1String("a/p"))) {
            const bool pm = time.hour() >= 12;
            out += c.isUpper() ? (pm ? "P" : "A") : (pm ? "p" : "a");
            i += 3;
            continue;
        }
        if (startsWithCI(pattern, i, QLatin1String("ampm"))) {
            out += time.hour() >= 12 ? "PM" : "AM";
            i += 4;
            continue;
        }
        // Only date and time letters are read as a whole run; any other character is one step.
        const int n = (lc == u'd' || lc == u'm' || lc == u'y' || lc == u'h' || lc == u'n'
                       || lc == u's' || lc == u'z')
                          ? runLength(pattern, i)
                          : 1;
        if (lc == u'd') {
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += english.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += english.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (lc == u'm') {
            // One or two m after an hour, with no other date or time letter between as in "hh:mm",
            // mean minutes; three or more stay a month name.
            if (lastLetter == u'h' && n <= 2)
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += twoDigits(date.month());
            else if (n == 3)
                out += english.monthName(date.month(), QLocale::ShortFormat);
            else
                out += english.monthName(date.month(), QLocale::LongFormat);
        } else if (lc == u'y') {
            // "yy" gives 24 for 2024; three or more y give the full year.
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
        } else if (lc == u'h') {
            int hour = time.hour();
            // With an am/pm marker anywhere in the pattern, hours 0 and 12 both show 12 and 13
            // shows 1.
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : twoDigits(hour);
        } else if (lc == u'n') {
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        } else if (lc == u's') {
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
        } else if (lc == u'z') {
            // One or two z give the milliseconds unpadded; three or more pad them to three digits,
            // 7 giving "007".
            out += n < 3 ? QString::number(time.msec())
                         : QString::number(time.msec()).rightJustified(3, u'0');
        } else {
            out += c;
        }
        // Only date and time letters update lastLetter, so separators leave an hour's 'h' in
        // effect for a following 'm'.
        if (lc == u'd' || lc == u'm' || lc == u'y' || lc == u'h' || lc == u'n' || lc == u's'
            || lc == u'z')
            lastLetter = lc;
        i += n;
    }
    return out;
}

QString formatValue(const QVariant& value, FieldType type, const QString& pattern)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Date:
        // A date is shown at midnight; a time is set on a fixed day, so only the time letters of
        // its pattern carry meaning.
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)),
                              pattern.isEmpty() ? QStringLiteral("mm/dd/yyyy") : pattern);
    case FieldType::Time:
        return formatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()),
                              pattern.isEmpty() ? QStringLiteral("hh:nn AM/PM") : pattern);
    case FieldType::Timestamp:
        return formatDateTime(value.toDateTime(),
                              pattern.isEmpty() ? QStringLiteral("mm/dd/yyyy hh:nn AM/PM") : pattern);
    case FieldType::Integer:
    case FieldType::LargeInt:
        // Integers without a pattern print every digit through toLongLong instead of the 15-digit
        // double form.
        return pattern.isEmpty() ? QString::number(value.toLongLong())
                                 : formatNumber(value.toDouble(), pattern);
    case FieldType::Float:
    case FieldType::Decimal:
        return formatNumber(value.toDouble(), pattern);
    case FieldType::Boolean:
        // Booleans ignore the pattern.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Binary:
        return {};
    default:
        return value.toString();
    }
}

} // namespace qor
