/*
 * Defines the tables behind doctor's orders and medicines, together with the pharmacy and
 * inventory tables read alongside them. Local builders create each table, and codeTable and
 * namedList stamp out tables that share a layout. orderTables gathers them all and appends the
 * pharmacy list last. An index is given either as the third braced member at construction or not
 * at all.
 */
#include "AreaTables.h"
#include "ColumnBuilders.h"

namespace qor::schema::area {
using namespace build;

namespace {

Table doctorsOrder()
{
    // Here the HOSPITALRECNO index is passed as the third braced member at construction instead of
    // being appended to t.indexes afterwards; the table ends up with the same one-entry index list
    // either way.
    Table t{QStringLiteral("HIS_DOCTORSORDER"), {}, {QStringList{"HOSPITALRECNO"}}};
    t.columns << identity() << dbl("HOSPITALRECNO") << ts("DATEORDERED") << ts("TIMEIN")
              << str("DOCTORSORDER", 2000) << str("ORDERTYPE", 1) << i32("ORDERREQUESTEDBY")
              << str("VALIDATE", 1) << i32("ORDERVALIDATEBY") << ts("ORDERVALIDATEDDATETIME")
              << str("STATUS", 30) << fix("EXCLUDE", 1) << str("CANCELLED", 1)
              << i32("CANCELLEDBY") << ts("CANCELLEDDATETIME") << ts("DATECREATED")
              << audit("CREATEDBY", "UPDATEDBY", "UPDATEDATETIME")
              // the nurses' side of the order, read by the referral letter only
              << i32("NURSEID") << ts("NURSEDATETIME") << fix("NURSEVALIDATE", 1)
              << str("NURSENOTE", 1000) << str("PROGRESSNOTE", 1000) << str("IVF", 500)
              << str("DIAGNOSTICS", 500) << str("REMARKS", 100) << str("MEDICATION", 1000);
    return t;
}

Table medicineRecord()
{
    Table t{QStringLiteral("HIS_PHICDRUGS"), {}, {QStringList{"HOSPID"}}};
    // each() is handed four names and a lambda that builds a str column of length 50 from a name,
    // so STRENGTH, FORM, UNIT and PACKAGE share one size.
    t.columns << identity() << dbl("HOSPID") << i32("INVID") << str("DRUGCODE", 50)
              << str("GENERIC", 500) << str("DRUGDESCRIPTION", 500)
              << each({"STRENGTH", "FORM", "UNIT", "PACKAGE"},
                      [](const QString& n) { return str(n, 50); })
              << dbl("QTY") << dec("COST") << str("DOSSAGE", 30) << i32("FREQUENCYID")
              << str("FREQNAME", 100) << i32("ROUTEID") << str("ROUTENAME", 100)
              << fix("ISMANUAL", 1) << fix("CANCELLED", 1) << i32("CANCELLEDBY")
              << ts("CANCELLEDDATETIME");
    return t;
}

Table medicineLibrary()
{
    Table t{QStringLiteral("LIB_MEDICINE"), {}, {}};
    // The key is the DRUGCODE string itself, sized 100, not an identity column. UNITCODE is an
    // i32, which matches the Integer key of LIB_UNIT in orderTables.
    t.columns << keyColumn("DRUGCODE", FieldType::String, 100) << str("DRUGDESCRIPTION", 255)
              << each({"GENCODE", "SALTCODE", "FORMCODE", "STRENGTHCODE"},
                      [](const QString& n) { return str(n, 100); })
              << i32("UNITCODE") << str("PACKAGECODE", 100) << str("GENERICNAME", 500)
              << fix("ISMANUAL", 1);
    return t;
}

// Builds a two-column lookup table: a String key of length 100 named by code, and a str
// description sized descriptionSize, with no indexes. For example, codeTable("LIB_FORM",
// "FORMCODE", "FORMDESCRIPTION", 500) yields LIB_FORM with the key FORMCODE and a FORMDESCRIPTION
// of size 500.
Table codeTable(const char* name, const char* code, const char* description, int descriptionSize)
{
    return {QLatin1String(name),
            {keyColumn(QLatin1String(code), FieldType::String, 100),
             str(QLatin1String(description), descriptionSize)},
            {}};
}

// Frequencies and routes share one layout.
Table namedList(const char* name)
{
    // Each call returns a fresh Table with the same nine columns and only the name changed, so
    // INV_FREQUENCY and INV_ROUTE always match in layout.
    Table t{QLatin1String(name), {}, {}};
    t.columns << identity() << str("NAME", 100) << str("CANCELLED", 1) << i32("CREATEDBY")
              << i32("UPDATEDBY") << i32("CANCELLEDBY") << ts("CREATEDDATETIME")
              << ts("UPDATEDDATETIME") << ts("CANCELLEDDATETIME");
    return t;
}

// The pharmacy's own tables: only the columns this program reads.
QList<Table> pharmacyTables()
{
    // The sales and return headers are indexed on REFID, and their detail tables on HEADERID. The
    // four inventory lookups declare no index.
    return {
        {QStringLiteral("HIS_SALES"),
         {identity(), i64("REFID"), ts("SALESDATE"), flag("CANCELLED"), i32("TRANSTYPEID")},
         {QStringList{"REFID"}}},
        {QStringLiteral("HIS_SALESDETAIL"),
         {identity(), i64("HEADERID"), i64("ITEMINVID"), fix("DESCRIPTION", 50), dbl("QTY"),
          dbl("PRICE"), dbl("AMOUNT"), fix("FREQ", 50), i32("FREQID"), i32("SOAID")},
         {QStringList{"HEADERID"}}},
        {QStringLiteral("HIS_SALESRETURN"),
         {identity(), i64("REFID"), ts("RETURNDATE"), flag("CANCELLED")},
         {QStringList{"REFID"}}},
        {QStringLiteral("HIS_SALESRETURNDETAIL"),
         {identity(), i64("HEADERID"), i64("ITEMINVID"), dbl("QTY"), dbl("PRICE"), dbl("AMOUNT"),
          i32("SOAID")},
         {QStringList{"HEADERID"}}},
        {QStringLiteral("INV_INVENTORY"),
         {keyColumn("ID", FieldType::LargeInt), i64("INVDESCRIPTIONID")},
         {}},
        {QStringLiteral("INV_DESCRIPTION"),
         {keyColumn("ID", FieldType::LargeInt), str("MEDICINECODE", 50), i64("GENERICID"),
          i64("INVUNITID"), i32("ROUTEID"), fix("DESCRIPTION", 100), dbl("PRICE1"),
          flag("CANCELLED")},
         {}},
        {QStringLiteral("INV_GENERIC"), {keyColumn("ID", FieldType::LargeInt), fix("NAME", 60)}, {}},
        {QStringLiteral("INV_ITEMUNIT"), {keyColumn("ID", FieldType::LargeInt), fix("NAME", 20)}, {}},
    };
}

} // namespace

QList<Table> orderTables()
{
    // LIB_UNIT is written inline because its key is Integer. codeTable always makes a String key
    // of length 100, so it cannot build this table.
    QList<Table> t{doctorsOrder(), medicineRecord(), medicineLibrary(),
                   codeTable("LIB_GENERIC", "GENERICCODE", "GENERICDESCRIPTION", 500),
                   codeTable("LIB_FORM", "FORMCODE", "FORMDESCRIPTION", 500),
                   codeTable("LIB_STRENGTH", "STRENGTHCODE", "STRENGTHDESCRIPTION", 255),
                   {QStringLiteral("LIB_UNIT"),
                    {keyColumn("UNITCODE", FieldType::Integer), str("UNITDESCRIPTION", 255)},
                    {}},
                   codeTable("LIB_PACKAGE", "PACKAGECODE", "PACKAGEDESCRIPTION", 500),
                   codeTable("LIB_SALT", "SALTCODE", "SALTDESCRIPTION", 500),
                   namedList("INV_FREQUENCY"), namedList("INV_ROUTE")};
    // QList's << with a list appends every pharmacy table after the eleven above, so orderTables
    // returns nineteen tables, with the pharmacy ones last.
    return t << pharmacyTables();
}

} // namespace qor::schema::area
