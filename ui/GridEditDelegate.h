#pragma once
#include <QPointer>
#include <QStyledItemDelegate>

namespace qor {

class DatasetTableModel;

// Edits one editable grid column: a pick list for columns with choices (written at once),
// text limited to the column's length, quantities that cannot go below nought. Remembers
// the editor it opened so that a save can take what is still being typed.
class GridEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridEditDelegate(DatasetTableModel* model, QObject* parent);

    // Writes the open editor's value to the row and closes it; nothing when none is open.
    void commitOpenEditor();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    DatasetTableModel* model_;
    mutable QPointer<QWidget> open_;
};

} // namespace qor
