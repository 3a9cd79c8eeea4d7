/*
 * Checks the two mark items, tick and digit, using small templates written inline as JSON. The
 * tick test renders the page to an image at 300 dpi and counts inked pixels inside and outside the
 * mark's box, for a range of field values. The digit test exports a PDF, reads each word's
 * position back, and checks that every character lands in the centre of its own box. Box widths
 * and positions follow from the item's width, box count, gap and fill side.
 */
#include "MemoryReportData.h"
#include "PageOutput.h"
#include "ReadBack.h"
#include "Report.h"
#include "TemplateLoader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor::report;
using namespace qor::report::test;

namespace {

Report inlineReport(const char* json)
{
    return Report(parseTemplate(QByteArray(json), QString()));
}

// One field value paired with whether it must draw a check.
struct TickCase {
    const char* value;
    bool ticked;
};

class TickTest : public ::testing::TestWithParam<TickCase> {};

} // namespace

// Only the exact value "P" draws a check. Lower case, a doubled P, other letters and an empty
// value all leave the box blank.
TEST_P(TickTest, OnlyThePMarkDrawsACheck)
{
    const Report report = inlineReport(R"({"pages": [{"width": 30, "height": 30, "items": [
        {"kind": "tick", "x": 10, "y": 10, "w": 6, "h": 6, "source": "db_RFA.FLAG",
         "font": {"family": "Wingdings 2", "size": 10}}]}]})");
    MemoryReportData data;
    data.addRow(QStringLiteral("db_RFA"), {{QStringLiteral("FLAG"), QLatin1String(GetParam().value)}});
    const double dpi = 300;
    const QImage page = renderPageImage(report.run(data), 0, dpi);
    // The 6 mm box is about 71 pixels square at 300 dpi, so more than 100 inked pixels means a
    // glyph was drawn. A blank box must have none.
    const int ink = inkIn(page, QRectF(10, 10, 6, 6), dpi);
    if (GetParam().ticked)
        EXPECT_GT(ink, 100);
    else
        EXPECT_EQ(ink, 0);
    // The strip runs the full width and stops 0.5 mm above the tick box, which starts at 10 mm.
    EXPECT_EQ(inkIn(page, QRectF(0, 0, 30, 9.5), dpi), 0); // nothing outside its box
}

INSTANTIATE_TEST_SUITE_P(Values, TickTest,
                         ::testing::Values(TickCase{"P", true}, TickCase{"N", false},
                                           TickCase{"", false}, TickCase{"Y", false},
                                           TickCase{"p", false}, TickCase{"PP", false}));

// YEAR splits 40 mm into four 10 mm boxes. M1 and M2 are single 10 mm boxes side by side. DAY fits
// four 10 mm boxes plus three 2 mm gaps into 46 mm, so its boxes start at 10, 22, 34 and 46. Right
// fill puts "79" in the last two boxes.
TEST(DigitBoxesTest, EachCharacterSitsInItsOwnBox)
{
    const Report report = inlineReport(R"({"font": {"family": "Arial", "size": 10}, "pages": [
        {"width": 100, "height": 80, "items": [
        {"kind": "digit", "x": 10, "y": 10, "w": 40, "h": 8, "boxes": 4, "source": "d.YEAR", "frame": true},
        {"kind": "digit", "x": 10, "y": 30, "w": 10, "h": 8, "source": "d.M1"},
        {"kind": "digit", "x": 20, "y": 30, "w": 10, "h": 8, "source": "d.M2"},
        {"kind": "digit", "x": 10, "y": 50, "w": 46, "h": 8, "boxes": 4, "gap": 2, "fill": "right",
         "source": "d.DAY"}]}]})");
    MemoryReportData data;
    data.addRow(QStringLiteral("d"), {{QStringLiteral("YEAR"), QStringLiteral("2468")},
                                      {QStringLiteral("M1"), QStringLiteral("1")},
                                      {QStringLiteral("M2"), QStringLiteral("3")},
                                      {QStringLiteral("DAY"), QStringLiteral("79")}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("digits.pdf"));
    exportPdf(report.run(data), pdf);
    const QVector<PdfWord> words = pdfWords(pdf);

    struct Expect {
        const char* digit;
        QRectF box;
    };
    // The right-filled day: boxes of 10 mm with 2 mm gaps, the last two of four.
    const Expect expected[] = {{"2", {10, 10, 10, 8}}, {"4", {20, 10, 10, 8}},
                               {"6", {30, 10, 10, 8}}, {"8", {40, 10, 10, 8}},
                               {"1", {10, 30, 10, 8}}, {"3", {20, 30, 10, 8}},
                               {"7", {34, 50, 10, 8}}, {"9", {46, 50, 10, 8}}};
    // No digit appears twice on the page, so each one must be found exactly once. Its centre must
    // lie within 1 mm of its box's centre across and within 2 mm down.
    for (const Expect& e : expected) {
        const auto found = wordsNamed(words, QLatin1String(e.digit));
        ASSERT_EQ(found.size(), 1) << e.digit;
        const QPointF c = found[0].boxMm.center();
        EXPECT_NEAR(c.x(), e.box.center().x(), 1.0) << e.digit;
        EXPECT_NEAR(c.y(), e.box.center().y(), 2.0) << e.digit;
    }
}
