/*
 * Keeps report datasets as in-memory rows of field maps. Dataset names and field keys are
 * upper-cased when stored and when looked up, so case never matters. The writing methods create a
 * dataset on first use through operator[]. The reading methods never create one, and they treat an
 * unknown dataset as having no rows and current row 0.
 */
#include "MemoryReportData.h"

namespace qor::report {

namespace {

QVariantMap upperKeys(const QVariantMap& row)
{
    QVariantMap out;
    for (auto it = row.begin(); it != row.end(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

} // namespace

void MemoryReportData::addRow(const QString& dataset, const QVariantMap& row)
{
    tables_[dataset.toUpper()].rows << upperKeys(row);
}

void MemoryReportData::setRows(const QString& dataset, const QVector<QVariantMap>& rows)
{
    Table& t = tables_[dataset.toUpper()];
    t.rows.clear();
    for (const QVariantMap& r : rows)
        t.rows << upperKeys(r);
}

void MemoryReportData::setCurrentRow(const QString& dataset, int row)
{
    // The row is stored unchecked; value returns an empty variant for any row outside the rows.
    tables_[dataset.toUpper()].current = row;
}

int MemoryReportData::rowCount(const QString& dataset) const
{
    return tables_.value(dataset.toUpper()).rows.size();
}

int MemoryReportData::currentRow(const QString& dataset) const
{
    return tables_.value(dataset.toUpper()).current;
}

QVariant MemoryReportData::value(const QString& dataset, int row, const QString& field) const
{
    const auto it = tables_.constFind(dataset.toUpper());
    // Unknown datasets, rows out of range and missing fields all read as an empty variant.
    if (it == tables_.constEnd() || row < 0 || row >= it->rows.size())
        return {};
    return it->rows[row].value(field.toUpper());
}

} // namespace qor::report
