#pragma once
#include <QList>
#include <QString>
#include <QDateTime>
#include <QVariant>

namespace qor {

// Declared types of the hospital database, as the column lists name them.
enum class FieldType {
    String,      // varchar(n)
    FixedString, // char(n): read and written without trailing blanks
    Memo,        // text / varchar(max)
    Integer,     // int
    LargeInt,    // bigint
    Float,       // float (double precision)
    Decimal,     // decimal(15,2)
    Timestamp,   // datetime
    Date,        // date
    Time,        // time
    Boolean,     // calculated only
    Binary,      // varbinary / image
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;              // characters for text types; 0 = unbounded / not applicable
    bool calculated = false;   // computed by the dataset's calculation handler, never stored
    bool readOnly = false;     // read but never written (identity, joined and aggregate columns)
    bool key = false;          // the identity key `ID` that updates are keyed by
    QString displayFormat;     // optional format for grids and prints, e.g. "###,###,##0.00"
};

// Builders that keep the catalogue tables short and readable.
inline FieldDef makeField(const QString& n, FieldType t, int size = 0)
{
    FieldDef f;
    f.name = n;
    f.type = t;
    f.size = size;
    return f;
}
inline FieldDef fStr(const QString& n, int size = 20) { return makeField(n, FieldType::String, size); }
inline FieldDef fFix(const QString& n, int size) { return makeField(n, FieldType::FixedString, size); }
inline FieldDef fMemo(const QString& n) { return makeField(n, FieldType::Memo, 0); }
inline FieldDef fInt(const QString& n) { return makeField(n, FieldType::Integer); }
inline FieldDef fBig(const QString& n) { return makeField(n, FieldType::LargeInt); }
inline FieldDef fFloat(const QString& n) { return makeField(n, FieldType::Float); }
inline FieldDef fDec(const QString& n) { return makeField(n, FieldType::Decimal); }
inline FieldDef fTs(const QString& n) { return makeField(n, FieldType::Timestamp); }
inline FieldDef fDate(const QString& n) { return makeField(n, FieldType::Date); }
inline FieldDef fTime(const QString& n) { return makeField(n, FieldType::Time); }
inline FieldDef fId(const QString& n = QStringLiteral("ID"))
{
    FieldDef f = makeField(n, FieldType::LargeInt);
    f.readOnly = true;
    f.key = true;
    return f;
}
inline FieldDef fCalc(FieldDef f)
{
    f.calculated = true;
    return f;
}
inline FieldDef fRO(FieldDef f)
{
    f.readOnly = true;
    return f;
}
inline FieldDef fFmt(FieldDef f, const QString& format)
{
    f.displayFormat = format;
    return f;
}

using FieldList = QList<FieldDef>;

// Converts whatever a driver returned into the declared type: SQLite hands back text for
// dates, PostgreSQL text for decimals, SQL Server padded text for char(n).
QVariant coerceToFieldType(const QVariant& raw, const FieldDef& field);

// Parses any ISO 8601 date-time form other tools may have written ("T" or blank separator,
// optional milliseconds, optional zone); invalid on failure.
QDateTime parseIsoDateTime(const QString& text);

bool isTextType(FieldType t);

// The text without its trailing blanks (how char(n) columns are read).
QString rightTrimmed(const QString& s);
// "YYYY-MM-DD HH:MM:SS[.fff]", the form SQLite keeps timestamps in, read without the general
// parser; false for any other form.
bool parseStoredTimestamp(const QString& text, QDate* date, QTime* time);

} // namespace qor
