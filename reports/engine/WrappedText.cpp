/*
 * Lays a text out once with QTextLayout at a width given in millimetres, and keeps each line's top
 * and bottom. This lets a caller measure and draw any run of lines, such as the part of a
 * stretched item that fits before a page break. Positions are stored in mm, and drawing scales the
 * painter back to layout units.
 */
#include "WrappedText.h"

#include "FontMap.h"

#include <QPainter>
#include <QTextLayout>

namespace qor::report {

namespace {

QString withLineSeparators(QString text)
{
    // The pair is replaced first, so a Windows line end becomes one forced break rather than two.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

} // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, double widthMm, bool wrap)
    : layout_(std::make_unique<QTextLayout>(withLineSeparators(text), font)), widthMm_(widthMm)
{
    QTextOption option;
    // A long word without blanks breaks anywhere rather than running out of its box.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    const double width = widthMm * kUnitsPerMm;
    double y = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        tops_ << y / kUnitsPerMm;
        y += line.height();
        bottoms_ << y / kUnitsPerMm;
    }
    layout_->endLayout();
}

WrappedText::~WrappedText() = default;

double WrappedText::height(int first, int count) const
{
    if (count <= 0)
        return 0;
    // There is no range check, so first + count must not exceed lineCount(). With tops 0, 3.5, 7
    // and bottoms 3.5, 7, 10.5, height(1, 2) is 10.5 - 3.5 = 7.
    return bottoms_[first + count - 1] - tops_[first];
}

void WrappedText::draw(QPainter& painter, const QPointF& topLeft, Qt::Alignment hAlign, int first,
                       int count) const
{
    if (count <= 0)
        return;
    painter.save();
    painter.translate(topLeft);
    painter.scale(1.0 / kUnitsPerMm, 1.0 / kUnitsPerMm);
    const double width = widthMm_ * kUnitsPerMm;
    // Lifting the lines by the first drawn line's top puts that line, rather than the layout's
    // first line, at topLeft.
    const double shiftUp = tops_[first] * kUnitsPerMm;
    for (int i = first; i < first + count; ++i) {
        const QTextLine line = layout_->lineAt(i);
        double x = 0;
        if (hAlign & Qt::AlignRight)
            x = width - line.naturalTextWidth();
        else if (hAlign & Qt::AlignHCenter)
            x = (width - line.naturalTextWidth()) / 2;
        line.draw(&painter, QPointF(x, -shiftUp));
    }
    painter.restore();
}

} // namespace qor::report
