#pragma once
#include "ReportData.h"

#include <QHash>

namespace qor {
class Dataset;
}

namespace qor::report {

// Report datasets bound to the data module's datasets, under the names templates use
// (`db_Patient` -> `brw_Patient`). The current row reads the edit buffer, so unsaved edits
// print. A template naming a dataset or field that is not there is an error.
class DatasetReportData : public ReportData {
public:
    void add(const QString& name, const Dataset& dataset);

    int rowCount(const QString& dataset) const override;
    int currentRow(const QString& dataset) const override;
    QVariant value(const QString& dataset, int row, const QString& field) const override;

private:
    const Dataset& find(const QString& name) const;
    QHash<QString, const Dataset*> sets_; // keyed by upper-cased name
};

} // namespace qor::report
