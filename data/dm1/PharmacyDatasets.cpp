/*
 * Builds the pharmacy datasets of an admission: per-item totals of what was sold and returned, the
 * single sale and return lines, and the medicine, frequency and route libraries. Each query is
 * given as a list of SQL lines together with an index and a field list. For every list that has an
 * empty line, the index passed is that line's position, the slot wholeTable's layout calls the
 * condition line; only GROUP BY and ORDER BY lines follow it. qry_Medicine, qry_Freq and qry_Route
 * also carry an UpdateSpec naming the table they write to, while the others are given none.
 */
#include "PharmacyDatasets.h"

#include "FieldListHelpers.h"

namespace qor::dm1 {

namespace {

// Turns C strings into a QStringList through QLatin1String, so the SQL text must stay within
// Latin-1.
QStringList lines(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out << QLatin1String(s);
    return out;
}

// Sums quantity and amount per inventory item, price and library description. The medicine library
// and its code tables are left-joined, so an item with no LIB_MEDICINE match still appears with
// null descriptions. The empty line is at index 13, the index the constructor passes for
// brw_Items.
const QStringList kItemsLines = lines({
    "SELECT INV_DESCRIPTION.ID AS INVID, SUM(HIS_SALESDETAIL.QTY) AS QTY, SUM(HIS_SALESDETAIL.AMOUNT) AS TOTAL, "
    "HIS_SALESDETAIL.PRICE AS COST, LIB_MEDICINE.DRUGCODE, LIB_MEDICINE.DRUGDESCRIPTION, "
    "LIB_GENERIC.GENERICDESCRIPTION, LIB_STRENGTH.STRENGTHDESCRIPTION, LIB_FORM.FORMDESCRIPTION, "
    "LIB_UNIT.UNITDESCRIPTION, LIB_PACKAGE.PACKAGEDESCRIPTION, HIS_SALESDETAIL.FREQ, INV_ROUTE.NAME AS ROUTE, "
    "HIS_SALESDETAIL.FREQID, INV_DESCRIPTION.ROUTEID, LIB_MEDICINE.ISMANUAL, INV_ITEMUNIT.NAME AS ITEMUNIT",
    "FROM HIS_SALESDETAIL",
    "INNER JOIN HIS_SALES ON (HIS_SALES.ID = HIS_SALESDETAIL.HEADERID)",
    "INNER JOIN INV_INVENTORY ON (HIS_SALESDETAIL.ITEMINVID =  INV_INVENTORY.ID)",
    "INNER JOIN INV_DESCRIPTION ON (INV_INVENTORY.INVDESCRIPTIONID = INV_DESCRIPTION.ID)",
    "INNER JOIN INV_ITEMUNIT ON (INV_DESCRIPTION.INVUNITID = INV_ITEMUNIT.ID)",
    "LEFT JOIN INV_ROUTE ON (INV_ROUTE.ID = INV_DESCRIPTION.ROUTEID)",
    "LEFT JOIN LIB_MEDICINE ON (LIB_MEDICINE.DRUGCODE = INV_DESCRIPTION.MEDICINECODE)",
    "LEFT JOIN LIB_GENERIC ON (LIB_GENERIC.GENERICCODE = LIB_MEDICINE.GENCODE)",
    "LEFT JOIN LIB_STRENGTH ON (LIB_STRENGTH.STRENGTHCODE = LIB_MEDICINE.STRENGTHCODE)",
    "LEFT JOIN LIB_FORM ON (LIB_FORM.FORMCODE = LIB_MEDICINE.FORMCODE)",
    "LEFT JOIN LIB_UNIT ON (LIB_UNIT.UNITCODE = LIB_MEDICINE.UNITCODE)",
    "LEFT JOIN LIB_PACKAGE ON (LIB_PACKAGE.PACKAGECODE = LIB_MEDICINE.PACKAGECODE)",
    "",
    "GROUP BY INV_DESCRIPTION.ID, HIS_SALESDETAIL.PRICE, LIB_MEDICINE.DRUGCODE, LIB_MEDICINE.DRUGDESCRIPTION, "
    "LIB_GENERIC.GENERICDESCRIPTION, LIB_STRENGTH.STRENGTHDESCRIPTION, LIB_FORM.FORMDESCRIPTION, "
    "LIB_UNIT.UNITDESCRIPTION, LIB_PACKAGE.PACKAGEDESCRIPTION, HIS_SALESDETAIL.FREQ, INV_ROUTE.NAME, "
    "HIS_SALESDETAIL.FREQID, INV_DESCRIPTION.ROUTEID, LIB_MEDICINE.ISMANUAL, INV_ITEMUNIT.NAME",
    "ORDER BY LIB_GENERIC.GENERICDESCRIPTION",
});

// The same sums, described by the inventory's own generic and unit instead of the medicine
// library. The inner join on INV_GENERIC drops items without a generic. The unit name comes back
// as FORMDESCRIPTION. The empty line is at index 8.
const QStringList kNoGenericLines = lines({
    "SELECT INV_DESCRIPTION.ID AS INVID, SUM(HIS_SALESDETAIL.QTY) AS QTY, SUM(HIS_SALESDETAIL.AMOUNT) AS TOTAL, "
    "INV_GENERIC.NAME, HIS_SALESDETAIL.PRICE AS COST, HIS_SALESDETAIL.FREQ, INV_ROUTE.NAME AS ROUTE, "
    "HIS_SALESDETAIL.FREQID, INV_DESCRIPTION.ROUTEID, INV_ITEMUNIT.NAME AS FORMDESCRIPTION",
    "FROM HIS_SALESDETAIL",
    "INNER JOIN HIS_SALES ON (HIS_SALES.ID = HIS_SALESDETAIL.HEADERID)",
    "INNER JOIN INV_INVENTORY ON (HIS_SALESDETAIL.ITEMINVID =  INV_INVENTORY.ID)",
    "INNER JOIN INV_DESCRIPTION ON (INV_INVENTORY.INVDESCRIPTIONID = INV_DESCRIPTION.ID)",
    "INNER JOIN INV_GENERIC ON (INV_GENERIC.ID = INV_DESCRIPTION.GENERICID)",
    "INNER JOIN INV_ITEMUNIT ON (INV_ITEMUNIT.ID = INV_DESCRIPTION.INVUNITID)",
    "LEFT JOIN INV_ROUTE ON (INV_ROUTE.ID = INV_DESCRIPTION.ROUTEID)",
    "",
    "GROUP BY INV_DESCRIPTION.ID, INV_GENERIC.NAME, HIS_SALESDETAIL.PRICE, HIS_SALESDETAIL.FREQ, INV_ROUTE.NAME, "
    "HIS_SALESDETAIL.FREQID, INV_DESCRIPTION.ROUTEID, INV_ITEMUNIT.NAME",
    "ORDER BY INV_GENERIC.NAME",
});

// What a return gives back in money: the amounts the pharmacy stored, and the quantity of
// return lines that carry no amount, which the medicine record values at the line's price.
#define RETURNED_AMOUNTS                                                                                   \
    "SUM(HIS_SALESRETURNDETAIL.AMOUNT) AS AMOUNT, "                                                         \
    "SUM(CASE WHEN HIS_SALESRETURNDETAIL.AMOUNT IS NULL THEN HIS_SALESRETURNDETAIL.QTY ELSE 0 END) "        \
    "AS UNPRICEDQTY"

// Per-item return totals by the library's generic name; the first line already ends with FROM, so
// the empty line falls at index 6. UNPRICEDQTY sums only lines whose AMOUNT is null: two such
// lines of 3 and 2 give 5. SUM(AMOUNT) skips those nulls, so the two columns together cover every
// line.
const QStringList kReturnItemsLines = lines({
    "SELECT INV_DESCRIPTION.ID AS INVID, SUM(HIS_SALESRETURNDETAIL.QTY) AS QTY, " RETURNED_AMOUNTS
    ", LIB_GENERIC.GENERICDESCRIPTION  FROM HIS_SALESRETURNDETAIL",
    "INNER JOIN HIS_SALESRETURN ON HIS_SALESRETURN.ID = HIS_SALESRETURNDETAIL.HEADERID",
    "INNER JOIN INV_INVENTORY ON HIS_SALESRETURNDETAIL.ITEMINVID = INV_INVENTORY.ID",
    "INNER JOIN INV_DESCRIPTION ON INV_DESCRIPTION.ID = INV_INVENTORY.INVDESCRIPTIONID",
    "LEFT JOIN LIB_MEDICINE ON (LIB_MEDICINE.DRUGCODE = INV_DESCRIPTION.MEDICINECODE)",
    "LEFT JOIN LIB_GENERIC ON (LIB_GENERIC.GENERICCODE = LIB_MEDICINE.GENCODE)",
    "",
    "GROUP BY INV_DESCRIPTION.ID, LIB_GENERIC.GENERICDESCRIPTION",
});

// Return totals by the inventory's generic name, aliased GENERICDESCRIPTION so both return queries
// yield the same columns. The empty line is at index 5.
const QStringList kRetNoGenericLines = lines({
    "SELECT INV_DESCRIPTION.ID AS INVID, SUM(HIS_SALESRETURNDETAIL.QTY) AS QTY, " RETURNED_AMOUNTS
    ", INV_GENERIC.NAME AS GENERICDESCRIPTION  FROM HIS_SALESRETURNDETAIL",
    "INNER JOIN HIS_SALESRETURN ON HIS_SALESRETURN.ID = HIS_SALESRETURNDETAIL.HEADERID",
    "INNER JOIN INV_INVENTORY ON HIS_SALESRETURNDETAIL.ITEMINVID = INV_INVENTORY.ID",
    "INNER JOIN INV_DESCRIPTION ON INV_DESCRIPTION.ID = INV_INVENTORY.INVDESCRIPTIONID",
    "INNER JOIN INV_GENERIC ON INV_GENERIC.ID = INV_DESCRIPTION.GENERICID",
    "",
    "GROUP BY INV_DESCRIPTION.ID, INV_GENERIC.NAME",
});

// One row per sold line with its sale id and date, in sale id order. The inner join on INV_GENERIC
// keeps only items that have a generic.
const QStringList kChargesLines = lines({
    "SELECT INV_DESCRIPTION.ID AS ITEMID, HIS_SALES.ID, HIS_SALES.SALESDATE, HIS_SALESDETAIL.DESCRIPTION, "
    "HIS_SALESDETAIL.QTY, HIS_SALESDETAIL.PRICE, HIS_SALESDETAIL.AMOUNT FROM HIS_SALES",
    "INNER JOIN HIS_SALESDETAIL ON HIS_SALESDETAIL.HEADERID = HIS_SALES.ID",
    "INNER JOIN INV_INVENTORY ON INV_INVENTORY.ID = HIS_SALESDETAIL.ITEMINVID",
    "INNER JOIN INV_DESCRIPTION ON INV_DESCRIPTION.ID = INV_INVENTORY.INVDESCRIPTIONID",
    "INNER JOIN INV_GENERIC ON INV_GENERIC.ID = INV_DESCRIPTION.GENERICID",
    "",
    "ORDER BY HIS_SALES.ID",
});

// Return lines in return id order, described by INV_DESCRIPTION rather than a line text of their
// own. They have the same seven columns as kChargesLines, with RETURNDATE in place of SALESDATE.
const QStringList kReturnLines = lines({
    "SELECT INV_DESCRIPTION.ID AS ITEMID, HIS_SALESRETURN.ID, HIS_SALESRETURN.RETURNDATE, "
    "INV_DESCRIPTION.DESCRIPTION, HIS_SALESRETURNDETAIL.QTY, HIS_SALESRETURNDETAIL.PRICE, "
    "HIS_SALESRETURNDETAIL.AMOUNT FROM HIS_SALESRETURN",
    "INNER JOIN HIS_SALESRETURNDETAIL ON HIS_SALESRETURNDETAIL.HEADERID = HIS_SALESRETURN.ID",
    "INNER JOIN INV_INVENTORY ON INV_INVENTORY.ID = HIS_SALESRETURNDETAIL.ITEMINVID",
    "INNER JOIN INV_DESCRIPTION ON INV_DESCRIPTION.ID = INV_INVENTORY.INVDESCRIPTIONID",
    "INNER JOIN INV_GENERIC ON INV_GENERIC.ID = INV_DESCRIPTION.GENERICID",
    "",
    "ORDER BY HIS_SALESRETURN.ID",
});

// Item id of the grouped queries, read-only like every summed column.
FieldDef invId() { return fRO(fBig(QStringLiteral("INVID"))); }
// A read-only float for a SUM column; the format is empty unless given, as for QTY and TOTAL in
// itemsFields and the return queries.
FieldDef summed(const char* n, const QString& format = QString())
{
    return fFmt(fRO(fFloat(QLatin1String(n))), format);
}

FieldList itemsFields()
{
    // INVID, QTY and TOTAL are read-only here; COST, the descriptions from
    // medicineDescriptionFields and the trailing ids, ISMANUAL and ITEMUNIT are not.
    return FieldList{invId(), summed("QTY"), summed("TOTAL"), fFloat(QStringLiteral("COST"))}
           + medicineDescriptionFields()
           + FieldList{fInt(QStringLiteral("FREQID")),
            fInt(QStringLiteral("ROUTEID")),
            fStr(QStringLiteral("ISMANUAL"), 1),
            fStr(QStringLiteral("ITEMUNIT"))};
}

FieldList noGenericFields()
{
    // QTY shows grouped whole numbers and TOTAL the money format; the text columns have fixed
    // widths.
    FieldList f = {invId(),
                   summed("QTY", QStringLiteral("###,###,##0")),
                   summed("TOTAL", kMoneyFormat),
                   fFix(QStringLiteral("NAME"), 60),
                   fFloat(QStringLiteral("COST")),
                   fFix(QStringLiteral("FREQ"), 50),
                   fFix(QStringLiteral("ROUTE"), 50),
                   fInt(QStringLiteral("FREQID")),
                   fInt(QStringLiteral("ROUTEID")),
                   fFix(QStringLiteral("FORMDESCRIPTION"), 20)};
    // Every field, the plain ones included, is then made read-only.
    for (FieldDef& d : f)
        d.readOnly = true;
    return f;
}

FieldList returnedFields(const FieldDef& generic)
{
    // Both return queries share these columns. Only the generic description differs: 500
    // characters of string from LIB_GENERIC, or 60 fixed from INV_GENERIC.
    return {invId(), summed("QTY"), summed("AMOUNT"), summed("UNPRICEDQTY"), generic};
}

FieldList lineFields(const char* dateColumn, int descriptionSize, bool moneyFormat)
{
    // Sale lines show PRICE and AMOUNT in the money format; return lines pass false and get an
    // empty format.
    const QString money = moneyFormat ? kMoneyFormat : QString();
    return {fBig(QStringLiteral("ITEMID")),
            fBig(QStringLiteral("ID")),
            fTs(QLatin1String(dateColumn)),
            fFix(QStringLiteral("DESCRIPTION"), descriptionSize),
            fFloat(QStringLiteral("QTY")),
            fFmt(fFloat(QStringLiteral("PRICE")), money),
            fFmt(fFloat(QStringLiteral("AMOUNT")), money)};
}

// "SELECT *" / "FROM <table>" / condition line / <last>
QStringList wholeTable(const char* table, const char* last)
{
    // The empty third line sits at index 2, the index passed for every dataset built on
    // wholeTable. last is either ";" or an ORDER BY.
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + QLatin1String(table), QString(),
            QLatin1String(last)};
}

} // namespace

// brw_Frequency writes "SELECT * FROM" and its table on separate lines instead of using
// wholeTable, yet keeps the empty line at 2. brw_DrugCode has no empty line and passes -1.
// brw_Medicine and qry_Medicine read the same table with the same schema fields; only qry_Medicine
// carries an UpdateSpec, on DRUGCODE. brw_MaxCode returns one read-only integer, the COUNT of
// non-null ISMANUAL values in LIB_MEDICINE.
PharmacyDatasets::PharmacyDatasets(Database* db)
    : brw_Items(db, QStringLiteral("brw_Items"), kItemsLines, 13, itemsFields()),
      brw_NoGeneric(db, QStringLiteral("brw_NoGeneric"), kNoGenericLines, 8, noGenericFields()),
      brw_ReturnItems(db, QStringLiteral("brw_ReturnItems"), kReturnItemsLines, 6,
                      returnedFields(fStr(QStringLiteral("GENERICDESCRIPTION"), 500))),
      brw_RetNoGeneric(db, QStringLiteral("brw_RetNoGeneric"), kRetNoGenericLines, 5,
                       returnedFields(fFix(QStringLiteral("GENERICDESCRIPTION"), 60))),
      brw_Charges(db, QStringLiteral("brw_Charges"), kChargesLines, 5, lineFields("SALESDATE", 50, true)),
      brw_Return(db, QStringLiteral("brw_Return"), kReturnLines, 5, lineFields("RETURNDATE", 100, false)),
      brw_Cost(db, QStringLiteral("brw_Cost"),
               {QStringLiteral("SELECT MEDICINECODE, PRICE1"), QStringLiteral("FROM INV_DESCRIPTION"), QString(),
                QStringLiteral(";")},
               2, {fStr(QStringLiteral("MEDICINECODE"), 50), fFloat(QStringLiteral("PRICE1"))}),
      brw_Medicine(db, QStringLiteral("brw_Medicine"), wholeTable("LIB_MEDICINE", ";"), 2,
                   schema::fieldsOf(QStringLiteral("LIB_MEDICINE"))),
      // The library is keyed by the medicine code, which the program makes itself.
      qry_Medicine(db, QStringLiteral("qry_Medicine"), wholeTable("LIB_MEDICINE", ";"), 2,
                   schema::fieldsOf(QStringLiteral("LIB_MEDICINE")),
                   UpdateSpec{QStringLiteral("LIB_MEDICINE"), QStringLiteral("DRUGCODE"), false}),
      brw_MaxCode(db, QStringLiteral("brw_MaxCode"),
                  {QStringLiteral("SELECT COUNT(ISMANUAL) AS MAXMANUAL"), QStringLiteral("FROM LIB_MEDICINE"), QString(),
                   QStringLiteral(";")},
                  2, {fRO(fInt(QStringLiteral("MAXMANUAL")))}),
      brw_DrugCode(db, QStringLiteral("brw_DrugCode"),
                   {QStringLiteral("SELECT LIB_MEDICINE.DRUGCODE, LIB_MEDICINE.DRUGDESCRIPTION, "
                                   "LIB_GENERIC.GENERICDESCRIPTION"),
                    QStringLiteral("FROM LIB_MEDICINE"),
                    QStringLiteral("INNER JOIN LIB_GENERIC ON LIB_GENERIC.GENERICCODE = LIB_MEDICINE.GENCODE")},
                   -1,
                   {fStr(QStringLiteral("DRUGCODE"), 100), fStr(QStringLiteral("DRUGDESCRIPTION"), 255),
                    fStr(QStringLiteral("GENERICDESCRIPTION"), 500)}),
      brw_Unit(db, QStringLiteral("brw_Unit"), wholeTable("LIB_UNIT", ";"), 2, schema::fieldsOf(QStringLiteral("LIB_UNIT"))),
      brw_Generic(db, QStringLiteral("brw_Generic"), wholeTable("LIB_GENERIC", ";"), 2,
                  schema::fieldsOf(QStringLiteral("LIB_GENERIC"))),
      brw_Form(db, QStringLiteral("brw_Form"), wholeTable("LIB_FORM", ";"), 2, schema::fieldsOf(QStringLiteral("LIB_FORM"))),
      brw_Strength(db, QStringLiteral("brw_Strength"), wholeTable("LIB_STRENGTH", ";"), 2,
                   schema::fieldsOf(QStringLiteral("LIB_STRENGTH"))),
      brw_Package(db, QStringLiteral("brw_Package"), wholeTable("LIB_PACKAGE", ";"), 2,
                  schema::fieldsOf(QStringLiteral("LIB_PACKAGE"))),
      brw_Salt(db, QStringLiteral("brw_Salt"), wholeTable("LIB_SALT", ";"), 2, schema::fieldsOf(QStringLiteral("LIB_SALT"))),
      brw_Frequency(db, QStringLiteral("brw_Frequency"),
                    {QStringLiteral("SELECT * FROM"), QStringLiteral("INV_FREQUENCY"), QString(),
                     QStringLiteral("ORDER BY NAME")},
                    2, schema::fieldsOf(QStringLiteral("INV_FREQUENCY"))),
      brw_Route(db, QStringLiteral("brw_Route"), wholeTable("INV_ROUTE", "ORDER BY NAME"), 2,
                schema::fieldsOf(QStringLiteral("INV_ROUTE"))),
      qry_Freq(db, QStringLiteral("qry_Freq"), wholeTable("INV_FREQUENCY", ";"), 2,
               schema::fieldsOf(QStringLiteral("INV_FREQUENCY")), UpdateSpec{QStringLiteral("INV_FREQUENCY")}),
      qry_Route(db, QStringLiteral("qry_Route"), wholeTable("INV_ROUTE", ";"), 2,
                schema::fieldsOf(QStringLiteral("INV_ROUTE")),
                UpdateSpec{QStringLiteral("INV_ROUTE"), QStringLiteral("ID"), true, true})
{
}

QList<Dataset*> PharmacyDatasets::datasets()
{
    // The order matches the member declarations; a dataset added to the struct must also be listed
    // here to be handed out.
    return {&brw_Items, &brw_NoGeneric, &brw_ReturnItems, &brw_RetNoGeneric, &brw_Charges, &brw_Return,
            &brw_Cost, &brw_Medicine, &qry_Medicine, &brw_MaxCode, &brw_DrugCode, &brw_Unit, &brw_Generic,
            &brw_Form, &brw_Strength, &brw_Package, &brw_Salt, &brw_Frequency, &brw_Route, &qry_Freq,
            &qry_Route};
}

} // namespace qor::dm1
