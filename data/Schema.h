#pragma once
#include "Field.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qor::schema {

// The layout of a hospital-system table as this program uses it. The client never creates
// a table: the layouts serve the data module's field lists and the database tool.
struct Column {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;          // characters for text types
    bool identity = false; // server-assigned key
    bool primaryKey = false;      // a key the hospital system assigns (lookup ids, library codes)
    bool required = false;        // NOT NULL
    bool singlePrecision = false; // a float column stored in four bytes
};

struct Table {
    QString name;
    QList<Column> columns;
    QList<QStringList> indexes; // each: the columns of one index
};

const QList<Table>& tables();
const Table& table(const QString& name); // throws DbError for an unknown table

// Persistent fields for a "SELECT *" dataset over a table, in the table's column order,
// leaving out the named columns.
FieldList fieldsOf(const QString& table, const QStringList& except = {});

} // namespace qor::schema
