/*
 * Checks that DatasetReportData hands MemTable datasets to a Report under the name given to add,
 * not the table's own name. The first test feeds one template with both a page field and a
 * repeating band over the same dataset, so one run shows both views of it. The page field reads
 * the table's current row, while the band walks every row. Both must see an edit that was never
 * posted. The second test queries the data object directly for failing and case-insensitive
 * lookups.
 */
#include "DatasetReportData.h"
#include "MemTable.h"
#include "Report.h"
#include "ReportError.h"
#include "TemplateLoader.h"

#include <gtest/gtest.h>

using namespace qor::report;

namespace {

// The page field at the top is placed before the band rows, so it comes first in the output. The
// band then adds one GENERIC and one TOTAL text per row. TOTAL uses the "#,##0.00" format, so
// 1234.5 prints as "1,234.50" and 80 as "80.00".
const char* kTemplate = R"({"pages": [{"width": 100, "height": 100,
    "items": [{"x": 0, "y": 0, "w": 90, "h": 5, "source": "db_Drugs.GENERIC"}],
    "flow": {"top": 10, "bands": [{"dataset": "db_Drugs", "height": 5, "items": [
        {"x": 0, "y": 0, "w": 50, "h": 5, "source": "GENERIC"},
        {"x": 50, "y": 0, "w": 40, "h": 5, "source": "TOTAL", "format": "#,##0.00", "align": "right"}]}]}}]})";

// Collects the text of every item placed on the first page, in the order the report placed them;
// the expected lists below rely on that order.
QStringList textsOf(const ReportDocument& doc)
{
    QStringList out;
    for (const Placed& p : doc.page(0).items)
        out << p.text;
    return out;
}

} // namespace

TEST(DatasetReportDataTest, BandsReadEveryRowAndFieldsTheCurrentOneWithUnpostedEdits)
{
    // The table calls itself tb_Meds, but the template only knows db_Drugs, the name passed to add
    // below.
    qor::MemTable drugs(QStringLiteral("tb_Meds"),
                        {qor::fStr(QStringLiteral("GENERIC"), 60), qor::fDec(QStringLiteral("TOTAL"))}, true);
    drugs.appendRow({{QStringLiteral("GENERIC"), QStringLiteral("Paracetamol")}, {QStringLiteral("TOTAL"), 1234.5}});
    drugs.appendRow({{QStringLiteral("GENERIC"), QStringLiteral("Cefuroxime")}, {QStringLiteral("TOTAL"), 80.0}});
    // As the expected texts show, this makes the second appended row (Cefuroxime) current, and the
    // edit below changes that row.
    drugs.setRecNo(1);
    // The row is left in edit with no post, so the report must read the pending value rather than
    // the stored one.
    drugs.edit();
    drugs.setValue(QStringLiteral("GENERIC"), QStringLiteral("Cefuroxime Edited"));

    DatasetReportData data;
    data.add(QStringLiteral("db_Drugs"), drugs);
    const Report report(parseTemplate(kTemplate, QString()));
    // First the page field shows the current row's edited name. Then come the band rows in table
    // order: Paracetamol with 1,234.50, then the edited Cefuroxime with 80.00.
    EXPECT_EQ(textsOf(report.run(data)),
              (QStringList{QStringLiteral("Cefuroxime Edited"), QStringLiteral("Paracetamol"),
                           QStringLiteral("1,234.50"), QStringLiteral("Cefuroxime Edited"),
                           QStringLiteral("80.00")}));
}

TEST(DatasetReportDataTest, UnknownDatasetOrFieldIsAnError)
{
    qor::MemTable drugs(QStringLiteral("tb_Meds"), {qor::fStr(QStringLiteral("GENERIC"), 60)}, true);
    drugs.appendRow({{QStringLiteral("GENERIC"), QStringLiteral("Paracetamol")}});
    DatasetReportData data;
    data.add(QStringLiteral("db_Drugs"), drugs);
    // An unknown dataset name and an unknown field of a known dataset both throw ReportError
    // instead of returning an empty value.
    EXPECT_THROW(data.value(QStringLiteral("db_Other"), 0, QStringLiteral("GENERIC")), ReportError);
    EXPECT_THROW(data.value(QStringLiteral("db_Drugs"), 0, QStringLiteral("TOTAL")), ReportError);
    // Dataset and field names match whatever their case: db_drugs and generic still find
    // db_Drugs.GENERIC.
    EXPECT_EQ(data.value(QStringLiteral("db_drugs"), 0, QStringLiteral("generic")).toString(),
              QStringLiteral("Paracetamol"));
}
