/*
 * Checks that a band list in the flow.json fixture runs onto further pages without losing or
 * repeating a line. Each test runs twice: once with the page simply repeated, and once with the
 * first page's continuation set to "wardMore". wardData builds one summary row and any number of
 * order rows. Every word of each order row is a token unique to that row, so counting tokens
 * across the exported PDF's text finds any line dropped or printed twice at a page break. Other
 * tests compare two runs to check that taller text pushes the following sections down, and that an
 * empty list still prints its frame.
 */
#include "MemoryReportData.h"
#include "PageOutput.h"
#include "ReadBack.h"
#include "Report.h"
#include "TemplateLoader.h"
#include "WrappedText.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor::report;
using namespace qor::report::test;

namespace {

const QString kFlow = QStringLiteral(QOR_REPORT_FIXTURES "/flow.json");
const QString kSummary = QStringLiteral("db_Summary");
const QString kOrders = QStringLiteral("db_Orders");

// Words that name their row and place, so that a lost or doubled line shows.
QString rowText(int row, int words)
{
    // Each word names its row and position: rowText(3, 2) gives "r3w0 r3w1".
    QStringList w;
    for (int i = 0; i < words; ++i)
        w << QStringLiteral("r%1w%2").arg(row).arg(i);
    return w.join(QLatin1Char(' '));
}

// The Summary dataset gets exactly one row, with OTHERS set to the text given and IMPROVED set to
// "P". The Orders dataset gets one row per r.
MemoryReportData wardData(int rows, const QString& others)
{
    MemoryReportData data;
    data.addRow(kSummary, {{QStringLiteral("OTHERS"), others}, {QStringLiteral("IMPROVED"), QStringLiteral("P")}});
    for (int r = 0; r < rows; ++r) {
        // Every 40th row is longer than a whole page, so it must be cut between lines.
        const int words = r % 40 == 39 ? 1800 : 10 + (r * 7) % 60;
        // The day cycles through 1 to 28, zero-padded to two digits: r = 30 gives 30 % 28 + 1 = 3,
        // so "01/03/2024".
        data.addRow(kOrders, {{QStringLiteral("DATETIME"), QStringLiteral("01/%1/2024").arg(r % 28 + 1, 2, 10, QLatin1Char('0'))},
                              {QStringLiteral("DESCRIPTION"), rowText(r, words)}});
    }
    return data;
}

// Matches either the text as placed or, for an item with no dataset, its template text. It returns
// the first match on the page, or nullptr when nothing matches.
const Placed* findText(const PlacedPage& page, const QString& text)
{
    for (const Placed& p : page.items)
        if (p.text == text || (p.item->text == text && p.item->dataset.isEmpty()))
            return &p;
    return nullptr;
}

// Bare repeat of the page, or the template's own continuation page.
class FlowTest : public ::testing::TestWithParam<bool> {
protected:
    // The fixture is loaded again on each call, so setting the continuation for one run never
    // carries over to another.
    Report report() const
    {
        TemplateDef def = loadTemplate(kFlow);
        if (GetParam())
            def.pages[0].continuation = QStringLiteral("wardMore");
        return Report(def);
    }
};

} // namespace

TEST_P(FlowTest, LongListsRunOntoFurtherPagesWithoutLosingALine)
{
    // 80 rows include rows 39 and 79, the two taller than a page. The ordinary rows run from 10 to
    // 69 words.
    const int rows = 80;
    const MemoryReportData data = wardData(rows, QStringLiteral("short"));
    const ReportDocument doc = report().run(data);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ward.pdf"));
    exportPdf(doc, pdf);
    const QStringList pages = pdfPageTexts(pdf);
    // The PDF must have as many pages as the laid-out document, so the page texts below line up
    // with doc.page(i).
    ASSERT_EQ(pages.size(), doc.pageCount());
    ASSERT_GT(pages.size(), 4);
    // Every page is 8.5 by 13 inches (215.9 by 330.2 mm), within 0.2 mm.
    for (const QSizeF& size : pdfPageSizesMm(pdf)) {
        EXPECT_NEAR(size.width(), 215.9, 0.2);
        EXPECT_NEAR(size.height(), 330.2, 0.2);
    }

    QHash<QString, int> seen;
    static const QRegularExpression token(QStringLiteral("\\br\\d+w\\d+\\b"));
    for (const QString& page : pages)
        for (auto it = token.globalMatch(page); it.hasNext();)
            ++seen[it.next().captured(0)];
    // Each word of each row must be seen exactly once. A count of zero means a line was lost at a
    // break; a count of two means a line was repeated on the next page.
    for (int r = 0; r < rows; ++r) {
        const QStringList words = data.value(kOrders, r, QStringLiteral("DESCRIPTION")).toString().split(QLatin1Char(' '));
        for (const QString& w : words)
            ASSERT_EQ(seen.value(w), 1) << qPrintable(w);
    }

    // The column header repeats on every page. The outcome section appears only on the last page
    // and the drawn title only on the first. The named continuation's "Continued Sheet" appears
    // only on later pages, and only when that continuation is in use.
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QLatin1String("DESCRIPTION"))) << "header on page " << i;
        EXPECT_EQ(pages[i].contains(QLatin1String("Outcome Section")), i == pages.size() - 1) << i;
        EXPECT_EQ(pages[i].contains(QLatin1String("Drawn Page Title")), i == 0) << i;
        EXPECT_EQ(pages[i].contains(QLatin1String("Continued Sheet")), GetParam() && i > 0) << i;
        for (const Placed& p : doc.page(i).items) {
            // Only text and other non-shape items must end by 320 mm, 10.2 mm above the foot of
            // the page; the 1e-6 absorbs rounding.
            if (!p.item->isShape()) {
                EXPECT_LE(p.rect.bottom(), 320.0 + 1e-6) << "page " << i << ": " << qPrintable(p.text);
            }
        }
    }
}

// Two runs with no order rows differ only in OTHERS. A 120-word text wraps to more than three
// lines. The section below must move down by exactly the extra height of the OTHERS box.
TEST_P(FlowTest, GrowingTextPushesTheBandsBelowIt)
{
    const QString after = QStringLiteral("Section After Others");
    const ReportDocument shortDoc = report().run(wardData(0, QStringLiteral("short")));
    const ReportDocument longDoc = report().run(wardData(0, rowText(0, 120)));
    const Placed* shortOthers = findText(shortDoc.page(0), QStringLiteral("short"));
    const Placed* longOthers = findText(longDoc.page(0), rowText(0, 120));
    ASSERT_TRUE(shortOthers && longOthers);
    ASSERT_GT(longOthers->lineCount, 3);
    const double growth = longOthers->rect.height() - shortOthers->rect.height();
    EXPECT_NEAR(findText(longDoc.page(0), after)->rect.top() - findText(shortDoc.page(0), after)->rect.top(),
                growth, 1e-6);
}

// With no rows and no OTHERS text, the report still fits on one page, with the list header and the
// outcome section both present.
TEST_P(FlowTest, EmptyListPrintsItsHeaderAndNothingElse)
{
    const ReportDocument doc = report().run(wardData(0, QString()));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NE(findText(doc.page(0), QStringLiteral("DESCRIPTION")), nullptr);
    EXPECT_NE(findText(doc.page(0), QStringLiteral("Outcome Section")), nullptr);
}

// The name generator labels the runs BareRepeat (false) and NamedPage (true).
INSTANTIATE_TEST_SUITE_P(Continuation, FlowTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NamedPage" : "BareRepeat"; });
