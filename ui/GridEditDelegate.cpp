#include "GridEditDelegate.h"

#include "DatasetTableModel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

namespace qor {

GridEditDelegate::GridEditDelegate(DatasetTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model)
{
}

QWidget* GridEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const GridColumn& c = model_->column(index.column());
    QWidget* editor = nullptr;
    if (c.choices) {
        auto* combo = new QComboBox(parent);
        combo->addItem(QString());
        const Dataset& list = *c.choices;
        for (int row = 0; row < list.recordCount(); ++row)
            combo->addItem(list.valueAt(row, c.choiceField).toString());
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
    return editor;
}

void GridEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString value = index.data(Qt::EditRole).toString().trimmed();
        const int at = combo->findText(value);
        if (at < 0 && !value.isEmpty())
            combo->addItem(value); // a name no longer on the list stays as it is
        combo->setCurrentIndex(at < 0 ? combo->findText(value) : at);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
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
