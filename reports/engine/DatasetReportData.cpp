/*
 * Serves report data from the data module's datasets, which are registered with add and looked up
 * case-insensitively through upper-cased names. Every read goes through find, so a name that was
 * never added throws ReportError. Only pointers are held, so each added dataset must outlive this
 * object.
 */
#include "DatasetReportData.h"

#include "Dataset.h"
#include "ReportError.h"

namespace qor::report {

void DatasetReportData::add(const QString& name, const Dataset& dataset)
{
    // A second add under the same name, in any case, replaces the first.
    sets_.insert(name.toUpper(), &dataset);
}

const Dataset& DatasetReportData::find(const QString& name) const
{
    const Dataset* ds = sets_.value(name.toUpper());
    if (!ds)
        throw ReportError(QStringLiteral("The report dataset %1 is not available.").arg(name));
    return *ds;
}

int DatasetReportData::rowCount(const QString& dataset) const
{
    const Dataset& ds = find(dataset);
    // A closed dataset reads as having no rows instead of failing.
    return ds.isOpen() ? ds.recordCount() : 0;
}

int DatasetReportData::currentRow(const QString& dataset) const
{
    // A negative recNo is read as row 0.
    return qMax(0, find(dataset).recNo());
}

QVariant DatasetReportData::value(const QString& dataset, int row, const QString& field) const
{
    const Dataset& ds = find(dataset);
    if (!ds.hasField(field))
        throw ReportError(QStringLiteral("The report dataset %1 has no field %2.").arg(dataset, field));
    return ds.valueAt(row, field); // the current row's edit buffer included
}

} // namespace qor::report
