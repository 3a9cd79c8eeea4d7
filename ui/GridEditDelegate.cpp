#include "GridEditDelegate.h"

#include "DatasetTableModel.h"
#include "KeyFilters.h"

#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace qor {

namespace {

// Items of a pick list: the row's own value when the list no longer has it is marked so.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kKeptRole = Qt::UserRole + 2;

// The item what was typed picks: the entry of that name, else the first entry that starts with
// it (case ignored both times); -1 for none. An empty text picks the empty first item.
int pickedItem(const QComboBox& combo, const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    for (int i = 1; i < combo.count(); ++i)
        if (combo.itemText(i).trimmed().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 1; i < combo.count(); ++i)
        if (!combo.itemData(i, kKeptRole).toBool() && combo.itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace

bool hasCellBeyond(const QTableView* view, const QModelIndex& index, bool forward)
{
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model || !index.isValid())
        return false;
    int first = 0;
    int last = model->columnCount() - 1;
    while (first < last && view->isColumnHidden(first))
        ++first;
    while (last > first && view->isColumnHidden(last))
        --last;
    if (forward)
        return index.row() < model->rowCount() - 1 || index.column() < last;
    return index.row() > 0 || index.column() > first;
}

GridEditDelegate::GridEditDelegate(DatasetTableModel* model, QTableView* view)
    : QStyledItemDelegate(view), model_(model), view_(view)
{
}

QWidget* GridEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const GridColumn& c = model_->column(index.column());
    QWidget* editor = nullptr;
    if (c.choices) {
        // Typed text finds its entry by its start; the list drops down for the mouse.
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItem(QString());
        const Dataset& list = *c.choices;
        for (int row = 0; row < list.recordCount(); ++row) {
            combo->addItem(list.valueAt(row, c.choiceField).toString());
            if (!c.choiceKey.isEmpty())
                combo->setItemData(combo->count() - 1, list.valueAt(row, c.choiceKey), kKeyRole);
        }
        auto* completer = new QCompleter(combo->model(), combo);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setFilterMode(Qt::MatchStartsWith);
        combo->setCompleter(completer);
        combo->setAccessibleName(c.caption);
        auto* self = const_cast<GridEditDelegate*>(this);
        connect(combo, qOverload<int>(&QComboBox::activated), self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && c.maxLength > 0)
            line->setMaxLength(c.maxLength);
        if (auto* number = qobject_cast<QDoubleSpinBox*>(editor)) {
            number->setMinimum(0);
            number->setDecimals(3);
        }
        if (editor)
            editor->setAccessibleName(c.caption);
    }
    open_ = editor;
    openIndex_ = index;
    return editor;
}

void GridEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const GridColumn& c = model_->column(index.column());
        const QString value = index.data(Qt::EditRole).toString().trimmed();
        int at = combo->findText(value);
        if (at < 0 && !value.isEmpty()) {
            // A name no longer on the list stays as it is, with its key, until another is picked.
            combo->addItem(value);
            at = combo->count() - 1;
            combo->setItemData(at, true, kKeptRole);
            if (!c.keyField.isEmpty() && model_->dataset())
                combo->setItemData(at, model_->dataset()->valueAt(index.row(), c.keyField), kKeyRole);
        }
        combo->setCurrentIndex(qMax(0, at));
        combo->lineEdit()->selectAll(); // the first key typed replaces it
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const GridColumn& c = model_->column(index.column());
    const int picked = pickedItem(*combo, combo->currentText());
    // Text that starts no entry picks none: the cell is emptied rather than given another's name.
    const QString name = picked > 0 ? combo->itemText(picked) : QString();
    const QVariant key = picked > 0 ? combo->itemData(picked, kKeyRole) : QVariant();
    QVariantMap values{{c.field, name}};
    if (!c.keyField.isEmpty())
        values.insert(c.keyField, key.isValid() ? key : QVariant());
    model_->setRowValues(index, values);
}

bool GridEditDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress && editor == open_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        // Ctrl+Tab, and Tab past the last cell, leave the grid with what was typed.
        if (tab && ((key->modifiers() & Qt::ControlModifier) || !hasCellBeyond(view_, openIndex_, forward))) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            leaveControl(view_, forward);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void GridEditDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (open_ == editor)
        open_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridEditDelegate::commitOpenEditor()
{
    if (!open_)
        return;
    QWidget* editor = open_;
    open_ = nullptr;
    emit commitData(editor);
    emit closeEditor(editor);
}

} // namespace qor
