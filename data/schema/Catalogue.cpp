/*
 * Holds the catalogue of every area's tables, built once, and the look-ups on it by name. fieldsOf
 * turns a table's columns into the field list a dataset uses, minus the named exclusions.
 */
#include "AreaTables.h"
#include "DbError.h"
#include "Schema.h"

namespace qor::schema {

const QList<Table>& tables()
{
    // A function-local static, so the list is built on the first call only. The areas' order
    // decides which table table() finds first if a name repeats.
    static const QList<Table> all = [] {
        QList<Table> t;
        t << area::hospitalTables() << area::summaryTables() << area::documentTables()
          << area::orderTables() << area::userTables();
        return t;
    }();
    return all;
}

const Table& table(const QString& name)
{
    // Case-insensitive: "his_icdcode" finds HIS_ICDCODE. An unknown name throws DbError instead of
    // returning a reference.
    for (const Table& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throw DbError(QStringLiteral("Unknown table %1").arg(name));
}

FieldList fieldsOf(const QString& tableName, const QStringList& except)
{
    const Table& t = table(tableName);
    for (const QString& name : except) {
        bool known = false;
        for (const Column& c : t.columns)
            known = known || c.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!known) // a misspelt exclusion would silently keep the column
            throw DbError(QStringLiteral("Unknown column %1.%2").arg(t.name, name));
    }
    FieldList fields;
    for (const Column& c : t.columns) {
        // Exclusions match case-insensitively, so "id" drops ID.
        if (except.contains(c.name, Qt::CaseInsensitive))
            continue;
        // Identity columns start from fId(name) so they keep what fId sets; others start from a
        // default FieldDef. Both then take name, type and size from the column.
        FieldDef f = c.identity ? fId(c.name) : FieldDef();
        f.name = c.name;
        f.type = c.type;
        f.size = c.size;
        fields.append(f);
    }
    return fields;
}

} // namespace qor::schema
