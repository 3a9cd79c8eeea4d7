#pragma once
#include "ReportData.h"

#include <QHash>
#include <QVariantMap>
#include <QVector>

namespace qor::report {

// Rows held in memory, for tests and callers that compose their data by hand. Names of
// datasets and fields ignore case, as the data module's do; unknown ones read as empty.
class MemoryReportData : public ReportData {
public:
    void addRow(const QString& dataset, const QVariantMap& row);
    void setRows(const QString& dataset, const QVector<QVariantMap>& rows);
    void setCurrentRow(const QString& dataset, int row);

    int rowCount(const QString& dataset) const override;
    int currentRow(const QString& dataset) const override;
    QVariant value(const QString& dataset, int row, const QString& field) const override;

private:
    struct Table {
        QVector<QVariantMap> rows; // keys upper-cased
        int current = 0;
    };
    QHash<QString, Table> tables_; // keyed by upper-cased name
};

} // namespace qor::report
