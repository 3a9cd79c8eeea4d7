// What the pharmacy sold to and took back from an admission, summed per item.
#include "DataModuleFixture.h"

#include <algorithm>
#include <tuple>

using namespace qor;
using namespace qor::test;
namespace c = qor::conditions;

namespace {

struct Row {
    qlonglong invId;
    double qty;
    double cost;
};

bool operator==(const Row& a, const Row& b)
{
    return a.invId == b.invId && a.qty == b.qty && a.cost == b.cost;
}

[[maybe_unused]] void PrintTo(const Row& r, std::ostream* os)
{
    *os << "{" << r.invId << ", qty " << r.qty << ", cost " << r.cost << "}";
}

} // namespace

class PharmacyOnEngine : public DataModuleOnEngine {
protected:
    void SetUp() override
    {
        DataModuleOnEngine::SetUp();
        insert("LIB_GENERIC", {{"GENERICCODE", "G1"}, {"GENERICDESCRIPTION", "PARACETAMOL"}});
        insert("LIB_GENERIC", {{"GENERICCODE", "G2"}, {"GENERICDESCRIPTION", "AMOXICILLIN"}});
        insert("LIB_FORM", {{"FORMCODE", "F1"}, {"FORMDESCRIPTION", "TABLET"}});
        insert("LIB_MEDICINE", {{"DRUGCODE", "PARA500"}, {"DRUGDESCRIPTION", "BIOGESIC"}, {"GENCODE", "G1"},
                                {"FORMCODE", "F1"}, {"ISMANUAL", "N"}});
        insert("LIB_MEDICINE", {{"DRUGCODE", "AMOX500"}, {"GENCODE", "G2"}});
        insert("INV_GENERIC", {{"ID", 1}, {"NAME", "PARACETAMOL"}});
        insert("INV_GENERIC", {{"ID", 2}, {"NAME", "COTTON BALLS"}});
        insert("INV_GENERIC", {{"ID", 3}, {"NAME", "AMOXICILLIN"}});
        insert("INV_ITEMUNIT", {{"ID", 1}, {"NAME", "TAB"}});
        insert("INV_ITEMUNIT", {{"ID", 2}, {"NAME", "PACK"}});
        const qlonglong oral = insert("INV_ROUTE", {{"NAME", "ORAL"}, {"CANCELLED", "N"}});
        item(paracetamol, "PARA500", 1, 1, oral, "BIOGESIC 500MG");
        item(cotton, QVariant(), 2, 2, QVariant(), "COTTON BALLS 100S");
        item(amoxicillin, "AMOX500", 3, 1, oral, "AMOXIL 500MG");

        admission = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"CANCELLED", "N"}});
        allCancelled = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}});

        const qlonglong sale = header("HIS_SALES", admission, "N", 1);
        saleLine(sale, paracetamol, 10, 5.0);
        saleLine(sale, paracetamol, 5, 6.0);  // a second price: a second row
        saleLine(sale, paracetamol, 0, 7.0);  // quantity 0: left out
        saleLine(sale, cotton, 3, 2.0);
        const qlonglong cancelledSale = header("HIS_SALES", admission, "Y", 2);
        saleLine(cancelledSale, amoxicillin, 4, 9.0);
        const qlonglong otherSale = header("HIS_SALES", allCancelled, "Y", 1);
        saleLine(otherSale, paracetamol, 2, 5.0);
        saleLine(otherSale, cotton, 2, 2.0);

        const qlonglong ret = header("HIS_SALESRETURN", admission, "N", 0);
        returnLine(ret, paracetamol, 2, 5.0);
        returnLine(ret, amoxicillin, 0, 9.0); // counted whatever its quantity
        returnLine(ret, cotton, 1, 2.0);
        const qlonglong cancelledReturn = header("HIS_SALESRETURN", admission, "Y", 0);
        returnLine(cancelledReturn, paracetamol, 7, 5.0);
    }

    void item(qlonglong id, const QVariant& code, int generic, int unit, const QVariant& route, const char* name)
    {
        insert("INV_DESCRIPTION", {{"ID", id}, {"MEDICINECODE", code}, {"GENERICID", generic}, {"INVUNITID", unit},
                                   {"ROUTEID", route}, {"DESCRIPTION", name}, {"PRICE1", 1.0}, {"CANCELLED", "N"}});
        // Stock rows are numbered apart from the items so a wrong join shows.
        insert("INV_INVENTORY", {{"ID", id + 100}, {"INVDESCRIPTIONID", id}});
    }

    qlonglong header(const char* table, qlonglong admissionId, const char* cancelled, int transType)
    {
        QVariantMap v{{"REFID", admissionId}, {"CANCELLED", cancelled}};
        if (QLatin1String(table) == QLatin1String("HIS_SALES")) {
            v.insert("SALESDATE", at(2024, 3, 2, 10, 0));
            v.insert("TRANSTYPEID", transType);
        } else {
            v.insert("RETURNDATE", at(2024, 3, 3, 10, 0));
        }
        return insert(table, v);
    }

    void saleLine(qlonglong header, qlonglong itemId, double qty, double price)
    {
        insert("HIS_SALESDETAIL", {{"HEADERID", header}, {"ITEMINVID", itemId + 100}, {"DESCRIPTION", "LINE"},
                                   {"QTY", qty}, {"PRICE", price}, {"AMOUNT", qty * price}, {"FREQ", "TID"},
                                   {"SOAID", 4}});
    }

    void returnLine(qlonglong header, qlonglong itemId, double qty, double price)
    {
        insert("HIS_SALESRETURNDETAIL", {{"HEADERID", header}, {"ITEMINVID", itemId + 100}, {"QTY", qty},
                                         {"PRICE", price}, {"AMOUNT", qty * price}, {"SOAID", 4}});
    }

    static std::vector<Row> rows(Query& q, bool withCost)
    {
        std::vector<Row> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.push_back({q.valueAt(r, "INVID").toLongLong(), q.valueAt(r, "QTY").toDouble(),
                           withCost ? q.valueAt(r, "COST").toDouble() : 0.0});
        std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
            return std::tie(a.invId, a.cost) < std::tie(b.invId, b.cost);
        });
        return out;
    }

    const qlonglong paracetamol = 11, cotton = 12, amoxicillin = 13;
    qlonglong admission = 0, allCancelled = 0;
};

TEST_P(PharmacyOnEngine, CodedSalesSummedPerItemAndPrice)
{
    retarget(dm->brw_Items, c::codedItemsSold(admission));
    EXPECT_EQ(rows(dm->brw_Items, true), (std::vector<Row>{{paracetamol, 10, 5.0}, {paracetamol, 5, 6.0}}));
    dm->brw_Items.first();
    EXPECT_EQ(dm->brw_Items.text("GENERICDESCRIPTION"), "PARACETAMOL");
    EXPECT_EQ(dm->brw_Items.text("DRUGCODE"), "PARA500");
    EXPECT_EQ(dm->brw_Items.text("FORMDESCRIPTION"), "TABLET");
    EXPECT_EQ(dm->brw_Items.text("ROUTE"), "ORAL");
    EXPECT_EQ(dm->brw_Items.text("ITEMUNIT"), "TAB");
    EXPECT_EQ(dm->brw_Items.text("FREQ"), "TID");
    double total = 0;
    for (int r = 0; r < dm->brw_Items.recordCount(); ++r)
        total += dm->brw_Items.valueAt(r, "TOTAL").toDouble();
    EXPECT_DOUBLE_EQ(total, 80.0);
}

TEST_P(PharmacyOnEngine, UncodedSalesOnlyInTheNoGenericList)
{
    retarget(dm->brw_NoGeneric, c::uncodedItemsSold(admission));
    EXPECT_EQ(rows(dm->brw_NoGeneric, true), (std::vector<Row>{{cotton, 3, 2.0}}));
    EXPECT_EQ(dm->brw_NoGeneric.text("NAME"), "COTTON BALLS");
    EXPECT_EQ(dm->brw_NoGeneric.text("FORMDESCRIPTION"), "PACK");
    EXPECT_EQ(dm->brw_NoGeneric.text("ROUTE"), "");
}

TEST_P(PharmacyOnEngine, ReturnsCountedWhateverTheirQuantity)
{
    retarget(dm->brw_ReturnItems, c::codedItemsReturned(admission));
    EXPECT_EQ(rows(dm->brw_ReturnItems, false), (std::vector<Row>{{paracetamol, 2, 0}, {amoxicillin, 0, 0}}));
    retarget(dm->brw_RetNoGeneric, c::uncodedItemsReturned(admission));
    EXPECT_EQ(rows(dm->brw_RetNoGeneric, false), (std::vector<Row>{{cotton, 1, 0}}));
    EXPECT_EQ(dm->brw_RetNoGeneric.text("GENERICDESCRIPTION"), "COTTON BALLS");
}

TEST_P(PharmacyOnEngine, AdmissionWhoseSalesAreAllCancelledHasNoAggregates)
{
    retarget(dm->brw_Items, c::codedItemsSold(allCancelled));
    EXPECT_TRUE(dm->brw_Items.isEmpty());
    retarget(dm->brw_NoGeneric, c::uncodedItemsSold(allCancelled));
    EXPECT_TRUE(dm->brw_NoGeneric.isEmpty());
}

TEST_P(PharmacyOnEngine, ChargesOfAnUncodedItemListItsLines)
{
    retarget(dm->brw_Charges, c::itemSales(admission, cotton));
    ASSERT_EQ(dm->brw_Charges.recordCount(), 1);
    EXPECT_EQ(dm->brw_Charges.value("ITEMID").toLongLong(), cotton);
    EXPECT_DOUBLE_EQ(dm->brw_Charges.value("AMOUNT").toDouble(), 6.0);
    EXPECT_EQ(dm->brw_Charges.value("SALESDATE").toDateTime(), at(2024, 3, 2, 10, 0));

    retarget(dm->brw_Charges, c::itemSales(admission, paracetamol));
    EXPECT_EQ(dm->brw_Charges.recordCount(), 3); // every line of the sale, quantity 0 included

    retarget(dm->brw_Return, c::itemReturns(admission, cotton));
    ASSERT_EQ(dm->brw_Return.recordCount(), 1);
    EXPECT_EQ(dm->brw_Return.text("DESCRIPTION"), "COTTON BALLS 100S");
    EXPECT_DOUBLE_EQ(dm->brw_Return.value("QTY").toDouble(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PharmacyOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
