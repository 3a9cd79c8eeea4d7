/*
 * A table that shows a Dataset through a DatasetTableModel and keeps the view's current row and
 * the dataset's record number in step both ways, with a syncing_ flag stopping each side from
 * echoing the other. Columns share the viewport width in proportion to their configured widths.
 * Only when some column wraps do rows get their own heights, measured lazily for the rows on
 * screen and cached per row against a generation counter that width changes bump. setDataset swaps
 * in a new model, delegates and signal connections; model resets, inserts, removals and data
 * changes forget cached heights and measure again.
 */
#include "DatasetGrid.h"

#include "GridEditDelegate.h"
#include "GridFooter.h"
#include "Guard.h"
#include "KeyFilters.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace qor {

namespace {
// The table, with the height a row's text wants open to the grid that sizes rows itself.
class GridView : public QTableView {
public:
    using QTableView::QTableView;
    using QTableView::initViewItemOption;
};

// Either a newline or the Unicode line separator counts as a line break.
bool breaksLines(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator);
}

// Wraps only the columns that ask for it, and centres pictures.
class ColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by setDataset; while null, every cell is drawn the default way.
    DatasetTableModel* model = nullptr;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!model || index.column() >= model->columnCount())
            return;
        const GridColumn& c = model->column(index.column());
        // Each column's wordWrap turns wrapping on or off, overriding the view-wide
        // setWordWrap(true).
        if (c.wordWrap)
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
    }

    // A picture column shows only its mark, centred however tall the row has grown.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only picture columns of the current model are drawn specially; everything else goes to
        // the base delegate.
        if (!model || index.column() >= model->columnCount() || !model->column(index.column()).image) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The icon is taken out so the cell's background, selection and focus are drawn without
        // it, then painted alone below.
        const QIcon icon = opt.icon;
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        // The mark keeps the list's icon size on every row, one line high or many, whole and
        // square, rather than stretching to the cell.
        const int side = qMax(1, qMin(opt.decorationSize.height(), qMin(opt.rect.width(), opt.rect.height()) - 2));
        QRect mark(0, 0, side, side);
        mark.moveCenter(opt.rect.center());
        // A selected row paints the icon in its selected mode.
        icon.paint(painter, mark, Qt::AlignCenter, (opt.state & QStyle::State_Selected) ? QIcon::Selected : QIcon::Normal);
    }
};
} // namespace

DatasetGrid::DatasetGrid(QWidget* parent)
    : QWidget(parent), view_(new GridView(this)), footer_(new GridFooter(view_, this)),
      emptyLabel_(new QLabel(QStringLiteral("No Data To Display"), view_->viewport()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);
    // Hidden until setDataset finds a model with a footer.
    footer_->hide();

    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editing until setDataset finds an editable column.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(true);
    view_->setItemDelegate(new ColumnDelegate(view_));
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setHighlightSections(false);
    // Without a horizontal scroll bar every shown column has to fit: shareWidth splits the
    // viewport width among them.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows keep the height given to them by sizeRow; the header never resizes them itself.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this); // Tab out of the last cell, Ctrl+Tab out of any
    // Scrolling brings rows that may not have been measured yet into view.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &DatasetGrid::sizeShownRows);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // A new column width can change how text wraps, so every row's height is forgotten and
        // measured on the next event-loop turn.
        forgetRowHeights();
        sizeShownRowsSoon();
    });

    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyLabel_->setEnabled(false); // drawn greyed, as a hint

    connect(view_, &QTableView::doubleClicked, this, guard([this](const QModelIndex& index) {
                if (!index.isValid() || !model_ || !model_->dataset())
                    return;
                // The dataset moves to the clicked row before the signal, so handlers read that
                // row.
                if (model_->dataset()->recNo() != index.row())
                    model_->dataset()->setRecNo(index.row());
                emit rowDoubleClicked(index.row());
            }));
}

DatasetGrid::~DatasetGrid() = default;

void DatasetGrid::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    // Open cell editors are committed before the edit triggers are switched off, so typed text is
    // not dropped.
    if (readOnly)
        commitEdits();
    // Editing starts only when some column is editable and the grid is not read-only.
    view_->setEditTriggers(editable_ && !readOnly ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                                        | QAbstractItemView::AnyKeyPressed
                                                  : QAbstractItemView::NoEditTriggers);
}

void DatasetGrid::commitEdits()
{
    if (!model_)
        return;
    // Only columns with a GridEditDelegate can have an open editor.
    for (int column = 0; column < model_->columnCount(); ++column)
        if (auto* editing = qobject_cast<GridEditDelegate*>(view_->itemDelegateForColumn(column)))
            editing->commitOpenEditor();
}

void DatasetGrid::setDataset(Dataset& dataset, QVector<GridColumn> columns)
{
    auto* model = new DatasetTableModel(dataset, std::move(columns), this);
    // Every dataset signal aimed at this grid from the previous model's dataset is cut before the
    // new connections are made.
    if (model_ && model_->dataset())
        disconnect(model_->dataset(), nullptr, this, nullptr);
    DatasetTableModel* old = model_;
    // setModel gives the view a new selection model; the old one and the old model are deleted
    // only after the view has let go of them.
    QItemSelectionModel* oldSelection = view_->selectionModel();
    model_ = model;
    view_->setModel(model);
    delete oldSelection;
    delete old;
    // The static_cast relies on the constructor having installed a ColumnDelegate as the item
    // delegate.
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
    // Re-applies the edit triggers now that editable_ reflects the new columns.
    setReadOnly(readOnly_);
    for (int column = 0; column < model->columnCount(); ++column) {
        QAbstractItemDelegate* previous = view_->itemDelegateForColumn(column);
        // Editable columns get a new editing delegate; the others fall back to ColumnDelegate.
        // Each previous per-column delegate is deleted after it is replaced.
        view_->setItemDelegateForColumn(column, model->column(column).editable ? new GridEditDelegate(model, view_)
                                                                               : nullptr);
        delete previous;
    }
    // Never resize-to-contents: that lays out every row of the list, on screen or not.
    wraps_ = wraps;
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Hides the columns marked not visible and shares the width among the rest.
    applyColumnVisibility();

    // Connected to the selection model created by setModel just above, not to the deleted one.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { viewRowChanged(current.row()); });
    connect(&dataset, &Dataset::currentChanged, this, &DatasetGrid::followCursor);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        forgetRowHeights();
        updateEmptyText();
        followCursor();
        sizeShownRows();
        sizeShownRowsSoon(); // again once the view has laid itself out
    });
    const auto rowsMoved = [this] {
        forgetRowHeights();
        updateEmptyText();
        sizeShownRows();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, rowsMoved);
    connect(model, &QAbstractItemModel::rowsRemoved, this, rowsMoved);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                forgetRowHeights(topLeft.row(), bottomRight.row());
                sizeShownRows();
            });
    // The first sync for the new model: forget heights, show or hide the empty label, select the
    // dataset's row and measure what is on screen.
    forgetRowHeights();
    updateEmptyText();
    followCursor();
    sizeShownRows();
}

void DatasetGrid::forgetRowHeights(int first, int last)
{
    const int rows = model_ ? model_->rowCount() : 0;
    if (rowSized_.size() != rows)
        rowSized_.fill(0, rows);
    // A negative first forgets all rows at once. rowSized_ keeps the generation each row was
    // measured in: a row measured in generation 3 no longer matches once it becomes 4.
    if (first < 0) {
        // A new generation marks every row as not measured, without touching them all.
        ++widthsGeneration_;
        return;
    }
    // Otherwise only the given range is cleared, clamped to the rows that exist.
    for (int r = qMax(0, first); r <= last && r < rows; ++r)
        rowSized_[r] = 0;
}

void DatasetGrid::sizeShownRowsSoon()
{
    // Several requests before the timer fires cost one measuring pass.
    if (sizingQueued_)
        return;
    sizingQueued_ = true;
    // A zero-delay timer runs after the events already queued, such as the view's own layout.
    QTimer::singleShot(0, this, [this] {
        sizingQueued_ = false;
        sizeShownRows();
    });
}

// The height a row's text wants. Only text that wraps or breaks lines is laid out: a row of
// single lines is as tall as a line, which is measured once per generation of the widths.
int DatasetGrid::rowHeightFor(int row)
{
    // GridView exists to reach initViewItemOption, which QTableView keeps protected.
    auto* view = static_cast<GridView*>(view_);
    QStyleOptionViewItem option;
    view->initViewItemOption(&option);
    const auto hint = [&](int column, bool wrap) {
        const QModelIndex index = model_->index(row, column);
        QStyleOptionViewItem o = option;
        // A rectangle of no height would not count as one, and the text would not wrap.
        o.rect = QRect(0, 0, view->columnWidth(column), qMax(1, view->rowHeight(row)));
        if (wrap)
            o.features |= QStyleOptionViewItem::WrapText;
        return view->itemDelegateForIndex(index)->sizeHint(o, index).height();
    };
    // The height of a plain line is measured once per width generation, from single-line columns
    // of whichever row comes first, and reused for every row after it.
    if (lineHeightFor_ != widthsGeneration_) {
        lineHeight_ = 0;
        for (int c = 0; c < model_->columnCount(); ++c)
            if (!view->isColumnHidden(c) && !model_->column(c).wordWrap && !breaksLines(model_->displayText(row, c)))
                lineHeight_ = qMax(lineHeight_, hint(c, false));
        lineHeightFor_ = widthsGeneration_;
    }
    int height = lineHeight_;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        const GridColumn& column = model_->column(c);
        // Wrapping columns are always measured; other columns only when their text holds a line
        // break. Picture columns never are.
        if (column.wordWrap || (!column.image && breaksLines(model_->displayText(row, c))))
            height = qMax(height, hint(c, column.wordWrap));
    }
    // One extra pixel for the grid line when the grid is drawn.
    return (view->showGrid() ? 1 : 0) + height;
}

void DatasetGrid::sizeShownRows()
{
    // Without a wrapping column the rows keep the header's default height and nothing is measured.
    if (!wraps_ || !model_)
        return;
    const int rows = model_->rowCount();
    if (rowSized_.size() != rows)
        rowSized_.fill(0, rows);
    QHeaderView* header = view_->verticalHeader();
    const int bottom = view_->viewport()->height();
    // rowAt returns -1 when no row is at the top, so measuring then starts from row 0.
    const int first = qMax(0, view_->rowAt(0));
    // A row that grows pushes the next ones down: measure until the viewport is full.
    for (int r = first; r < rows; ++r) {
        if (header->isSectionHidden(r))
            continue;
        // Stops at the first row that starts below the viewport.
        if (header->sectionViewportPosition(r) >= bottom)
            break;
        // Rows already measured in this generation are skipped.
        if (rowSized_[r] == widthsGeneration_)
            continue;
        sizeRow(r);
    }
}

void DatasetGrid::sizeRow(int row)
{
    QHeaderView* header = view_->verticalHeader();
    // Never smaller than the header's minimum section size.
    const int height = qMax(rowHeightFor(row), header->minimumSectionSize());
    // Resizing only on change avoids a relayout of the view for nothing.
    if (header->sectionSize(row) != height)
        header->resizeSection(row, height);
    rowSized_[row] = widthsGeneration_;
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
    // An unknown field (index -1) reads as not visible.
    return c >= 0 && !view_->isColumnHidden(c);
}

QString DatasetGrid::footerText(int column) const { return model_ ? model_->footerText(column) : QString(); }

QString DatasetGrid::emptyText() const { return emptyLabel_->text(); }

void DatasetGrid::setEmptyText(const QString& text) { emptyLabel_->setText(text); }

bool DatasetGrid::isShowingEmptyText() const { return !emptyLabel_->isHidden(); }

void DatasetGrid::updateEmptyText()
{
    // The label shows while there is no model or the model has no rows.
    emptyLabel_->setVisible(!model_ || model_->rowCount() == 0);
    emptyLabel_->setGeometry(view_->viewport()->rect());
}

void DatasetGrid::followCursor()
{
    if (!model_ || !model_->dataset() || syncing_)
        return;
    const int row = model_->dataset()->recNo();
    // Setting the current index emits currentRowChanged; the flag keeps viewRowChanged from
    // sending it back to the dataset.
    syncing_ = true;
    // The current cell sits in a shown column: from a hidden one the arrow keys go nowhere.
    int column = 0;
    // Takes the first shown column; if all are hidden the loop stops at the last column.
    while (column + 1 < model_->columnCount() && view_->isColumnHidden(column))
        ++column;
    // A row outside the list, such as -1 for no record, clears the selection.
    if (row >= 0 && row < model_->rowCount()) {
        const QModelIndex index = model_->index(row, column);
        view_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollToRow(index);
    } else {
        view_->selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void DatasetGrid::scrollToRow(const QModelIndex& index)
{
    if (wraps_) {
        // The row and a screenful above it get their heights first, so that scrolling to it
        // knows how many rows fit above it.
        QHeaderView* header = view_->verticalHeader();
        if (rowSized_.size() != model_->rowCount())
            rowSized_.fill(0, model_->rowCount());
        int above = 0;
        // Rows are measured upwards until their heights fill a viewport. With a 300 px viewport
        // and rows 100 px high, the target row and the two above it are measured, then the sum
        // reaches 300 and the loop stops.
        for (int r = index.row(); r >= 0 && above < view_->viewport()->height(); --r) {
            if (header->isSectionHidden(r))
                continue;
            if (rowSized_[r] != widthsGeneration_)
                sizeRow(r);
            above += header->sectionSize(r);
        }
    }
    view_->scrollTo(index);
    // After the scroll, the rows now on screen get their heights.
    sizeShownRows();
}

void DatasetGrid::viewRowChanged(int row)
{
    // Ignores changes made by followCursor and the -1 of a cleared selection.
    if (syncing_ || !model_ || !model_->dataset() || row < 0)
        return;
    Dataset* ds = model_->dataset();
    if (ds->recNo() == row)
        return;
    syncing_ = true;
    // guarded reports whether setRecNo finished; false means the dataset stayed where it was.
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
        // A width of zero or less counts as 1, so no column takes a share of nothing.
        total += qMax(1, model_->column(c).width);
    }
    if (visible.isEmpty())
        return;
    const int available = view_->viewport()->width();
    int used = 0;
    for (int i = 0; i < visible.size(); ++i) {
        const int c = visible[i];
        // Each column gets its share of the viewport width, and the last one takes what is left,
        // absorbing rounding. With 300 px and widths 1 and 2 (total 3): the first gets 100, the
        // last 300 - 100 = 200.
        const int w = i + 1 == visible.size() ? available - used
                                              : available * qMax(1, model_->column(c).width) / total;
        // A column is never narrower than 10 px; used counts the unclamped share.
        view_->setColumnWidth(c, qMax(10, w));
        used += w;
    }
}

bool DatasetGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Backtab, or Tab with Shift, moves backwards.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // With Ctrl the focus always leaves the grid; otherwise it leaves only when
            // hasCellBeyond reports no cell further in that direction.
            if ((key->modifiers() & Qt::ControlModifier) || !hasCellBeyond(view_, view_->currentIndex(), forward))
                return leaveControl(view_, forward);
        }
    }
    if (watched == view_->viewport() && event->type() == QEvent::Resize) {
        // A resized viewport shares its width again and keeps the empty label covering it.
        shareWidth();
        emptyLabel_->setGeometry(view_->viewport()->rect());
        sizeShownRowsSoon(); // a taller viewport shows rows not measured yet
    }
    // Events are passed on, not consumed, unless the focus left the grid above.
    return QWidget::eventFilter(watched, event);
}

} // namespace qor
