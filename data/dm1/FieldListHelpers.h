#pragma once
#include "Field.h"
#include "Schema.h"

#include <initializer_list>

// Small helpers for the dataset definitions of the data module.
namespace qor::dm1 {

// Several fields of one kind, e.g. a block of one-character markers.
template <typename Make>
FieldList each(std::initializer_list<const char*> names, Make make)
{
    FieldList out;
    for (const char* n : names)
        out.append(make(QLatin1String(n)));
    return out;
}

// PREFIX<from>SUFFIX ... PREFIX<to>SUFFIX
template <typename Make>
FieldList numbered(const QString& prefix, int from, int to, Make make, const QString& suffix = QString())
{
    FieldList out;
    for (int i = from; i <= to; ++i)
        out.append(make(prefix + QString::number(i) + suffix));
    return out;
}

// A medicine as the library describes it, with its frequency and route: shared by the
// pharmacy aggregates and the medicine record built from them.
inline FieldList medicineDescriptionFields()
{
    return {fStr(QStringLiteral("DRUGCODE"), 100),
            fStr(QStringLiteral("DRUGDESCRIPTION"), 255),
            fStr(QStringLiteral("GENERICDESCRIPTION"), 500),
            fStr(QStringLiteral("STRENGTHDESCRIPTION"), 255),
            fStr(QStringLiteral("FORMDESCRIPTION"), 500),
            fStr(QStringLiteral("UNITDESCRIPTION"), 255),
            fStr(QStringLiteral("PACKAGEDESCRIPTION"), 500),
            fFix(QStringLiteral("FREQ"), 50),
            fFix(QStringLiteral("ROUTE"), 50)};
}

// The field list with one field replaced (same position), e.g. to give it a display format.
inline FieldList replaced(FieldList fields, const FieldDef& with)
{
    for (FieldDef& f : fields)
        if (f.name.compare(with.name, Qt::CaseInsensitive) == 0)
            f = with;
    return fields;
}

inline FieldList formatted(FieldList fields, const QString& name, const QString& format)
{
    for (FieldDef& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            f.displayFormat = format;
    return fields;
}

inline FieldDef fBool(const QString& n)
{
    FieldDef f;
    f.name = n;
    f.type = FieldType::Boolean;
    return f;
}

inline const QString kMoneyFormat = QStringLiteral("###,###,##0.00");

} // namespace qor::dm1
