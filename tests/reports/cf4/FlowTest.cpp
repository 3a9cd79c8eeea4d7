// A long course in the ward and a long medicine list run onto continuation sheets.
#include "Cf4Fixture.h"

#include "ReadBack.h"

#include <QRegularExpression>

namespace qor::test {
namespace {

using report::test::PdfWord;
using report::test::pdfPageTexts;
using report::test::pdfWords;

class Cf4Flow : public Cf4Fixture {};

// Words that name their order or medicine and their place in it, so a lost or doubled word shows.
QString orderText(int order, int words)
{
    QStringList w;
    for (int i = 0; i < words; ++i)
        w << QStringLiteral("O%1W%2").arg(order, 3, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0'));
    return w.join(QLatin1Char(' '));
}

TEST_P(Cf4Flow, LongListsRunOntoContinuationSheetsWithoutLosingALine)
{
    const qint64 admission = addAdmission();
    QStringList expected;
    for (int order = 0; order < 70; ++order) {
        // Now and then an order as long as the column holds, a third of a sheet.
        const int words = order % 20 == 7 ? 222 : 4 + order % 9 * 6;
        addOrder(admission, at(2024, 3, 1).addSecs(order * 3600), orderText(order, words));
        expected << orderText(order, words).split(QLatin1Char(' '));
    }
    for (int line = 0; line < 60; ++line) {
        addMedicine(admission, QStringLiteral("M%1GENERIC").arg(line, 3, 10, QLatin1Char('0')), 2, 10 + line);
        expected << QStringLiteral("M%1GENERIC").arg(line, 3, 10, QLatin1Char('0'));
    }
    const QString pdf = exportCf4(admission);
    const QStringList pages = pdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 5);

    // Every word once, in reading order across the sheets.
    static const QRegularExpression token(QStringLiteral("^(O\\d{3}W\\d{3}|M\\d{3}GENERIC)$"));
    QStringList printed;
    for (const PdfWord& w : pdfWords(pdf))
        if (token.match(w.text).hasMatch())
            printed << w.text;
    EXPECT_EQ(printed, expected);

    for (int i = 2; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QLatin1String("continued"))) << "sheet " << i + 1;
        EXPECT_TRUE(pages[i].contains(QLatin1String("VILLAFUERTE, LEONORA"))) << "sheet " << i + 1;
    }
    const report::ReportDocument doc = cf4(admission);
    ASSERT_EQ(doc.pageCount(), pages.size());
    for (int i = 1; i < doc.pageCount(); ++i) {
        for (const report::Placed& p : doc.page(i).items) {
            if (!p.item->isShape()) {
                EXPECT_LE(p.rect.bottom(), 330.2 - 8 + 1e-6) << "sheet " << i + 1 << ": " << qPrintable(p.text.left(20));
            }
        }
    }
    EXPECT_TRUE(pages.last().contains(QLatin1String("VII. CERTIFICATION")));
}

INSTANTIATE_TEST_SUITE_P(Engines, Cf4Flow, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
