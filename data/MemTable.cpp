/*
 * An in-memory dataset. Rows come from append and post one at a time, or in bulk from replaceRows.
 * That function converts the values into pending_ and reopens the table, so loadRows turns them
 * into rows. Each post commits at once, because the constructor sets commitOnPost_.
 */
#include "MemTable.h"

#include "DbError.h"

namespace qor {

MemTable::MemTable(const QString& name, FieldList fields, bool openNow, QObject* parent)
    : Dataset(name, std::move(fields), parent)
{
    commitOnPost_ = true;
    if (openNow)
        open();
}

void MemTable::emptyTable()
{
    // A closed table is only opened, since opening gives it no rows to clear.
    if (!isOpen()) {
        open();
        return;
    }
    // An edit in progress is cancelled first so it cannot be posted into the emptied table.
    if (isEditing())
        cancel();
    rows_.clear();
    invalidateIndex();
    // Reopen to reset the cursor and tell bound views.
    close();
    open();
}

void MemTable::appendRow(const QVariantMap& values)
{
    append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValue(it.key(), it.value());
    post();
}

void MemTable::replaceRows(const QVector<QVariantMap>& rows)
{
    pending_.clear();
    pending_.reserve(rows.size());
    for (const QVariantMap& values : rows) {
        // Each row is sized to every field; a field the map leaves out stays an invalid QVariant,
        // which loadRows skips.
        QVector<QVariant> row(fields_.size());
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const int i = fieldIndex(it.key());
            // An unknown name throws before the table is closed, so the rows already shown stay as
            // they were.
            if (i < 0)
                throw DbError(QStringLiteral("%1: no field %2").arg(name_, it.key()));
            row[i] = coerceToFieldType(it.value(), fields_[i]);
        }
        pending_.append(std::move(row));
    }
    if (isEditing())
        cancel();
    close();
    open(); // takes the pending rows, calculates them and tells the views
}

void MemTable::loadRows(QVector<Row>& rows)
{
    rows.reserve(pending_.size());
    for (const QVector<QVariant>& values : pending_) {
        Row row = newRow();
        // Loaded rows are Unchanged, so they are not pending changes.
        row.status = RowStatus::Unchanged;
        for (int i = 0; i < values.size(); ++i)
            if (values[i].isValid()) // fields a row leaves out stay empty
                row.values[i] = toCell(values[i], i);
        rows.append(std::move(row));
    }
    // Cleared so a later plain reopen does not load the same rows again.
    pending_.clear();
}

} // namespace qor
