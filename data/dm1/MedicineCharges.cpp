/*
 * Builds the charge listing of one pharmacy item for an admission in tb_Charges. It points
 * brw_Charges and brw_Return at that item's sales and returns and clears the memory table. Each
 * sale is then copied as an "A" row. Each return is copied as a "B" row with its quantity and
 * amount negated, so the column sums give what stays charged. tb_Charges is opened on first use,
 * and the cursor is left on its first row.
 */
#include "MedicineCharges.h"

#include "Tdm_1.h"

namespace qor {

bool fillMedicineCharges(Tdm_1& dm, qint64 admissionId, qint64 itemId)
{
    // Both queries are retargeted before the emptiness check, so brw_Return follows this item even
    // when the function returns false.
    retarget(dm.brw_Charges, conditions::itemSales(admissionId, itemId));
    retarget(dm.brw_Return, conditions::itemReturns(admissionId, itemId));
    MemTable& charges = dm.tb_Charges;
    if (!charges.isOpen())
        charges.open();
    // The table is emptied before the check, so a false return never leaves another item's rows
    // showing.
    charges.emptyTable();
    const Query& sales = dm.brw_Charges;
    if (sales.isEmpty())
        return false;
    for (int row = 0; row < sales.recordCount(); ++row) {
        const auto column = [&](const char* name) { return sales.valueAt(row, QLatin1String(name)); };
        charges.appendRow({{QStringLiteral("ITEMID"), column("ITEMID")},
                           {QStringLiteral("DESCRIPTION"), column("DESCRIPTION")},
                           {QStringLiteral("ID"), column("ID")},
                           {QStringLiteral("SALESDATE"), column("SALESDATE")},
                           {QStringLiteral("QTY"), column("QTY")},
                           {QStringLiteral("PRICE"), column("PRICE")},
                           {QStringLiteral("AMOUNT"), column("AMOUNT")},
                           {QStringLiteral("ORDER"), QStringLiteral("A")}});
    }
    const Query& returns = dm.brw_Return;
    for (int row = 0; row < returns.recordCount(); ++row) {
        const auto column = [&](const char* name) { return returns.valueAt(row, QLatin1String(name)); };
        const double qty = column("QTY").toDouble();
        // What came back is not charged: a return without an amount is worth its price.
        const QVariant amount = column("AMOUNT");
        // Example: a return of 2 at price 15.50 with a null AMOUNT is worth 31 and is stored as
        // QTY -2, AMOUNT -31. A non-null AMOUNT is used as it is, even when it is zero.
        const double value = amount.isNull() ? column("PRICE").toDouble() * qty : amount.toDouble();
        charges.appendRow({{QStringLiteral("ITEMID"), column("ITEMID")},
                           {QStringLiteral("DESCRIPTION"), column("DESCRIPTION")},
                           {QStringLiteral("ID"), column("ID")},
                           {QStringLiteral("SALESDATE"), column("RETURNDATE")},
                           {QStringLiteral("QTY"), -qty},
                           {QStringLiteral("PRICE"), column("PRICE")},
                           {QStringLiteral("AMOUNT"), -value},
                           {QStringLiteral("ORDER"), QStringLiteral("B")}});
    }
    // One item only, so sales (A) before returns (B) is already the order by item and kind.
    charges.first();
    return true;
}

} // namespace qor
