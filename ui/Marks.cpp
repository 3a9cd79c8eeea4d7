/*
 * Draws the program's button icons on transparent 32-by-32 pixmaps with antialiasing; plus and
 * minus share one routine that paints a coloured disc with a white bar, and the plus crosses that
 * bar with a second one.
 */
#include "Marks.h"

#include <QPainter>
#include <QPixmap>

namespace qor {

namespace {

QIcon disc(const QColor& colour, bool plus)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(2, 2, 28, 28);
    p.setBrush(Qt::white);
    // The bar spans x 8 to 24 and y 14 to 18, so it is centred on the disc's middle at (16,16).
    p.drawRect(8, 14, 16, 4);
    if (plus)
        p.drawRect(14, 8, 4, 16);
    return QIcon(pixmap);
}

} // namespace

QIcon plusMark() { return disc(QColor(0x2e, 0x8b, 0x57), true); }

QIcon minusMark() { return disc(QColor(0xc0, 0x39, 0x2b), false); }

QIcon searchMark()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3a, 0x4a, 0x5c), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 5, 16, 16));
    p.drawLine(QPointF(19, 19), QPointF(27, 27));
    return QIcon(pixmap);
}

} // namespace qor
