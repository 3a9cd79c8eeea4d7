#pragma once
#include "Field.h"

#include <QHash>
#include <QVariant>
#include <QVector>

namespace qor {

// One stored value in 16 bytes: numbers, dates and times in the cell itself, texts and
// anything rarer as an entry of the dataset's value pool. A list of tens of thousands of
// rows with thirty-odd fields stays a fraction of what a QVariant per value would take.
struct Cell {
    enum Kind : quint8 { Null, Int, LongLong, Double, Bool, Text, Timestamp, Date, Time, Other };
    union {
        qint64 i;
        double d;
    } v{0};
    Kind kind = Null;
};
static_assert(sizeof(Cell) == 16, "a cell is meant to stay small");

// The texts (and rare values) of one dataset's rows. A field whose rows repeat their texts
// (a city, a physician, a date) keeps each text once; a field whose texts are all different
// (a name, a case number) stops looking after a few hundred rows.
class ValuePool {
public:
    // The cell for a value already in its field's declared type (see coerceToFieldType).
    Cell cellFor(const QVariant& value, int field);
    // The cell for a text of a field.
    Cell textCell(const QString& text, int field);
    QVariant value(const Cell& cell) const;
    QDate date(const Cell& cell) const; // the date of a date or timestamp cell; invalid otherwise
    const QString& text(const Cell& cell) const { return texts_[int(cell.v.i)]; }
    bool same(const Cell& a, const Cell& b) const;

    void clear();

private:
    struct Repeats {
        int looked = 0;
        int found = 0;
        bool off = false;
        qint64 last = -1; // the field's latest text
    };
    quint32 keep(const QString& text, int field);

    QVector<QString> texts_;
    qint64 nullText_ = -1, emptyText_ = -1;
    QVector<QVariant> others_;
    QHash<QString, quint32> known_;
    QVector<Repeats> repeats_; // per field
};

// Packs a date and a time of day as one number: days since the Julian epoch, then msecs.
qint64 packMoment(const QDate& date, const QTime& time);

} // namespace qor
