#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;
class QSvgRenderer;

namespace qor::report {

// A drawn page background. Plain captions (<text> at a point, no transform) are drawn by the
// painter itself, so that they stay text in a PDF: Qt SVG writes every glyph as an outline,
// and a page of form captions would run to megabytes. Everything else Qt SVG draws.
class SvgBackground {
public:
    // False when the file is not a readable SVG.
    bool load(const QString& path);
    void draw(QPainter& painter, const QRectF& target) const;

private:
    struct Caption {
        QPointF at; // baseline start, in the drawing's own units
        QString text;
        QString family;
        double size = 0;
        bool bold = false;
        bool italic = false;
        Qt::Alignment anchor = Qt::AlignLeft;
        QColor color = Qt::black;
    };

    std::shared_ptr<QSvgRenderer> shapes_;
    QVector<Caption> captions_;
    QRectF viewBox_;
};

} // namespace qor::report
