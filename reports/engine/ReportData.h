#pragma once
#include <QString>
#include <QVariant>

namespace qor::report {

// What a template reads: named datasets of rows. Fields outside a band read the dataset's
// current row.
class ReportData {
public:
    virtual ~ReportData() = default;
    virtual int rowCount(const QString& dataset) const = 0;
    virtual int currentRow(const QString& /*dataset*/) const { return 0; }
    virtual QVariant value(const QString& dataset, int row, const QString& field) const = 0;
};

} // namespace qor::report
