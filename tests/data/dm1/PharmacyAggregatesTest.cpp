// What the pharmacy sold to and took back from an admission, summed per item.
#include "PharmacyFixture.h"

using namespace qor;
using namespace qor::test;
namespace c = qor::conditions;

// Paracetamol is sold at 5.0 and 6.0, so it gives two rows, and its quantity-0 line at 7.0 is
// dropped; total is 10 × 5 + 5 × 6 = 80. The cancelled amoxicillin sale adds nothing.
TEST_P(PharmacyOnEngine, CodedSalesSummedPerItemAndPrice)
{
    retarget(dm->brw_Items, c::codedItemsSold(admission));
    // rows() sorts by item and cost, so the engine's row order does not matter.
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

// Cotton has no medicine code, so it shows only in the list of uncoded items.
TEST_P(PharmacyOnEngine, UncodedSalesOnlyInTheNoGenericList)
{
    retarget(dm->brw_NoGeneric, c::uncodedItemsSold(admission));
    EXPECT_EQ(rows(dm->brw_NoGeneric, true), (std::vector<Row>{{cotton, 3, 2.0}}));
    EXPECT_EQ(dm->brw_NoGeneric.text("NAME"), "COTTON BALLS");
    EXPECT_EQ(dm->brw_NoGeneric.text("FORMDESCRIPTION"), "PACK");
    // Cotton has a null route, so ROUTE reads as an empty string.
    EXPECT_EQ(dm->brw_NoGeneric.text("ROUTE"), "");
}

TEST_P(PharmacyOnEngine, ReturnsCountedWhateverTheirQuantity)
{
    retarget(dm->brw_ReturnItems, c::codedItemsReturned(admission));
    // Amoxicillin's return line of quantity 0 still gives a row, and the cancelled return of 7
    // paracetamol is left out; costs are not compared.
    EXPECT_EQ(rows(dm->brw_ReturnItems, false), (std::vector<Row>{{paracetamol, 2, 0}, {amoxicillin, 0, 0}}));
    retarget(dm->brw_RetNoGeneric, c::uncodedItemsReturned(admission));
    EXPECT_EQ(rows(dm->brw_RetNoGeneric, false), (std::vector<Row>{{cotton, 1, 0}}));
    // An uncoded return shows the item's inventory generic name in GENERICDESCRIPTION.
    EXPECT_EQ(dm->brw_RetNoGeneric.text("GENERICDESCRIPTION"), "COTTON BALLS");
}

// The only sale of allCancelled is cancelled, so neither sold list has a row for it.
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
    // One cotton line of 3 × 2.0 gives amount 6.0.
    EXPECT_DOUBLE_EQ(dm->brw_Charges.value("AMOUNT").toDouble(), 6.0);
    // The date comes from the sale header, set by the fixture's header() helper.
    EXPECT_EQ(dm->brw_Charges.value("SALESDATE").toDateTime(), at(2024, 3, 2, 10, 0));

    retarget(dm->brw_Charges, c::itemSales(admission, paracetamol));
    EXPECT_EQ(dm->brw_Charges.recordCount(), 3); // every line of the sale, quantity 0 included

    // Returns of one item list their lines with the item's full description.
    retarget(dm->brw_Return, c::itemReturns(admission, cotton));
    ASSERT_EQ(dm->brw_Return.recordCount(), 1);
    EXPECT_EQ(dm->brw_Return.text("DESCRIPTION"), "COTTON BALLS 100S");
    EXPECT_DOUBLE_EQ(dm->brw_Return.value("QTY").toDouble(), 1.0);
}

// Each engine becomes its own instance of the suite, named by engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, PharmacyOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
