/*
 * Builds the table definitions for the hospital area. Each Table carries a name, a list of columns
 * made by the build helpers, and a list of indexes, where each index is a list of column names.
 * The larger tables come from local functions that append their columns and indexes after
 * construction. The two-column lookup tables are written inline as braced initialisers in
 * hospitalTables, which gathers all six tables into one list.
 */
#include "AreaTables.h"
#include "ColumnBuilders.h"

namespace qor::schema::area {
using namespace build;

namespace {

Table hospitalRecord()
{
    // Columns and indexes start empty and are appended below, so the order of the << chain is the
    // order the columns hold in t.columns.
    Table t{QStringLiteral("HIS_HOSPITALRECORD"), {}, {}};
    t.columns << identity() << fix("CASENO", 10) << fix("LASTNAME", 30) << fix("FIRSTNAME", 30)
              << fix("MIDDLENAME", 30) << fix("SUFFIX", 5) << fix("SEX", 10) << ts("DOB")
              << fix("AGE", 4) << i32("AGEYY") << fix("OCCUPATION", 30) << fix("NOSTREET", 30)
              << fix("BARANGAY", 30) << fix("CITY", 30) << fix("PROVINCE", 30)
              << fix("ZIPCODE", 10) << ts("DATETIMEADMITTED") << ts("DATETIMEDISCHARGED")
              << fix("ADMISSIONTYPE", 3) << fix("ADMITINGDIAGNOSIS", 255)
              << fix("PRINCIPALDIAGNOSIS", 255) << fix("CHIEFCOMPLAINT", 255)
              << fix("PERTINENTMEDHISTORY", 255) << fix("CLINICHISTORY", 255)
              << fix("ATNDGPHYSNAME", 60) << str("NURSE", 200) << i32("DISPOSITIONID")
              << str("NAMEREFHCI", 100) << str("TRANSREASON", 255) << fix("PHICIDNO", 30)
              << fix("PHICPATIDNO", 30) << i64("PHICCLASSID") << i64("PHICCLASSID2")
              << fix("ROOMNAME", 30) << flag("CANCELLED") << flag("CF4POSTED")
              << i32("CF4POSTEDBY") << ts("CF4POSTEDDATETIME");
    // The patient list searches by either date, newest first.
    t.indexes << QStringList{"DATETIMEADMITTED"} << QStringList{"DATETIMEDISCHARGED"};
    return t;
}

Table companyList()
{
    Table t{QStringLiteral("SYS_COMPANYLIST"), {}, {}};
    // The key here is an explicit LargeInt ID column rather than identity(). The two numbered()
    // calls each cover indices 1 to 5, one with the NAME suffix and one with DESIGNATION, and
    // every member is built by the lambda as a str of length 100.
    t.columns << keyColumn("ID", FieldType::LargeInt) << fix("NAME", 50) << fix("CONTACT", 50)
              << fix("PHONENO", 50) << fix("NOTES", 255) << flag("CANCELLED")
              << i32("CREATEDBYID1") << i32("UPDATEDBYID") << i32("CANCELLEDBYID")
              << ts("CREATEDDATETIME") << ts("UPDATEDDATETIME") << ts("CANCELLEDDATETIME")
              << i32("GL_ACCTID") << i32("GL_SUBACCTID") << i32("IT_GL_ACCTID")
              << i32("IT_GL_SUBACCTID") << fix("NOSTREET", 30) << fix("BARANGAY", 30)
              << fix("CITY", 30) << fix("PROVINCE", 30) << fix("ZIPCODE", 10)
              << fix("PHIC_REPRESENTATIVE", 70) << fix("PHIC_POSITION", 30) << i32("SIGYAXISVAL")
              << numbered("POSIG", 1, 5, [](const QString& n) { return str(n, 100); }, "NAME")
              << numbered("POSIG", 1, 5, [](const QString& n) { return str(n, 100); },
                          "DESIGNATION")
              << bin("LOGO") << str("VERSIONNO", 8) << str("CASHIERVERSION", 8)
              << str("HASVERSION", 8) << str("HISVERSION", 8) << str("TIN", 50)
              << str("PHICACCREDITATIONNO", 50) << str("EADD", 50);
    return t;
}

Table roomRecord()
{
    Table t{QStringLiteral("HIS_ROOMRECORD"), {}, {}};
    // Unlike HIS_HOSPITALRECORD, whose id comes from identity(), both links here are plain i64
    // columns, and only HOSPITALRECORDID gets an index.
    t.columns << identity() << i64("HOSPITALRECORDID") << i64("ROOMLISTID");
    t.indexes << QStringList{"HOSPITALRECORDID"};
    return t;
}

} // namespace

QList<Table> hospitalTables()
{
    // The six tables come back in the listed order. HIS_DISPOSITION keys on an Integer ID, while
    // the other inline lookups key on LargeInt.
    return {
        hospitalRecord(),
        {QStringLiteral("HIS_DISPOSITION"), {keyColumn("ID", FieldType::Integer), fix("NAME", 20)}, {}},
        {QStringLiteral("HIS_PHICCASELIST"), {keyColumn("ID", FieldType::LargeInt), fix("ICDCODE", 30)}, {}},
        roomRecord(),
        {QStringLiteral("HIS_ROOMLIST"), {keyColumn("ID", FieldType::LargeInt), fix("NAME", 30)}, {}},
        companyList(),
    };
}

} // namespace qor::schema::area
