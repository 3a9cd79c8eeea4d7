/*
 * Stores dataset values compactly: numbers, booleans, dates, times and local timestamps sit inside
 * a Cell, texts in a per-pool list, and anything else as a QVariant in a side list. Text storage
 * reuses an earlier copy of an equal text where it can, but stops searching per field once that
 * field rarely repeats. Entries are only ever appended, so cells stay valid until clear(), and a
 * replaced value keeps its slot until then.
 */
#include "DatasetValues.h"

#include <QDateTime>

namespace qor {

namespace {

constexpr qint64 kMsPerDay = 86400000;

// Fields that repeat fewer than one text in four are not looked up after this many rows.
constexpr int kRepeatsProbe = 256;

void unpackMoment(qint64 packed, qint64* day, int* ms)
{
    // Floor division, so negative moments still give a time of day in range. For example -1 gives
    // day -1 and 86399999 ms.
    qint64 d = packed / kMsPerDay;
    qint64 m = packed % kMsPerDay;
    if (m < 0) {
        m += kMsPerDay;
        --d;
    }
    *day = d;
    *ms = int(m);
}

} // namespace

qint64 packMoment(const QDate& date, const QTime& time)
{
    // For example Julian day 2 at 00:00:01 gives 2 * 86400000 + 1000 = 172801000.
    return date.toJulianDay() * kMsPerDay + time.msecsSinceStartOfDay();
}

quint32 ValuePool::keep(const QString& text, int field)
{
    // A null text and an empty one compare equal as keys but read back differently.
    if (text.isEmpty()) {
        qint64& slot = text.isNull() ? nullText_ : emptyText_;
        if (slot < 0) {
            slot = texts_.size();
            texts_.append(text);
        }
        return quint32(slot);
    }
    if (field >= repeats_.size())
        repeats_.resize(field + 1);
    Repeats& r = repeats_[field];
    if (!r.off) {
        ++r.looked;
        // Rows in order often repeat the text of the row before, and calculated texts are
        // often the very same shared string: neither needs a hash.
        if (r.last >= 0) {
            const QString& last = texts_[int(r.last)];
            // Same length is checked first because it is cheapest; shared string data then proves
            // equality without comparing characters.
            if (last.size() == text.size() && (last.constData() == text.constData() || last == text)) {
                ++r.found;
                return quint32(r.last);
            }
        }
        // known_ is shared by all fields, so a text seen in another field is reused as well.
        const auto it = known_.constFind(text);
        if (it != known_.cend()) {
            ++r.found;
            r.last = *it;
            return *it;
        }
    }
    const quint32 index = quint32(texts_.size());
    texts_.append(text);
    if (!r.off) {
        known_.insert(text, index);
        r.last = index;
        // After 256 lookups a field with 60 hits turns off (240 < 256), while one with 64 hits
        // stays on. Once off, a field appends every text afresh and stops adding them to known_.
        if (r.looked >= kRepeatsProbe && r.found * 4 < r.looked)
            r.off = true;
    }
    return index;
}

Cell ValuePool::textCell(const QString& text, int field)
{
    Cell c;
    c.kind = Cell::Text;
    c.v.i = keep(text, field);
    return c;
}

Cell ValuePool::cellFor(const QVariant& value, int field)
{
    Cell c;
    if (!value.isValid())
        return c;
    // A null that still carries a type (bound for ODBC) stays exactly what it was.
    switch (value.isNull() ? QMetaType::UnknownType : value.metaType().id()) {
    case QMetaType::Int:
        c.kind = Cell::Int;
        c.v.i = value.toInt();
        return c;
    case QMetaType::LongLong:
        c.kind = Cell::LongLong;
        c.v.i = value.toLongLong();
        return c;
    case QMetaType::Double:
        c.kind = Cell::Double;
        c.v.d = value.toDouble();
        return c;
    case QMetaType::Bool:
        c.kind = Cell::Bool;
        c.v.i = value.toBool() ? 1 : 0;
        return c;
    case QMetaType::QString:
        return textCell(value.toString(), field);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Only valid local times are packed, because packing keeps no time zone; other date-times
        // are kept whole as Other values.
        if (dt.isValid() && dt.timeSpec() == Qt::LocalTime) {
            c.kind = Cell::Timestamp;
            c.v.i = packMoment(dt.date(), dt.time());
            return c;
        }
        break;
    }
    case QMetaType::QDate:
        // Invalid dates and times, like a typed null, fall through and are kept whole as Other
        // values.
        if (value.toDate().isValid()) {
            c.kind = Cell::Date;
            c.v.i = value.toDate().toJulianDay();
            return c;
        }
        break;
    case QMetaType::QTime:
        if (value.toTime().isValid()) {
            c.kind = Cell::Time;
            c.v.i = value.toTime().msecsSinceStartOfDay();
            return c;
        }
        break;
    default:
        break;
    }
    c.kind = Cell::Other;
    c.v.i = others_.size();
    others_.append(value);
    return c;
}

QVariant ValuePool::value(const Cell& c) const
{
    switch (c.kind) {
    case Cell::Null:
        return QVariant();
    case Cell::Int:
        return QVariant(int(c.v.i));
    case Cell::LongLong:
        return QVariant(qlonglong(c.v.i));
    case Cell::Double:
        return QVariant(c.v.d);
    case Cell::Bool:
        return QVariant(c.v.i != 0);
    case Cell::Text:
        return QVariant(texts_[int(c.v.i)]);
    case Cell::Timestamp: {
        qint64 day = 0;
        int ms = 0;
        unpackMoment(c.v.i, &day, &ms);
        // Rebuilds the moment as local time, matching what cellFor() accepted.
        return QVariant(QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms)));
    }
    case Cell::Date:
        return QVariant(QDate::fromJulianDay(c.v.i));
    case Cell::Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(c.v.i)));
    case Cell::Other:
        return others_[int(c.v.i)];
    }
    return QVariant();
}

QDate ValuePool::date(const Cell& c) const
{
    switch (c.kind) {
    case Cell::Timestamp: {
        qint64 day = 0;
        int ms = 0;
        unpackMoment(c.v.i, &day, &ms);
        return QDate::fromJulianDay(day);
    }
    case Cell::Date:
        return QDate::fromJulianDay(c.v.i);
    case Cell::Other:
        return others_[int(c.v.i)].toDate();
    default:
        return QDate();
    }
}

bool ValuePool::same(const Cell& a, const Cell& b) const
{
    // Kinds must match, so an Int 5 and a LongLong 5 are different.
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Cell::Null:
        return true;
    case Cell::Double:
        return a.v.d == b.v.d;
    case Cell::Text:
        // Equal texts can sit at two indices once a field stops looking up repeats, so the strings
        // are compared when the indices differ.
        return a.v.i == b.v.i || texts_[int(a.v.i)] == texts_[int(b.v.i)];
    case Cell::Other:
        return others_[int(a.v.i)] == others_[int(b.v.i)];
    default:
        // Int, LongLong, Bool, Timestamp, Date and Time compare by their packed integer.
        return a.v.i == b.v.i;
    }
}

void ValuePool::clear()
{
    texts_.clear();
    others_.clear();
    known_.clear();
    repeats_.clear();
    // Without resetting these slots, a later null or empty text would point at an index that no
    // longer exists.
    nullText_ = emptyText_ = -1;
}

} // namespace qor
