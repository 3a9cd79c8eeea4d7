/*
 * Declares the datasets of doctors' orders and medicine lines. Queries read HIS_DOCTORSORDER and
 * HIS_PHICDRUGS, and memory tables hold the medicine record, the charge listing and print rows.
 * The constructor builds each one with its name, statement, field list and, for qry_DocOrder and
 * qry_Drugs only, an UpdateSpec naming the table they write. datasets() returns all twelve in one
 * list.
 */
#include "OrderDatasets.h"

#include "FieldListHelpers.h"

namespace qor::dm1 {

namespace {

const QString kOrders = QStringLiteral("HIS_DOCTORSORDER");
const QString kDrugs = QStringLiteral("HIS_PHICDRUGS");

// Columns of the orders table that only the referral letter reads.
const QStringList kNurseColumns = {QStringLiteral("NURSEID"),      QStringLiteral("NURSEDATETIME"),
                                   QStringLiteral("NURSEVALIDATE"), QStringLiteral("NURSENOTE"),
                                   QStringLiteral("PROGRESSNOTE"),  QStringLiteral("IVF"),
                                   QStringLiteral("DIAGNOSTICS"),   QStringLiteral("REMARKS"),
                                   QStringLiteral("MEDICATION")};

// A statement in four parts: SELECT, FROM the table, an empty third part, and the ordering clause
// given.
QStringList wholeTable(const QString& table, const char* last)
{
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + table, QString(), QLatin1String(last)};
}

// Every column of tb_Meds and tb_Meds2 is a 1000-character text.
auto text1000 = [](const QString& n) { return fStr(n, 1000); };

// The fields of tb_Drugs. Generation, loading and saving read and write them by these names, so a
// rename must follow in all three. DQTY, TOTALCOST and DOSAGEDESC are calculated, so linesOf skips
// them and no loader sets them.
FieldList drugLineFields()
{
    return FieldList{fFloat(QStringLiteral("QTY")), fFloat(QStringLiteral("COST"))}
           + medicineDescriptionFields()
           + FieldList{fFloat(QStringLiteral("TOTAL")),
            fCalc(fStr(QStringLiteral("DQTY"), 50)),
            fStr(QStringLiteral("DOSAGE"), 255),
            fCalc(fStr(QStringLiteral("TOTALCOST"), 100)),
            fInt(QStringLiteral("ID")),
            fInt(QStringLiteral("FREQID")),
            fInt(QStringLiteral("ROUTEID")),
            fInt(QStringLiteral("REFID")),
            fCalc(fStr(QStringLiteral("DOSAGEDESC"), 255)),
            fStr(QStringLiteral("ISMANUAL")),
            fStr(QStringLiteral("NOGENERIC")),
            fInt(QStringLiteral("INVID"))};
}

// ORDER holds "A" for sales and "B" for returns, as fillMedicineCharges writes them. PRICE and
// AMOUNT show in money format.
FieldList chargeFields()
{
    return {fBig(QStringLiteral("ID")),
            fTs(QStringLiteral("SALESDATE")),
            fFix(QStringLiteral("DESCRIPTION"), 50),
            fFloat(QStringLiteral("QTY")),
            fFmt(fFloat(QStringLiteral("PRICE")), kMoneyFormat),
            fFmt(fFloat(QStringLiteral("AMOUNT")), kMoneyFormat),
            fBig(QStringLiteral("ITEMID")),
            fStr(QStringLiteral("ORDER"))};
}

} // namespace

// qry_DocOrder leaves out the nurse columns and formats DATEORDERED. brw_DocOrder also leaves out
// STATUS and EXCLUDE and adds a calculated ORDEREDON. brw_docorders keeps every column, with
// STATUS as a 20-character text. qry_Drugs and brw_Drugs read HIS_PHICDRUGS alike, but only
// qry_Drugs writes.
OrderDatasets::OrderDatasets(Database* db)
    : qry_DocOrder(db, QStringLiteral("qry_DocOrder"), wholeTable(kOrders, "ORDER BY ID"), 2,
                   formatted(schema::fieldsOf(kOrders, kNurseColumns), QStringLiteral("DATEORDERED"),
                             QStringLiteral("mm/dd/yyyy")),
                   UpdateSpec{kOrders}),
      brw_DocOrder(db, QStringLiteral("brw_DocOrder"), wholeTable(kOrders, "ORDER BY DATEORDERED"), 2,
                   schema::fieldsOf(kOrders, kNurseColumns + QStringList{QStringLiteral("STATUS"),
                                                                         QStringLiteral("EXCLUDE")})
                       << fCalc(fStr(QStringLiteral("ORDEREDON")))),
      brw_docorders(db, QStringLiteral("brw_docorders"), wholeTable(kOrders, "ORDER BY ID"), 2,
                    replaced(schema::fieldsOf(kOrders), fStr(QStringLiteral("STATUS"), 20))),
      tb_DocOrders(QStringLiteral("tb_DocOrders"),
                   {fStr(QStringLiteral("DESCRIPTION"), 1000), fStr(QStringLiteral("DATETIME"), 500)}, true),
      tb_DocOrdersCont(QStringLiteral("tb_DocOrdersCont"),
                       {fStr(QStringLiteral("DESCRIPTION"), 1000), fStr(QStringLiteral("DATETIME"), 500)}),
      tb_OrderType(QStringLiteral("tb_OrderType"), {fStr(QStringLiteral("ORDER")), fStr(QStringLiteral("TYPE"), 1)}),
      qry_Drugs(db, QStringLiteral("qry_Drugs"), wholeTable(kDrugs, "ORDER BY ID"), 2,
                formatted(schema::fieldsOf(kDrugs), QStringLiteral("COST"), kMoneyFormat), UpdateSpec{kDrugs}),
      brw_Drugs(db, QStringLiteral("brw_Drugs"), wholeTable(kDrugs, "ORDER BY ID"), 2,
                formatted(schema::fieldsOf(kDrugs), QStringLiteral("COST"), kMoneyFormat)),
      tb_Drugs(QStringLiteral("tb_Drugs"), drugLineFields()),
      tb_Meds(QStringLiteral("tb_Meds"), each({"GENERIC", "MEDICINE", "COST", "TOTAL"}, text1000), true),
      tb_Meds2(QStringLiteral("tb_Meds2"), each({"GENERIC", "MEDICINE", "COST"}, text1000)),
      tb_Charges(QStringLiteral("tb_Charges"), chargeFields())
{
}

// Returns the datasets in declaration order.
QList<Dataset*> OrderDatasets::datasets()
{
    return {&qry_DocOrder, &brw_DocOrder, &brw_docorders, &tb_DocOrders, &tb_DocOrdersCont, &tb_OrderType,
            &qry_Drugs, &brw_Drugs, &tb_Drugs, &tb_Meds, &tb_Meds2, &tb_Charges};
}

} // namespace qor::dm1
