#include "GridFooter.h"

#include "DatasetTableModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTableView>

namespace qor {

GridFooter::GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), view_(view)
{
    auto repaint = [this] { update(); };
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooter::setModel(DatasetTableModel* model)
{
    model_ = model;
    if (model)
        connect(model, &DatasetTableModel::footerChanged, this, [this] { update(); });
    update();
}

QSize GridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(rect().topLeft(), rect().topRight());
    if (!model_)
        return;
    p.setPen(palette().windowText().color());
    const QHeaderView* header = view_->horizontalHeader();
    // The footer sits under the view's frame, so cells start where the viewport starts.
    const int offset = view_->viewport()->mapTo(view_, QPoint(0, 0)).x() + view_->x() - x();
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString text = model_->footerText(c);
        if (text.isEmpty())
            continue;
        const QRect cell(offset + header->sectionViewportPosition(c) + 3, 0,
                         header->sectionSize(c) - 6, height());
        p.drawText(cell, int(model_->column(c).alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                   text);
    }
}

} // namespace qor
