#pragma once
#include "ReportDocument.h"

namespace qor::report {

// Draws one placed item; painter in millimetres. drawFrames is false on preprinted paper,
// whose boxes are already there.
void paintItem(QPainter& painter, const Placed& placed, bool drawFrames);

// A check mark of the given size, centred on centre.
void drawTick(QPainter& painter, const QPointF& centre, double sizeMm, const QColor& color);

// The rectangles a digit field spreads its characters over.
QVector<QRectF> digitBoxes(const ItemDef& item, const QRectF& rect);

} // namespace qor::report
