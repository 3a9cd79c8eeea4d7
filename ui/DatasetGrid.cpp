#include "DatasetGrid.h"

#include "GridEditDelegate.h"
#include "GridFooter.h"
#include "Guard.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace qor {

namespace {
// Wraps only the columns that ask for it, and centres pictures.
class ColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    DatasetTableModel* model = nullptr;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!model || index.column() >= model->columnCount())
            return;
        const GridColumn& c = model->column(index.column());
        if (c.wordWrap)
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
    }

    // A picture column shows only its mark, centred however tall the row has grown.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!model || index.column() >= model->columnCount() || !model->column(index.column()).image) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QIcon icon = opt.icon;
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        icon.paint(painter, opt.rect, Qt::AlignCenter,
                   (opt.state & QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal);
    }
};
} // namespace

DatasetGrid::DatasetGrid(QWidget* parent)
    : QWidget(parent), view_(new QTableView(this)), footer_(new GridFooter(view_, this)),
      emptyLabel_(new QLabel(QStringLiteral("No Data To Display"), view_->viewport()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);
    footer_->hide();

    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(true);
    view_->setItemDelegate(new ColumnDelegate(view_));
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->viewport()->installEventFilter(this);

    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyLabel_->setEnabled(false); // drawn greyed, as a hint

    connect(view_, &QTableView::doubleClicked, this, guard([this](const QModelIndex& index) {
                if (!index.isValid() || !model_ || !model_->dataset())
                    return;
                if (model_->dataset()->recNo() != index.row())
                    model_->dataset()->setRecNo(index.row());
                emit rowDoubleClicked(index.row());
            }));
}

DatasetGrid::~DatasetGrid() = default;

void DatasetGrid::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (readOnly)
        commitEdits();
    view_->setEditTriggers(editable_ && !readOnly ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                                        | QAbstractItemView::AnyKeyPressed
                                                  : QAbstractItemView::NoEditTriggers);
}

void DatasetGrid::commitEdits()
{
    if (!model_)
        return;
    for (int column = 0; column < model_->columnCount(); ++column)
        if (auto* editing = qobject_cast<GridEditDelegate*>(view_->itemDelegateForColumn(column)))
            editing->commitOpenEditor();
}

void DatasetGrid::setDataset(Dataset& dataset, QVector<GridColumn> columns)
{
    auto* model = new DatasetTableModel(dataset, std::move(columns), this);
    if (model_ && model_->dataset())
        disconnect(model_->dataset(), nullptr, this, nullptr);
    DatasetTableModel* old = model_;
    QItemSelectionModel* oldSelection = view_->selectionModel();
    model_ = model;
    view_->setModel(model);
    delete oldSelection;
    delete old;
    static_cast<ColumnDelegate*>(view_->itemDelegate())->model = model;
    footer_->setModel(model);
    footer_->setVisible(model->hasFooter());

    bool wraps = false;
    bool editable = false;
    for (const auto& c : model->columns()) {
        wraps = wraps || c.wordWrap;
        editable = editable || c.editable;
    }
    editable_ = editable;
    setReadOnly(readOnly_);
    for (int column = 0; column < model->columnCount(); ++column) {
        QAbstractItemDelegate* previous = view_->itemDelegateForColumn(column);
        view_->setItemDelegateForColumn(column, model->column(column).editable ? new GridEditDelegate(model, view_)
                                                                               : nullptr);
        delete previous;
    }
    view_->verticalHeader()->setSectionResizeMode(wraps ? QHeaderView::ResizeToContents
                                                        : QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    applyColumnVisibility();

    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { viewRowChanged(current.row()); });
    connect(&dataset, &Dataset::currentChanged, this, &DatasetGrid::followCursor);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        updateEmptyText();
        followCursor();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &DatasetGrid::updateEmptyText);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DatasetGrid::updateEmptyText);
    updateEmptyText();
    followCursor();
}

void DatasetGrid::applyColumnVisibility()
{
    if (!model_)
        return;
    for (int c = 0; c < model_->columnCount(); ++c)
        view_->setColumnHidden(c, !model_->column(c).visible);
    shareWidth();
}

void DatasetGrid::setColumnVisible(const QString& field, bool visible)
{
    if (!model_)
        return;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->column(c).field.compare(field, Qt::CaseInsensitive) == 0)
            view_->setColumnHidden(c, !visible);
    shareWidth();
    footer_->update();
}

bool DatasetGrid::isColumnVisible(const QString& field) const
{
    const int c = model_ ? model_->columnOf(field) : -1;
    return c >= 0 && !view_->isColumnHidden(c);
}

QString DatasetGrid::footerText(int column) const { return model_ ? model_->footerText(column) : QString(); }

QString DatasetGrid::emptyText() const { return emptyLabel_->text(); }

void DatasetGrid::setEmptyText(const QString& text) { emptyLabel_->setText(text); }

bool DatasetGrid::isShowingEmptyText() const { return !emptyLabel_->isHidden(); }

void DatasetGrid::updateEmptyText()
{
    emptyLabel_->setVisible(!model_ || model_->rowCount() == 0);
    emptyLabel_->setGeometry(view_->viewport()->rect());
}

void DatasetGrid::followCursor()
{
    if (!model_ || !model_->dataset() || syncing_)
        return;
    const int row = model_->dataset()->recNo();
    syncing_ = true;
    // The current cell sits in a shown column: from a hidden one the arrow keys go nowhere.
    int column = 0;
    while (column + 1 < model_->columnCount() && view_->isColumnHidden(column))
        ++column;
    if (row >= 0 && row < model_->rowCount()) {
        const QModelIndex index = model_->index(row, column);
        view_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(index);
    } else {
        view_->selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void DatasetGrid::viewRowChanged(int row)
{
    if (syncing_ || !model_ || !model_->dataset() || row < 0)
        return;
    Dataset* ds = model_->dataset();
    if (ds->recNo() == row)
        return;
    syncing_ = true;
    const bool moved = guarded([&] { ds->setRecNo(row); });
    syncing_ = false;
    if (!moved)
        followCursor(); // the dataset refused to move: show where it stayed
}

void DatasetGrid::shareWidth()
{
    if (!model_)
        return;
    QVector<int> visible;
    int total = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (view_->isColumnHidden(c))
            continue;
        visible << c;
        total += qMax(1, model_->column(c).width);
    }
    if (visible.isEmpty())
        return;
    const int available = view_->viewport()->width();
    int used = 0;
    for (int i = 0; i < visible.size(); ++i) {
        const int c = visible[i];
        const int w = i + 1 == visible.size() ? available - used
                                              : available * qMax(1, model_->column(c).width) / total;
        view_->setColumnWidth(c, qMax(10, w));
        used += w;
    }
}

bool DatasetGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::Resize) {
        shareWidth();
        emptyLabel_->setGeometry(view_->viewport()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qor
