/*
 * Paints one placed report item on a painter working in millimetres. paintItem picks the drawing
 * by item kind. Lines and rectangles use the item's pen and fill, and text draws its placed range
 * of wrapped lines. A tick item draws a check mark only for the text "P", and a digit item spreads
 * single characters over equal boxes. Frames are drawn only when the caller asks for them, and
 * images are left to the document.
 */
#include "ItemPainter.h"

#include "FontMap.h"
#include "WrappedText.h"

#include <QPainter>
#include <QPainterPath>

namespace qor::report {

namespace {

QPen thinPen(const ItemDef& item)
{
    QPen pen(item.color, item.penWidth);
    // Flat caps end a rule exactly at its end points instead of extending it by half the pen
    // width.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void drawFrame(QPainter& painter, const ItemDef& item, const QRectF& rect)
{
    painter.setPen(thinPen(item));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

double alignedStart(Qt::Alignment a, Qt::Alignment before, Qt::Alignment after, double start,
                    double room, double size)
{
    // after wins over before, and with neither the size is centred: room 20 and size 6 start at
    // start + 7.
    if (a & after)
        return start + room - size;
    if (a & before)
        return start;
    return start + (room - size) / 2;
}

void paintText(QPainter& painter, const Placed& p)
{
    if (!p.lines || p.lineCount <= 0)
        return;
    const ItemDef& item = *p.item;
    const QRectF content = p.rect.adjusted(item.padding, item.padding, -item.padding, -item.padding);
    const double h = p.lines->height(p.firstLine, p.lineCount);
    // A text taller than its box starts at the top whatever its vertical alignment, so the
    // overflow runs downward.
    const double top = h >= content.height()
                           ? content.top()
                           : alignedStart(item.vAlign, Qt::AlignTop, Qt::AlignBottom, content.top(),
                                          content.height(), h);
    painter.setPen(item.color);
    p.lines->draw(painter, QPointF(content.left(), top), item.hAlign, p.firstLine, p.lineCount);
}

void paintTick(QPainter& painter, const Placed& p)
{
    // Only "P", with spaces trimmed, gives a tick; any other value leaves the box empty.
    if (p.text.trimmed() != QLatin1String("P"))
        return;
    const ItemDef& item = *p.item;
    const QRectF r = p.rect;
    // Four fifths of the font's height in millimetres, capped by the box: a 10-point font gives
    // about 2.82 mm.
    const double size = qMin(item.font.size * kMmPerPoint * 0.8, qMin(r.width(), r.height()));
    const QPointF centre(alignedStart(item.hAlign, Qt::AlignLeft, Qt::AlignRight, r.left(),
                                      r.width(), size) + size / 2,
                         alignedStart(item.vAlign, Qt::AlignTop, Qt::AlignBottom, r.top(),
                                      r.height(), size) + size / 2);
    drawTick(painter, centre, size, item.color);
}

void paintDigits(QPainter& painter, const Placed& p)
{
    const ItemDef& item = *p.item;
    const QVector<QRectF> boxes = digitBoxes(item, p.rect);
    const QString text = p.text.trimmed();
    const int n = int(boxes.size());
    // Surplus characters are dropped from the far end: the boxes are the form's.
    const int shown = qMin(n, int(text.size()));
    // With 6 boxes and "12345678", filling from the right shows "345678" and filling from the left
    // shows "123456"; "42" from the right starts at box 4.
    const int firstBox = item.fillFromRight ? n - shown : 0;
    const int firstChar = item.fillFromRight ? int(text.size()) - shown : 0;
    painter.save();
    painter.setFont(layoutFont(item.font));
    painter.setPen(item.color);
    // The font is sized in hundredths of a millimetre, so the painter is scaled down and each box
    // is scaled up to match.
    painter.scale(1.0 / kUnitsPerMm, 1.0 / kUnitsPerMm);
    for (int i = 0; i < shown; ++i) {
        const QRectF& b = boxes[firstBox + i];
        const QRectF units(b.topLeft() * kUnitsPerMm, b.size() * kUnitsPerMm);
        painter.drawText(units, int(item.hAlign | item.vAlign), text.mid(firstChar + i, 1));
    }
    painter.restore();
}

} // namespace

QVector<QRectF> digitBoxes(const ItemDef& item, const QRectF& rect)
{
    QVector<QRectF> out;
    const int n = item.boxes;
    // The width left after the gaps is shared: 50 wide, 5 boxes, gap 2.5 gives 8 each, with lefts
    // at 0, 10.5, 21, 31.5 and 42.
    const double w = (rect.width() - item.gap * (n - 1)) / n;
    for (int i = 0; i < n; ++i)
        out << QRectF(rect.left() + i * (w + item.gap), rect.top(), w, rect.height());
    return out;
}

void drawTick(QPainter& painter, const QPointF& centre, double sizeMm, const QColor& color)
{
    // The three points are fractions of a square of side sizeMm from its top-left; the stroke is
    // 14% of that size with round ends.
    const QPointF o = centre - QPointF(sizeMm / 2, sizeMm / 2);
    QPainterPath path(o + QPointF(0.10, 0.55) * sizeMm);
    path.lineTo(o + QPointF(0.38, 0.85) * sizeMm);
    path.lineTo(o + QPointF(0.92, 0.12) * sizeMm);
    QPen pen(color, sizeMm * 0.14);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void paintItem(QPainter& painter, const Placed& p, bool drawFrames)
{
    const ItemDef& item = *p.item;
    switch (item.kind) {
    case ItemKind::Line:
        painter.setPen(thinPen(item));
        // A zero-height rectangle draws a level rule and a zero-width one an upright rule.
        painter.drawLine(p.rect.topLeft(), p.rect.bottomRight());
        return;
    case ItemKind::Rect:
        // A pen width of 0 means no outline, and an invalid fill colour means no fill.
        painter.setPen(item.penWidth > 0 ? thinPen(item) : QPen(Qt::NoPen));
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(p.rect);
        return;
    case ItemKind::Text:
        if (item.frame && drawFrames)
            drawFrame(painter, item, p.rect);
        paintText(painter, p);
        return;
    case ItemKind::Tick:
        if (item.frame && drawFrames)
            drawFrame(painter, item, p.rect);
        paintTick(painter, p);
        return;
    case ItemKind::Digit:
        if (item.frame && drawFrames)
            for (const QRectF& b : digitBoxes(item, p.rect))
                drawFrame(painter, item, b);
        paintDigits(painter, p);
        return;
    case ItemKind::Image:
        return; // the document draws pictures: it holds them
    }
}

} // namespace qor::report
