#pragma once
#include "Dataset.h"

namespace qor {

// A `tb_` table: the dataset interface with no database behind it. Posting commits at
// once; closing and reopening empties it.
class MemTable : public Dataset {
    Q_OBJECT
public:
    MemTable(const QString& name, FieldList fields, bool openNow = false, QObject* parent = nullptr);

    void emptyTable();                       // keeps it open, drops every row
    void appendRow(const QVariantMap& values); // append + set + post in one step
    // Every row at once, in order, told to bound views once: for tables refilled wholesale.
    void replaceRows(const QVector<QVariantMap>& rows);

protected:
    void loadRows(QVector<Row>& rows) override;

private:
    // Values in the fields' types, made cells once opening has emptied the value pool.
    QVector<QVector<QVariant>> pending_;
};

} // namespace qor
