#pragma once
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QTableView;

namespace qor {

class DatasetTableModel;

// Edits one editable grid column: a pick list for columns with choices (picked with the mouse
// or by typing the start of an entry; the entry's key is written with its name), text limited
// to the column's length, quantities that cannot go below nought. Remembers the editor it
// opened so that a save can take what is still being typed. Tab past the grid's last cell and
// Ctrl+Tab leave the grid from an open editor too. `view` is the table it edits for.
class GridEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridEditDelegate(DatasetTableModel* model, QTableView* view);

    // Writes the open editor's value to the row and closes it; nothing when none is open.
    void commitOpenEditor();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DatasetTableModel* model_;
    QTableView* view_;
    mutable QPointer<QWidget> open_;
    mutable QPersistentModelIndex openIndex_;
};

// Whether Tab (forward) or Shift+Tab has a cell of the table to go to from index: none from the
// last shown cell of the last row, or the first of the first.
bool hasCellBeyond(const QTableView* view, const QModelIndex& index, bool forward);

} // namespace qor
