/*
 * Checks template parsing, font substitution and value formatting. One parameterized suite feeds
 * faulty template JSON and expects a ReportError whose message contains a given fragment. The
 * plain tests check how band items inherit their dataset, which font family a form font resolves
 * to on this machine, and how numbers, dates, nulls and strings are turned into text.
 */
#include "FontMap.h"
#include "ReportError.h"
#include "TemplateLoader.h"
#include "ValueFormat.h"

#include <QDate>
#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace qor::report;

namespace {

// One faulty template paired with a fragment its error message must contain.
struct BadTemplate {
    const char* json;
    const char* message;
};

class BadTemplateTest : public ::testing::TestWithParam<BadTemplate> {};

} // namespace

// If parseTemplate returns without throwing, the case fails as "accepted". Otherwise only a
// substring of the message is checked, so the rest of the wording may change freely.
TEST_P(BadTemplateTest, IsRefusedWithAMessageNamingTheFault)
{
    try {
        // The last argument names the source. The truncated-JSON case expects "t.json" to appear
        // in the message, which shows the name is carried into parse errors.
        parseTemplate(QByteArray(GetParam().json), QString(), QStringLiteral("t.json"));
        FAIL() << "accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String(GetParam().message))) << qPrintable(e.message());
    }
}

// The cases cover, in order: a misspelt key, an unknown kind, a missing width, a source without a
// dot, a continuation to a page that does not exist, duplicate page names, truncated JSON,
// out-of-range numbers, and a flow whose bottom lies above its top.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadTemplateTest,
    ::testing::Values(
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "items": [
            {"x": 1, "y": 1, "w": 5, "h": 5, "sorce": "a.B"}]}]})", "unknown entry \"sorce\""},
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "items": [
            {"kind": "box", "x": 1, "y": 1, "w": 5, "h": 5, "text": "x"}]}]})", "unknown kind \"box\""},
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "items": [
            {"x": 1, "y": 1, "h": 5, "text": "x"}]}]})", "positive width"},
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "items": [
            {"x": 1, "y": 1, "w": 5, "h": 5, "source": "NODATASET"}]}]})", "dataset.FIELD"},
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "continuation": "more"}]})",
                    "no page \"more\""},
        BadTemplate{R"({"pages": [{"name": "a", "width": 10, "height": 10},
                                  {"name": "a", "width": 10, "height": 10}]})", "share this name"},
        BadTemplate{R"({"pages": [)", "t.json"},
        // Sizes no paper has would keep the layout cutting pages for ever.
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "flow": {"bands": [
            {"height": 1e300}]}}]})", "\"height\" is out of range"},
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "items": [
            {"kind": "digit", "x": 1, "y": 1, "w": 5, "h": 5, "text": "1", "boxes": 3e9}]}]})",
                    "\"boxes\" is out of range"},
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "margins": [1, -1e20, 1, 1]}]})",
                    "\"margins\" is out of range"},
        BadTemplate{R"({"pages": [{"width": 10, "height": 10, "flow": {"top": 5, "bottom": 5.5}}]})",
                    "the flow area is empty"}));

// The first item's source has no dot, so it takes the band's dataset. The second names its own
// dataset before the dot, which overrides the band's.
TEST(TemplateTest, BandFieldsWithoutDatasetReadTheBandsRows)
{
    const TemplateDef t = parseTemplate(R"({"pages": [{"width": 100, "height": 100, "flow": {"bands": [
        {"dataset": "db_Drugs", "height": 5, "items": [
          {"x": 0, "y": 0, "w": 50, "h": 5, "source": "GENERIC"},
          {"x": 50, "y": 0, "w": 50, "h": 5, "source": "db_HCI.HOSPITAL"}]}]}}]})",
                                        QString());
    const auto& items = t.pages[0].flow.bands[0].items;
    EXPECT_EQ(items[0].dataset, QLatin1String("db_Drugs"));
    EXPECT_EQ(items[1].dataset, QLatin1String("db_HCI"));
    // Items inside a band are not form items.
    EXPECT_FALSE(items[0].form);
    // With no bottom given, the flow area reaches down to the page height, here 100.
    EXPECT_EQ(t.pages[0].flow.bottom, 100.0);
}

TEST(FontMapTest, FormFontsFallBackToMetricCompatibleOnes)
{
    struct Case {
        const char* family;
        const char* standIn;
    };
    const Case cases[] = {{"Arial", "Liberation Sans"},
                          {"Arial Narrow", "Liberation Sans Narrow"},
                          {"Tahoma", "Liberation Sans"},
                          {"DejaVu Sans", "DejaVu Sans"}};
    for (const Case& c : cases) {
        const QString family = QLatin1String(c.family);
        const QString expected = QFontDatabase::hasFamily(family) ? family : QLatin1String(c.standIn);
        EXPECT_EQ(resolveFontFamily(family), expected) << c.family;
    }
}

// The cases show that "#,###,##0.00" groups thousands and keeps two decimals, that "0.0" does not
// group, that an empty format prints a date month first (7 March 2024 becomes 03/07/2024), that a
// null value prints as nothing even when a format is given, and that a string passes through
// unchanged.
TEST(ValueFormatTest, NumbersAndDatesPrintAsTheFormsWriteThem)
{
    struct Case {
        QVariant value;
        const char* format;
        const char* text;
    };
    const Case cases[] = {{1234.5, "#,###,##0.00", "1,234.50"},
                          {0.0, "#,##0.00", "0.00"},
                          {1234.5, "0.0", "1234.5"},
                          {QDate(2024, 3, 7), "", "03/07/2024"},
                          {QVariant(), "#,##0.00", ""},
                          {QStringLiteral("as is"), "", "as is"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QLatin1String(c.format)), QLatin1String(c.text)) << c.text;
}
