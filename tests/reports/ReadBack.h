#pragma once
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qor::report::test {

// What poppler reads back from a PDF we wrote, and what an image shows.
QStringList pdfPageTexts(const QString& pdf); // one entry per page
QVector<QSizeF> pdfPageSizesMm(const QString& pdf);

struct PdfWord {
    int page = 0;   // 0-based
    QString text;
    QRectF boxMm;   // from the page's top-left corner
};
QVector<PdfWord> pdfWords(const QString& pdf);
QVector<PdfWord> wordsNamed(const QVector<PdfWord>& words, const QString& text);

// Dark pixels of a page image inside a rectangle given in millimetres.
int inkIn(const QImage& image, const QRectF& mm, double dpi);

} // namespace qor::report::test
