/*
 * Presents a Dataset's rows to Qt item views as a table, one column per GridColumn, with cells
 * formatted through DisplayFormat or the column's own callbacks. The constructor checks each
 * column's field against the dataset and follows its reset, change, insert and remove signals,
 * which keep the announced row count rows_ in step and raise footerChanged. Cell values are read
 * from the dataset by row on each request and not stored here. Edits go through setRowValues,
 * which moves the dataset's cursor to the row and writes all given fields in one edit and post.
 */
#include "DatasetTableModel.h"

#include "DisplayFormat.h"
#include "Guard.h"

#include <QBrush>

namespace qor {

DatasetTableModel::DatasetTableModel(Dataset& dataset, QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(&dataset), columns_(std::move(columns))
{
    for (const auto& c : columns_) {
        // fields_ is filled in column order, so fields_[i] is always the definition behind
        // columns_[i]; flags and displayText index it by column.
        fields_ << dataset.field(c.field);
        if (!c.keyField.isEmpty())
            dataset.field(c.keyField);
    }
    // A closed dataset shows as an empty table.
    rows_ = dataset.isOpen() ? dataset.recordCount() : 0;
    connect(&dataset, &Dataset::rowsReset, this, &DatasetTableModel::reset);
    connect(&dataset, &Dataset::rowChanged, this, &DatasetTableModel::rowChangedAt);
    connect(&dataset, &Dataset::rowInserted, this, &DatasetTableModel::rowInsertedAt);
    connect(&dataset, &Dataset::rowRemoved, this, &DatasetTableModel::rowRemovedAt);
}

int DatasetTableModel::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DatasetTableModel::reset()
{
    beginResetModel();
    // The count is reread from the dataset; a closed dataset, or one that has been destroyed
    // (dataset_ is then null), gives zero rows.
    rows_ = dataset_ && dataset_->isOpen() ? dataset_->recordCount() : 0;
    endResetModel();
    emit footerChanged();
}

void DatasetTableModel::rowChangedAt(int row)
{
    if (row < 0 || row >= rows_ || columns_.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
    emit footerChanged();
}

void DatasetTableModel::rowInsertedAt(int row)
{
    // A position beyond the announced rows means rows_ no longer matches the dataset, so the whole
    // model is rebuilt. With rows_ at 5, positions 0 to 5 insert one row and 6 resets.
    if (row < 0 || row > rows_) {
        reset();
        return;
    }
    // rows_ changes only between the begin and end calls, so views keep the old count until the
    // insert is announced.
    beginInsertRows({}, row, row);
    ++rows_;
    endInsertRows();
    emit footerChanged();
}

void DatasetTableModel::rowRemovedAt(int row)
{
    if (row < 0 || row >= rows_) {
        reset();
        return;
    }
    beginRemoveRows({}, row, row);
    --rows_;
    endRemoveRows();
    emit footerChanged();
}

QVariant DatasetTableModel::valueAt(int row, int column) const
{
    // Views may still ask for a row the dataset has just dropped, while the removal is announced.
    if (!dataset_ || !dataset_->isOpen() || row < 0 || row >= dataset_->recordCount())
        return {};
    return dataset_->valueAt(row, columns_[column].field);
}

QString DatasetTableModel::displayText(int row, int column) const
{
    const GridColumn& c = columns_[column];
    if (c.image)
        return {};
    // A text callback replaces formatting entirely, so the column's and the field's patterns are
    // then ignored.
    if (c.text)
        return c.text(valueAt(row, column));
    // The column's pattern wins, then the field's display format; formatValue falls back to the
    // type's usual form when both are empty.
    const QString pattern = c.format.isEmpty() ? fields_[column].displayFormat : c.format;
    return formatValue(valueAt(row, column), fields_[column].type, pattern);
}

bool DatasetTableModel::hasFooter() const
{
    for (const auto& c : columns_)
        if (c.footer.kind != FooterSummary::Kind::None)
            return true;
    return false;
}

QString DatasetTableModel::footerText(int column) const
{
    if (column < 0 || column >= columns_.size())
        return {};
    const FooterSummary& f = columns_[column].footer;
    const int rows = dataset_ && dataset_->isOpen() ? dataset_->recordCount() : 0;
    double total = 0;
    switch (f.kind) {
    case FooterSummary::Kind::None:
        return {};
    case FooterSummary::Kind::Count:
        total = rows;
        break;
    case FooterSummary::Kind::Sum:
        for (int r = 0; r < rows; ++r)
            total += dataset_->valueAt(r, columns_[column].field).toDouble();
        break;
    }
    // Without a pattern the total prints with up to 15 significant digits, so 1234.5 gives
    // "1234.5"; "###,###" gives "1,234" for 1234.
    return f.format.isEmpty() ? QString::number(total, 'g', 15) : formatNumber(total, f.format);
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    // Rows are checked against rows_, the count views were told, so an index from before a removal
    // gets an empty value.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_.size())
        return {};
    const GridColumn& c = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::ToolTipRole: {
        // The whole text, for a cell too narrow to show it all.
        const QString text = displayText(index.row(), index.column());
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::EditRole:
    case ValueRole:
        return valueAt(index.row(), index.column());
    case Qt::DecorationRole:
        return c.image ? QVariant(c.image(valueAt(index.row(), index.column()))) : QVariant();
    case Qt::TextAlignmentRole:
        return int(c.image ? Qt::AlignCenter : c.alignment);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        // The style callback is asked only while the row still exists; an invalid colour in its
        // CellStyle leaves the view's default.
        if (!c.style || !dataset_ || index.row() >= dataset_->recordCount())
            return {};
        const CellStyle s = c.style(*dataset_, index.row());
        const QColor& colour = role == Qt::BackgroundRole ? s.background : s.foreground;
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const FieldDef& field = fields_[index.column()];
    if (columns_[index.column()].editable && !field.readOnly && !field.calculated)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    return setRowValues(index, {{columns_.value(index.column()).field, value}});
}

bool DatasetTableModel::setRowValues(const QModelIndex& index, const QVariantMap& values)
{
    // flags is checked again so that a call which bypasses the view's editor cannot write a locked
    // or calculated field.
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable) || !dataset_)
        return false;
    Dataset& ds = *dataset_;
    const int row = index.row();
    return guarded([&] {
        // The cursor moves only when it is on another row, and edit starts only when none is open,
        // so an edit already in progress on this row is continued.
        if (ds.recNo() != row)
            ds.setRecNo(row);
        if (!ds.isEditing())
            ds.edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ds.setValue(it.key(), it.value());
        // All values go out in one post, so a picked name and its key field are written together.
        ds.post();
    });
}

} // namespace qor
