#pragma once
#include "Schema.h"

#include <initializer_list>

// Short builders so that each table reads like the column list it copies.
namespace qor::schema::build {

inline Column identity(FieldType type = FieldType::LargeInt)
{
    Column c{QStringLiteral("ID"), type};
    c.identity = true;
    return c;
}
inline Column keyColumn(const QString& name, FieldType type, int size = 0)
{
    Column c{name, type, size};
    c.primaryKey = true;
    c.required = true;
    return c;
}
inline Column str(const QString& name, int size = 20) { return {name, FieldType::String, size}; }
inline Column fix(const QString& name, int size) { return {name, FieldType::FixedString, size}; }
inline Column flag(const QString& name) { return fix(name, 1); }
inline Column memo(const QString& name) { return {name, FieldType::Memo}; }
inline Column i32(const QString& name) { return {name, FieldType::Integer}; }
inline Column i64(const QString& name) { return {name, FieldType::LargeInt}; }
inline Column dbl(const QString& name) { return {name, FieldType::Float}; }
inline Column dec(const QString& name) { return {name, FieldType::Decimal}; }
inline Column ts(const QString& name) { return {name, FieldType::Timestamp}; }
inline Column date(const QString& name) { return {name, FieldType::Date}; }
inline Column time(const QString& name) { return {name, FieldType::Time}; }
inline Column bin(const QString& name) { return {name, FieldType::Binary}; }

// Several columns of one kind, e.g. a block of flags.
template <typename Make>
QList<Column> each(std::initializer_list<const char*> names, Make make)
{
    QList<Column> out;
    for (const char* n : names)
        out.append(make(QLatin1String(n)));
    return out;
}
inline QList<Column> flags(std::initializer_list<const char*> names)
{
    return each(names, [](const QString& n) { return flag(n); });
}

// PREFIX<from>SUFFIX ... PREFIX<to>SUFFIX, for numbered rows of a form.
template <typename Make>
QList<Column> numbered(const QString& prefix, int from, int to, Make make,
                       const QString& suffix = QString())
{
    QList<Column> out;
    for (int i = from; i <= to; ++i)
        out.append(make(prefix + QString::number(i) + suffix));
    return out;
}

// Who and when a row was created and last updated, under the names most tables use.
inline QList<Column> audit(const char* createdBy = "CREATEDBY", const char* updatedBy = "UPDATEDBY",
                           const char* updatedAt = "UPDATEDDATETIME")
{
    return {i32(QLatin1String(createdBy)), ts(QStringLiteral("CREATEDDATETIME")),
            i32(QLatin1String(updatedBy)), ts(QLatin1String(updatedAt))};
}

} // namespace qor::schema::build
