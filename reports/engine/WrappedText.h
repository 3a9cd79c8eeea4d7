#pragma once
#include <QFont>
#include <QPointF>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;
class QTextLayout;

namespace qor::report {

// A text broken into lines at a given width, measured once in layout units and drawn line by
// line, so that a page break can fall between any two lines.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, double widthMm, bool wrap);
    ~WrappedText();
    WrappedText(const WrappedText&) = delete;
    WrappedText& operator=(const WrappedText&) = delete;

    int lineCount() const { return int(tops_.size()); }
    double lineTop(int line) const { return tops_[line]; }       // mm from the first line's top
    double lineBottom(int line) const { return bottoms_[line]; }
    double height(int first, int count) const;

    // Draws lines [first, first + count) with their top at topLeft; painter in millimetres.
    void draw(QPainter& painter, const QPointF& topLeft, Qt::Alignment hAlign, int first,
              int count) const;

private:
    std::unique_ptr<QTextLayout> layout_;
    double widthMm_;
    QVector<double> tops_;
    QVector<double> bottoms_;
};

} // namespace qor::report
