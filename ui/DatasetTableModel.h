#pragma once
#include "Dataset.h"
#include "GridColumn.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace qor {

// The rows of a dataset as a table, one column per definition. Follows the dataset's signals;
// edits of editable columns go through the dataset (edit, set, post).
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { ValueRole = Qt::UserRole + 1 }; // the raw field value

    // Throws DbError when a column names a field the dataset does not have.
    DatasetTableModel(Dataset& dataset, QVector<GridColumn> columns, QObject* parent = nullptr);

    Dataset* dataset() const { return dataset_; }
    const QVector<GridColumn>& columns() const { return columns_; }
    const GridColumn& column(int column) const { return columns_[column]; }
    int columnOf(const QString& field) const; // first column showing the field; -1 if none

    QString displayText(int row, int column) const;
    bool hasFooter() const;
    QString footerText(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Writes several fields of one row in one edit (a picked name with its key).
    bool setRowValues(const QModelIndex& index, const QVariantMap& values);

signals:
    void footerChanged();

private:
    void reset();
    void rowChangedAt(int row);
    void rowInsertedAt(int row);
    void rowRemovedAt(int row);
    QVariant valueAt(int row, int column) const;

    QPointer<Dataset> dataset_;
    QVector<GridColumn> columns_;
    QVector<FieldDef> fields_;
    int rows_ = 0; // rows as last announced to views
};

} // namespace qor
