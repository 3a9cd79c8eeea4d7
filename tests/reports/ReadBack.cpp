/*
 * Reads a written PDF back through the poppler command-line tools (pdfinfo and pdftotext) and
 * measures dark pixels in a rendered page image, so tests can check output from outside the
 * renderer. Each PDF helper starts a tool, waits for it, and parses its standard output with a
 * regular expression. All lengths are converted from PDF points to millimetres, the unit the
 * templates use, so results can be compared directly with template rectangles.
 */
#include "ReadBack.h"

#include <QProcess>
#include <QRegularExpression>

namespace qor::report::test {

namespace {

// Waits up to 60 seconds. The exit status is not checked: if the tool cannot start or does not
// finish in time, whatever it has written so far is returned, possibly an empty string.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString runPdftotext(const QStringList& args)
{
    return run(QStringLiteral("pdftotext"), args);
}

} // namespace

QVector<QSizeF> pdfPageSizesMm(const QString& pdf)
{
    // Pages 1 to 9999 are asked for so that pdfinfo prints a "Page N size" line for each page, not
    // a single size.
    const QString info = run(QStringLiteral("pdfinfo"),
                             {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                              QStringLiteral("9999"), pdf});
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    // 72 points make an inch of 25.4 mm; for example 595.28 pts × 25.4 / 72 ≈ 210.0 mm, the width
    // of A4.
    constexpr double mmPerPt = 25.4 / 72.0;
    QVector<QSizeF> out;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        out << QSizeF(m.captured(1).toDouble() * mmPerPt, m.captured(2).toDouble() * mmPerPt);
    }
    return out;
}

QStringList pdfPageTexts(const QString& pdf)
{
    // The output path "-" sends the text to standard output. pdftotext ends each page with a form
    // feed, so "A\fB\f" splits into "A", "B" and "", and the empty last piece is dropped, leaving
    // one entry per page.
    QStringList pages = runPdftotext({pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QVector<PdfWord> pdfWords(const QString& pdf)
{
    // -bbox writes HTML with one <page> element per page, holding one <word> element per word,
    // each with its box in points measured from the page's top-left corner.
    const QString html = runPdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double mmPerPt = 25.4 / 72.0;
    QVector<PdfWord> out;
    // Starts at -1 so that the first <page tag raises it to 0, which gives 0-based page numbers.
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF a(m.captured(1).toDouble() * mmPerPt, m.captured(2).toDouble() * mmPerPt);
        const QPointF b(m.captured(3).toDouble() * mmPerPt, m.captured(4).toDouble() * mmPerPt);
        // QRectF(a, b) spans from the top-left corner to the bottom-right one.
        out.push_back({page, m.captured(5), QRectF(a, b)});
    }
    return out;
}

// Keeps only exact, case-sensitive matches, in their original order; duplicates are all kept.
QVector<PdfWord> wordsNamed(const QVector<PdfWord>& words, const QString& text)
{
    QVector<PdfWord> out;
    for (const PdfWord& w : words)
        if (w.text == text)
            out << w;
    return out;
}

int inkIn(const QImage& image, const QRectF& mm, double dpi)
{
    // Pixels per millimetre. At 100 dpi this is about 3.94, so a span from 10 to 20 mm truncates
    // to pixels 39 up to, but not including, 78. The rectangle is expected to lie inside the
    // image.
    const double px = dpi / 25.4;
    int ink = 0;
    for (int y = int(mm.top() * px); y < int(mm.bottom() * px); ++y)
        for (int x = int(mm.left() * px); x < int(mm.right() * px); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

} // namespace qor::report::test
