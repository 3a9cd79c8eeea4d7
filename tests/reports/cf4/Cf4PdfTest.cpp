// The CF4 of a stored admission as a PDF, read back: each value in its box on its page.
#include "Cf4Fixture.h"

#include "FontMap.h"
#include "PageOutput.h"
#include "ReadBack.h"
#include "WrappedText.h"

namespace qor::test {
namespace {

using report::test::PdfWord;
using report::test::pdfPageTexts;
using report::test::pdfWords;

// Checks the exported CF4 from outside: words read back with pdftotext, ink measured in a rendered
// image, and the laid-out document pages.
class Cf4Pdf : public Cf4Fixture {
protected:
    // The frp_CF4 template as the report container holds it; fieldOn looks up boxes in it.
    const report::TemplateDef& form() { return report->frp(QStringLiteral("frp_CF4")).definition(); }

    // Words of a page whose middle lies inside a field's box.
    QStringList wordsInField(const QVector<PdfWord>& words, int page, const QString& pageName, const QString& source)
    {
        // An unknown source fails the test and yields an empty list, so the comparison that
        // follows also fails.
        const report::ItemDef* field = fieldOn(form(), pageName, source);
        EXPECT_NE(field, nullptr) << qPrintable(source);
        QStringList inside;
        if (!field)
            return inside;
        // Grows the box by 0.3 mm on each side. Only a word's centre must fall inside, so text
        // that touches the box edge still counts.
        const QRectF box = field->rect.adjusted(-0.3, -0.3, 0.3, 0.3);
        for (const PdfWord& w : words)
            if (w.page == page && box.contains(w.boxMm.center()))
                inside << w.text;
        return inside;
    }

    // Ink inside a check box, its own outline left out.
    int inkInBox(const QImage& page, const QString& pageName, const QString& source)
    {
        const report::ItemDef* field = fieldOn(form(), pageName, source);
        EXPECT_NE(field, nullptr) << qPrintable(source);
        // Shrinks the box by 0.6 mm on each side to leave out its printed outline. A missing field
        // gives -1, which fails both the "> 0" and the "== 0" checks.
        return field ? report::test::inkIn(page, field->rect.adjusted(0.6, 0.6, -0.6, -0.6), kDpi) : -1;
    }

    // At 100 dpi a millimetre is about 3.94 pixels.
    static constexpr double kDpi = 100;
};

TEST_P(Cf4Pdf, ValuesLandInTheirBoxesOnTheFrontPage)
{
    // FEVER, GENAWAKE and HEENTEN are set so that the tick checks below have boxes that should be
    // marked.
    const qint64 admission = addAdmission({}, {{QStringLiteral("FEVER"), QStringLiteral("Y")},
                                               {QStringLiteral("GENAWAKE"), QStringLiteral("Y")},
                                               {QStringLiteral("HEENTEN"), QStringLiteral("Y")}});
    const QString pdf = exportCf4(admission);
    const QVector<PdfWord> words = pdfWords(pdf);

    struct Case {
        const char* source;
        QStringList expected;
    };
    // Expected words are listed in reading order. The date boxes take single digits from the
    // defaults: admitted 1 March 2024 at 08:30 gives ADMM2 "3", ADMD2 "1", ADMY4 "4", ADMH2 "8"
    // and ADMMIN1 "3". Discharged on 5 March at 14:45, which is 02:45 PM, gives DISD2 "5", DISH2
    // "2" and DISMIN1 "4". VITALBP joins the default SYSTOLIC and DIALOTIC values as "130/85".
    const Case cases[] = {
        {"db_HCI.HOSPITAL", {"SAN", "ISIDRO", "DEMO", "GENERAL", "HOSPITAL"}},
        {"db_HCI.PHICACCREDITATIONNO", {"H12345678"}},
        {"db_HCI.ZIPCODE", {"4000"}},
        {"db_Patient.LASTNAME", {"VILLAFUERTE"}},
        {"db_Patient.FIRSTNAME", {"LEONORA"}},
        {"db_Patient.MIDDLENAME", {"SAMSON"}},
        {"db_Patient.PHICPATIDNO", {"19-876543210-5"}},
        {"db_Patient.AGEYY", {"47"}},
        {"db_Patient.CHIEFCOMPLAINT", {"FLANK", "PAIN", "AND", "FEVER"}},
        {"db_Patient.ADMITINGDIAGNOSIS", {"ACUTE", "PYELONEPHRITIS"}},
        {"db_Patient.PRINCIPALDIAGNOSIS", {"ACUTE", "PYELONEPHRITIS,", "LEFT"}},
        {"db_Patient.ICDCODE1", {"N39.0"}},
        {"db_Patient.ADMM2", {"3"}},
        {"db_Patient.ADMD2", {"1"}},
        {"db_Patient.ADMY4", {"4"}},
        {"db_Patient.ADMH2", {"8"}},
        {"db_Patient.ADMMIN1", {"3"}},
        {"db_Patient.DISD2", {"5"}},
        {"db_Patient.DISH2", {"2"}},
        {"db_Patient.DISMIN1", {"4"}},
        {"db_RFA.VITALBP", {"130/85"}},
        {"db_RFA.VITALHR", {"98"}},
        {"db_RFA.VITALTEMP", {"38.9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordsInField(words, 0, QStringLiteral("page1"), QLatin1String(c.source)), c.expected) << c.source;

    // Builds the document again and renders its first page at kDpi for the ink checks.
    const QImage front = report::renderPageImage(cf4(admission), 0, kDpi);
    // The defaults are FEMALE, an 08:30 admission and a 14:45 discharge, which should tick SEXF,
    // ADMAM and DISPM and leave SEXM, ADMPM and DISAM empty.
    for (const char* ticked : {"db_Patient.SEXF", "db_Patient.ADMAM", "db_Patient.DISPM", "db_RFA.FEVER",
                               "db_RFA.GENAWAKE", "db_RFA.HEENTEN", "db_RFA1.OBGYN_NAY", "db_IPD.TRANSNO"})
        EXPECT_GT(inkInBox(front, QStringLiteral("page1"), QLatin1String(ticked)), 0) << ticked;
    for (const char* empty : {"db_Patient.SEXM", "db_Patient.ADMPM", "db_Patient.DISAM", "db_RFA.COUGH",
                              "db_RFA.GENALTEREDSENSORIUM", "db_RFA.HEENTPALE", "db_IPD.TRANSYES"})
        EXPECT_EQ(inkInBox(front, QStringLiteral("page1"), QLatin1String(empty)), 0) << empty;
}

TEST_P(Cf4Pdf, TheDrawnPageCarriesTheCourseTheMedicinesAndTheCertification)
{
    const qint64 admission = addAdmission({}, {{QStringLiteral("CHESTRALES"), QStringLiteral("Y")},
                                               {QStringLiteral("CHESOTHERS"), QStringLiteral("BIBASAL CRACKLES")}});
    addOrder(admission, at(2024, 3, 1, 9), QStringLiteral("ADMIT TO MEDICAL WARD"));
    addOrder(admission, at(2024, 3, 5, 13), QStringLiteral("MAY GO HOME"));
    addMedicine(admission, QStringLiteral("CEFUROXIME"), 3, 411.5, QStringLiteral("500 MG"));
    // Two orders and one medicine are added so that the course and medicine sections have content
    // on the second page.
    const QStringList pages = pdfPageTexts(exportCf4(admission));

    ASSERT_EQ(pages.size(), 2);
    for (const char* text : {"5. Physical Examination continued", "BIBASAL CRACKLES", "03/01/2024",
                             "ADMIT TO MEDICAL WARD", "MAY GO HOME", "CEFUROXIME", "3 TABLET(S), 500 MG, TID, ORAL",
                             "1,234.50", "DR. HERMINIO QUISUMBING", "VII. CERTIFICATION"}) {
        EXPECT_TRUE(pages[1].contains(QLatin1String(text))) << text;
        EXPECT_FALSE(pages[0].contains(QLatin1String(text))) << text;
    }
    EXPECT_FALSE(pages.join(QString()).contains(QLatin1String("411.50"))) << "the unit cost does not print";
}

TEST_P(Cf4Pdf, ALongOthersTextGrowsItsLineAndPushesTheNextSystemDown)
{
    const QString longOthers = QStringLiteral("COARSE CRACKLES OVER BOTH LOWER LUNG FIELDS ").repeated(6).trimmed();
    // Each call adds a new admission with the given CHESOTHERS value and returns page 1, the
    // second page of its CF4.
    const auto drawn = [&](const QString& others) {
        return cf4(addAdmission({}, {{QStringLiteral("CHESOTHERS"), others}})).page(1);
    };
    // Returns the first placed item that matches, or nullptr.
    const auto find = [](const report::PlacedPage& page, auto matches) -> const report::Placed* {
        for (const report::Placed& p : page.items)
            if (matches(p))
                return &p;
        return nullptr;
    };
    const report::PlacedPage shortPage = drawn(QStringLiteral("NONE")), longPage = drawn(longOthers);
    const auto othersText = [](const report::Placed& p) { return p.item->field == QLatin1String("CHESOTHERS"); };
    const auto cvsHeading = [](const report::Placed& p) { return p.text == QLatin1String("CVS:"); };
    const report::Placed* shortText = find(shortPage, othersText);
    const report::Placed* longText = find(longPage, othersText);
    ASSERT_TRUE(shortText && longText);
    ASSERT_GT(longText->lineCount, 1);
    // The extra height the long text takes. The CVS heading below it must move down by exactly
    // this amount.
    const double growth = longText->rect.height() - shortText->rect.height();
    EXPECT_NEAR(find(longPage, cvsHeading)->rect.top() - find(shortPage, cvsHeading)->rect.top(), growth, 1e-6);

    // The written line under the text stays level and follows the text down.
    const report::Placed* line = find(longPage, [&](const report::Placed& p) {
        // Picks a zero-height template line that grows with its band and is drawn between the top
        // of the long text and 1 mm below its bottom.
        return p.item->kind == report::ItemKind::Line && p.item->growWithBand && p.item->rect.height() == 0
            && p.rect.top() > longText->rect.top() && p.rect.top() < longText->rect.bottom() + 1;
    });
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->rect.height(), 0);
    // The line must end up about 0.4 mm above the text's bottom edge, give or take 0.5 mm.
    EXPECT_NEAR(line->rect.top(), longText->rect.bottom() - 0.4, 0.5);
}

TEST_P(Cf4Pdf, LongDiagnosesPrintOnPagesThreeAndFour)
{
    const QString diagnosis =
        QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA, HIGH RISK; HYPERTENSIVE CARDIOVASCULAR DISEASE; "
                       "TYPE 2 DIABETES MELLITUS WITH NEPHROPATHY");
    // Guards the test's own precondition: the diagnosis must be longer than 108 characters for the
    // tall layout to apply.
    ASSERT_GT(diagnosis.size(), 108);
    const QVariantMap others{{QStringLiteral("HEENOTH"), QStringLiteral("NASAL FLARING")}};
    const qint64 tall = addAdmission({{QStringLiteral("PRINCIPALDIAGNOSIS"), diagnosis}}, others);
    const qint64 ordinary = addAdmission({}, others);

    const report::ReportDocument doc = cf4(tall);
    // The tall admission's document has two pages, built from the templates page3 and page4. NASAL
    // FLARING moves to its second page, while the ordinary admission keeps it on the first.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.templatePageName(0), QStringLiteral("page3"));
    EXPECT_EQ(doc.templatePageName(1), QStringLiteral("page4"));
    const QStringList tallPages = pdfPageTexts(exportCf4(tall, QStringLiteral("tall.pdf")));
    ASSERT_EQ(tallPages.size(), 2);
    EXPECT_TRUE(tallPages[0].contains(QLatin1String("NEPHROPATHY")));
    EXPECT_TRUE(tallPages[1].contains(QLatin1String("NASAL FLARING")));
    EXPECT_FALSE(tallPages[0].contains(QLatin1String("NASAL FLARING")));

    const QStringList ordinaryPages = pdfPageTexts(exportCf4(ordinary, QStringLiteral("ordinary.pdf")));
    ASSERT_EQ(ordinaryPages.size(), 2);
    EXPECT_TRUE(ordinaryPages[0].contains(QLatin1String("NASAL FLARING")));
    EXPECT_FALSE(ordinaryPages[1].contains(QLatin1String("NASAL FLARING")));
}

TEST_P(Cf4Pdf, ALongHistoryGetsSmallerTypeAndStaysInItsBox)
{
    QStringList words;
    // Builds 400 words, H000 to H399, of 4 characters each. With the spaces between them that
    // makes 1,999 characters.
    for (int i = 0; i < 400; ++i)
        words << QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0'));
    const QString history = words.join(QLatin1Char(' ')); // the column holds 2,000 characters
    const qint64 admission = addAdmission({}, {{QStringLiteral("HISTORYOFPRESENTILLNESS"), history}});

    const report::ReportDocument doc = cf4(admission);
    const report::Placed* placed = nullptr;
    for (const report::Placed& p : doc.page(0).items)
        if (p.item->field == QLatin1String("HISTORYOFPRESENTILLNESS"))
            placed = &p;
    ASSERT_TRUE(placed && placed->lines);
    // Every wrapped line is placed. The lines plus padding fit the box height, within 1e-6.
    EXPECT_EQ(placed->lineCount, placed->lines->lineCount()) << "no line is left out";
    EXPECT_LE(placed->lines->height(0, placed->lineCount) + 2 * placed->item->padding,
              placed->item->rect.height() + 1e-6);
    const report::ItemDef& box = *placed->item;
    // Wraps the same text at the box's own font size. It must come out taller than the box, which
    // shows the placed text was shrunk to fit.
    const report::WrappedText atFullSize(history, report::layoutFont(box.font), box.rect.width() - 2 * box.padding, true);
    EXPECT_GT(atFullSize.height(0, atFullSize.lineCount()), box.rect.height()) << "it would not fit at 8 points";

    const QStringList pages = pdfPageTexts(exportCf4(admission));
    // Both the first and the last word reach the first page of the PDF.
    EXPECT_TRUE(pages[0].contains(QLatin1String("H000")));
    EXPECT_TRUE(pages[0].contains(QLatin1String("H399")));
}

// Runs the suite once for each available engine, naming each run with engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, Cf4Pdf, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
