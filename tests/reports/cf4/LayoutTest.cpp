// Which of the two front-page layouts a print uses.
#include "Cf4Layout.h"
#include "FormFiles.h"
#include "Report.h"

#include <gtest/gtest.h>

namespace qor::forms {
namespace {

// A run of n 'D' characters, used to sit just on either side of the 108-character limit.
QString letters(int n)
{
    return QString(n, QLatin1Char('D'));
}

TEST(Cf4Layout, DiagnosesLongerThan108CharactersNeedTheTallBoxes)
{
    struct Case {
        QString admitting, principal;
        Cf4Layout expected;
    };
    // Exactly 108 characters stays Ordinary and 109 in either field is LongDiagnosis; the padded
    // cases show that leading and trailing blanks are not counted, so 3 spaces plus 108 plus 2
    // spaces is still Ordinary.
    const Case cases[] = {
        {letters(108), letters(108), Cf4Layout::Ordinary},
        {letters(109), letters(20), Cf4Layout::LongDiagnosis},
        {letters(20), letters(109), Cf4Layout::LongDiagnosis},
        {QStringLiteral("   ") + letters(108) + QStringLiteral("  "), letters(108) + QStringLiteral("\t "),
         Cf4Layout::Ordinary},
        {QStringLiteral(" ") + letters(109) + QStringLiteral(" "), QString(), Cf4Layout::LongDiagnosis},
        {QString(), QString(), Cf4Layout::Ordinary},
    };
    // The sizes streamed on failure are untrimmed, so a padded case reports 113 rather than 108.
    for (const Case& c : cases)
        EXPECT_EQ(cf4Layout(c.admitting, c.principal), c.expected)
            << c.admitting.size() << " / " << c.principal.size();
}

TEST(Cf4Layout, EachLayoutShowsItsTwoPagesAndNeverTheContinuationSheet)
{
    report::Report frp_CF4 = report::Report::fromFile(templateFile(QStringLiteral("frp_CF4")));
    // Re-reads the visible page names in definition order each time it is called, so it reflects
    // the latest layout switch.
    const auto shown = [&] {
        QStringList pages;
        for (const report::PageDef& p : frp_CF4.definition().pages)
            if (frp_CF4.isPageVisible(p.name))
                pages << p.name;
        return pages;
    };
    // LongDiagnosis is set first, so the second check also proves that switching back to Ordinary
    // hides page3 and page4 again.
    showCf4Layout(frp_CF4, Cf4Layout::LongDiagnosis);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("page3"), QStringLiteral("page4")}));
    showCf4Layout(frp_CF4, Cf4Layout::Ordinary);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("page1"), QStringLiteral("page2")}));
}

} // namespace
} // namespace qor::forms
