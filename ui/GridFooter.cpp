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
    const int count = header->count();
    for (int v = 0; v < count; ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c))
            continue;
        const QString text = model_->footerText(c);
        if (text.isEmpty())
            continue;
        // A count such as "No of Pat(s): 27,746" is wider than its narrow column: it runs on into
        // the next columns while they have no footer of their own, rather than losing its digits.
        int width = header->sectionSize(c);
        const int needed = p.fontMetrics().horizontalAdvance(text) + 6;
        for (int next = v + 1; width < needed && next < count; ++next) {
            const int n = header->logicalIndex(next);
            if (header->isSectionHidden(n))
                continue;
            if (!model_->footerText(n).isEmpty())
                break;
            width += header->sectionSize(n);
        }
        const QRect cell(offset + header->sectionViewportPosition(c) + 3, 0, width - 6, height());
        p.drawText(cell, int(model_->column(c).alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                   text);
    }
}

} // namespace qor
