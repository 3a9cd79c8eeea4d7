/*
 * Loads an SVG page background and draws it in two layers. load reads the XML once, keeping a
 * stack of inherited font and fill attributes, one entry per open element. Plain text elements
 * become Caption records; every other token is copied into a new SVG for QSvgRenderer. draw
 * renders that SVG into the target, then maps the view box onto the target and draws the captions
 * as painter text. draw needs a load that succeeded, since it uses shapes_.
 */
#include "SvgBackground.h"

#include "FontMap.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QStack>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace qor::report {

namespace {

// Captions are laid out this many times larger than drawn: fonts take whole pixel sizes.
constexpr double kCaptionScale = 100.0;

// The presentation attributes a caption inherits from its groups.
struct Inherited {
    // Values a caption gets when no element above it sets them.
    QString family = QStringLiteral("Arial");
    double size = 16;
    bool bold = false;
    bool italic = false;
    Qt::Alignment anchor = Qt::AlignLeft;
    QColor color = Qt::black;
    // True once this element or one above carries transform or style. Such text is left to Qt SVG,
    // since x and y alone do not place it.
    bool transformed = false;
};

Inherited inherit(Inherited s, const QXmlStreamAttributes& a)
{
    // Keeps only the first family of the list, without quotes. Example: "'DejaVu Sans',
    // sans-serif" gives DejaVu Sans.
    if (a.hasAttribute(QLatin1String("font-family")))
        s.family = a.value(QLatin1String("font-family")).toString().section(QLatin1Char(','), 0, 0).trimmed().remove(
            QLatin1Char('\'')).remove(QLatin1Char('"'));
    if (a.hasAttribute(QLatin1String("font-size")))
        s.size = a.value(QLatin1String("font-size")).toDouble();
    // Only the exact word bold sets bold.
    if (a.hasAttribute(QLatin1String("font-weight")))
        s.bold = a.value(QLatin1String("font-weight")) == QLatin1String("bold");
    if (a.hasAttribute(QLatin1String("font-style")))
        s.italic = a.value(QLatin1String("font-style")) == QLatin1String("italic");
    if (a.hasAttribute(QLatin1String("text-anchor"))) {
        const auto v = a.value(QLatin1String("text-anchor"));
        s.anchor = v == QLatin1String("middle") ? Qt::AlignHCenter
                 : v == QLatin1String("end")    ? Qt::AlignRight
                                                : Qt::AlignLeft;
    }
    if (a.hasAttribute(QLatin1String("fill"))) {
        const QColor c = QColor::fromString(a.value(QLatin1String("fill")).toString());
        // A fill that QColor cannot read keeps the inherited colour.
        if (c.isValid())
            s.color = c;
    }
    s.transformed = s.transformed || a.hasAttribute(QLatin1String("transform")) || a.hasAttribute(QLatin1String("style"));
    return s;
}

} // namespace

bool SvgBackground::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray source = file.readAll();

    // Copies the drawing without the captions this class draws itself.
    QByteArray shapes;
    QXmlStreamReader in(source);
    QXmlStreamWriter out(&shapes);
    QStack<Inherited> styles;
    // The root entry stays under every element's entry.
    styles.push(Inherited());
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement()) {
            const Inherited style = inherit(styles.top(), in.attributes());
            const QXmlStreamAttributes a = in.attributes();
            if (in.name() == QLatin1String("text") && !style.transformed && a.hasAttribute(QLatin1String("x"))
                && a.hasAttribute(QLatin1String("y"))) {
                const QPointF at(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble());
                // readElementText consumes through the matching end element. So the caption is not
                // copied, and its end tag never pops the stack.
                const QString text = in.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                if (!in.hasError())
                    captions_.append({at, text, style.family, style.size, style.bold, style.italic, style.anchor,
                                      style.color});
                // Nothing was pushed for the text element, so nothing may be written or popped for
                // it.
                continue;
            }
            styles.push(style);
        } else if (in.isEndElement()) {
            styles.pop();
        }
        // Copies every other token, including document start and end, to the shapes SVG.
        out.writeCurrentToken(in);
    }
    if (in.hasError())
        return false;
    shapes_ = std::make_shared<QSvgRenderer>(shapes);
    if (!shapes_->isValid())
        return false;
    // The view box maps caption coordinates, which are in the drawing's units, onto the target.
    viewBox_ = shapes_->viewBoxF();
    return true;
}

void SvgBackground::draw(QPainter& painter, const QRectF& target) const
{
    shapes_->render(&painter, target);
    // Without a view box, caption coordinates cannot be mapped, so only the shapes are drawn.
    if (captions_.isEmpty() || viewBox_.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Example: a view box of 210 by 297 drawn into a 210 by 297 mm target scales 1:1.
    painter.scale(target.width() / viewBox_.width(), target.height() / viewBox_.height());
    painter.translate(-viewBox_.topLeft());
    // Pixel sizes are whole numbers. At 100 times scale a caption of size 3.5 gets 350 pixels
    // instead of being rounded to 4.
    painter.scale(1.0 / kCaptionScale, 1.0 / kCaptionScale);
    for (const Caption& c : captions_) {
        QFont font(resolveFontFamily(c.family));
        font.setPixelSize(qMax(1, qRound(c.size * kCaptionScale)));
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(font);
        painter.setPen(c.color);
        const double width = QFontMetricsF(font).horizontalAdvance(c.text);
        // The anchor shift is measured with the scaled font, so it is in the same units as the
        // scaled x.
        const double shift = c.anchor == Qt::AlignHCenter ? width / 2 : c.anchor == Qt::AlignRight ? width : 0;
        painter.drawText(QPointF(c.at.x() * kCaptionScale - shift, c.at.y() * kCaptionScale), c.text);
    }
    painter.restore();
}

} // namespace qor::report
