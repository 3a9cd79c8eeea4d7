/*
 * Defines the statements and field lists of the hospital-record datasets and builds them all on
 * one Database. Each Query gets a name, a statement split into entries, an index into those
 * entries and a field list; qry_HospRec and qry_PatRec also get an UpdateSpec on
 * HIS_HOSPITALRECORD. In every statement here the index points at an empty entry, for example 3 in
 * the patient list's six entries and 5 in brw_Patient's seven. The patient list's entries and
 * fields come from helpers, so brw_IpdList, brw_IpdAdmission and the separate search built from
 * ipdListQuery share one definition.
 */
#include "HospitalDatasets.h"

#include "FieldListHelpers.h"

namespace qor::dm1 {

namespace {

// These are builders shared by the field lists below. fix30 gives the 30-wide fixed text used for
// name and address parts. marker and calcText wrap sized text in fCalc, and digit wraps an integer
// in fCalc. calcText returns a builder so that it can be handed to each() and numbered().
auto fix30 = [](const QString& n) { return fFix(n, 30); };
auto marker = [](const QString& n) { return fCalc(fStr(n, 1)); };
auto digit = [](const QString& n) { return fCalc(fInt(n)); };
auto calcText = [](int size) { return [size](const QString& n) { return fCalc(fStr(n, size)); }; };

// Each fCalc field here (PATNAME, TRANSYES, TRANSNO, DATE, ADMITTED, CF4POSTED, MEDABSDISCHARGE,
// DISPOSITION, ADRESS) names a column that ipdListLines does not select. Every other field matches
// a selected column, so keep the two lists in step when adding a column.
FieldList ipdListFields()
{
    return FieldList{fCalc(fStr(QStringLiteral("PATNAME"), 100)), fCalc(fStr(QStringLiteral("TRANSYES"), 1)),
                     fCalc(fStr(QStringLiteral("TRANSNO"), 1)), fId()}
        + each({"LASTNAME", "FIRSTNAME", "MIDDLENAME"}, fix30)
        + FieldList{fTs(QStringLiteral("DATETIMEADMITTED")), fTs(QStringLiteral("DATETIMEDISCHARGED")),
                    fFix(QStringLiteral("ADMITINGDIAGNOSIS"), 255), fFix(QStringLiteral("ATNDGPHYSNAME"), 60),
                    fStr(QStringLiteral("NAMEREFHCI"), 100), fStr(QStringLiteral("TRANSREASON"), 255),
                    fFix(QStringLiteral("ADMISSIONTYPE"), 3), fFix(QStringLiteral("PRINCIPALDIAGNOSIS"), 255),
                    fCalc(fStr(QStringLiteral("DATE"), 20)), fCalc(fStr(QStringLiteral("ADMITTED"), 20)),
                    fCalc(fStr(QStringLiteral("CF4POSTED"), 1)), fFix(QStringLiteral("CASENO"), 10),
                    fCalc(fStr(QStringLiteral("MEDABSDISCHARGE"), 50)), fStr(QStringLiteral("NURSE"), 200),
                    fFix(QStringLiteral("AGE"), 4), fFix(QStringLiteral("OCCUPATION"), 30),
                    fFix(QStringLiteral("SEX"), 10), fInt(QStringLiteral("DISPOSITIONID")),
                    fTs(QStringLiteral("DOB")), fInt(QStringLiteral("AGEYY"))}
        + each({"NOSTREET", "BARANGAY", "CITY", "PROVINCE"}, fix30)
        + FieldList{fCalc(fStr(QStringLiteral("DISPOSITION"), 55)), fCalc(fStr(QStringLiteral("ADRESS"), 255)),
                    fFix(QStringLiteral("ZIPCODE"), 10)};
}

QStringList ipdListLines()
{
    // Entries 2 to 4 are empty, and the index 3 passed with this statement points at the middle
    // one, between FROM and ORDER BY D.ID DESC.
    return {QStringLiteral("SELECT D.ID, D.LASTNAME, D.FIRSTNAME,D.NURSE, D.MIDDLENAME, D.DATETIMEADMITTED, "
                           "D.DATETIMEDISCHARGED, D.ADMITINGDIAGNOSIS, D.ATNDGPHYSNAME,D.AGE,D.OCCUPATION,"
                           "D.SEX, D.DISPOSITIONID,D.NAMEREFHCI, D.TRANSREASON,D.DOB,D.AGEYY, "
                           "D.ADMISSIONTYPE, D.PRINCIPALDIAGNOSIS,D.CASENO, D.NOSTREET, "
                           "D.BARANGAY,D.CITY,PROVINCE,D.ZIPCODE"),
            QStringLiteral("FROM HIS_HOSPITALRECORD D"), QString(), QString(), QString(),
            QStringLiteral("ORDER BY D.ID DESC")};
}

// One box per digit of the admission (ADM) or discharge (DIS) moment.
FieldList momentBoxes(const QString& prefix)
{
    // For the prefix ADM this yields fourteen fields: ADMM1 through ADMMIN2 as twelve digit
    // fields, then the markers ADMAM and ADMPM. None of them is a column of brw_Patient's SELECT.
    FieldList f;
    for (const char* part : {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4", "H1", "H2", "MIN1", "MIN2"})
        f << digit(prefix + QLatin1String(part));
    f << marker(prefix + QStringLiteral("AM")) << marker(prefix + QStringLiteral("PM"));
    return f;
}

FieldList patientFields()
{
    // The sex and outcome markers, both sets of moment boxes, MI and the four time texts are not
    // read by the SELECT. The fRO fields DISPOSITION, ICDCODE1, ICDCODE2 and AGEYY are each
    // supplied by a join or by the AGE AS AGEYY alias.
    return FieldList{marker(QStringLiteral("SEXM")), marker(QStringLiteral("SEXF"))} + momentBoxes(QStringLiteral("ADM"))
        + momentBoxes(QStringLiteral("DIS"))
        + FieldList{fStr(QStringLiteral("NAMEREFHCI"), 100), fStr(QStringLiteral("TRANSREASON"), 255),
                    marker(QStringLiteral("TRANSNO")), marker(QStringLiteral("TRANSYES")),
                    fRO(fFix(QStringLiteral("DISPOSITION"), 20))}
        + each({"IMPROVED", "HAMA", "EXPIRED", "ABSCONDED", "TRANSFERRED"}, marker)
        + FieldList{fId()} + each({"LASTNAME", "FIRSTNAME", "MIDDLENAME"}, fix30)
        + FieldList{fFix(QStringLiteral("SUFFIX"), 5), fTs(QStringLiteral("DATETIMEADMITTED")),
                    fTs(QStringLiteral("DATETIMEDISCHARGED")), fFix(QStringLiteral("CHIEFCOMPLAINT"), 255),
                    fFix(QStringLiteral("ADMITINGDIAGNOSIS"), 255), fFix(QStringLiteral("PRINCIPALDIAGNOSIS"), 255),
                    fFix(QStringLiteral("SEX"), 10), fRO(fFix(QStringLiteral("ICDCODE1"), 30)),
                    fRO(fFix(QStringLiteral("ICDCODE2"), 30)), fFix(QStringLiteral("PHICIDNO"), 30),
                    fCalc(fStr(QStringLiteral("MI"), 2)), fFix(QStringLiteral("ROOMNAME"), 30),
                    fFix(QStringLiteral("CASENO"), 10), fRO(fFix(QStringLiteral("AGEYY"), 4))}
        + each({"ADMTIME", "DISTIME", "ADMTIMEPM", "DISTIMEPM"}, calcText(10))
        + FieldList{fFix(QStringLiteral("PHICPATIDNO"), 30)};
}

FieldList addressParts() { return each({"NOSTREET", "BARANGAY", "CITY", "PROVINCE"}, fix30); }

QStringList clockLines(const char* from, const char* last)
{
    // Builds a four-entry statement that reads only the server's CURRENT_TIMESTAMP as NOW. The
    // caller picks the FROM entry and the last entry, and entry 2 stays empty for the index 2 that
    // both clock datasets pass.
    return {QStringLiteral("SELECT CURRENT_TIMESTAMP AS NOW"), QLatin1String(from), QString(), QLatin1String(last)};
}

FieldList clockFields() { return {fRO(fTs(QStringLiteral("NOW")))}; }

} // namespace

QueryDef ipdListQuery()
{
    // The empty last member is where qry_HospRec and qry_PatRec pass an UpdateSpec; the list gets
    // none.
    return {QStringLiteral("brw_IpdList"), ipdListLines(), 3, ipdListFields(), {}};
}

HospitalDatasets::HospitalDatasets(Database* db)
    : brw_IpdList(db, ipdListQuery()),
      brw_IpdAdmission(db, QStringLiteral("brw_IpdAdmission"), ipdListLines(), 3, ipdListFields()),
      brw_Patient(db, QStringLiteral("brw_Patient"),
                  {QStringLiteral("SELECT D.ID, D.LASTNAME, D.FIRSTNAME, D.MIDDLENAME, D.SUFFIX, D.DATETIMEADMITTED, "
                                  "D.DATETIMEDISCHARGED, D.CHIEFCOMPLAINT, D.ADMITINGDIAGNOSIS, D.PRINCIPALDIAGNOSIS, "
                                  "D.SEX, D.PHICIDNO, D.PHICPATIDNO, D.ROOMNAME, D.CASENO, D.AGE AS AGEYY, "
                                  "D.NAMEREFHCI, D.TRANSREASON, DISP.NAME AS DISPOSITION, "
                                  "C1.ICDCODE AS ICDCODE1, C2.ICDCODE AS ICDCODE2"),
                   QStringLiteral("FROM HIS_HOSPITALRECORD D"),
                   QStringLiteral("LEFT JOIN HIS_PHICCASELIST C1 ON C1.ID = D.PHICCLASSID"),
                   QStringLiteral("LEFT JOIN HIS_PHICCASELIST C2 ON C2.ID = D.PHICCLASSID2"),
                   QStringLiteral("LEFT JOIN HIS_DISPOSITION DISP ON DISP.ID = D.DISPOSITIONID"), QString(),
                   QStringLiteral(";")},
                  5, patientFields()),
      qry_HospRec(db, QStringLiteral("qry_HospRec"),
                  {QStringLiteral("SELECT H.ID, H.CHIEFCOMPLAINT, H.PERTINENTMEDHISTORY, H.CLINICHISTORY, "
                                  "H.DISPOSITIONID, D.NAME AS DISPOSITION, H.NOSTREET, H.BARANGAY, H.CITY, "
                                  "H.PROVINCE, H.SEX"),
                   QStringLiteral("FROM HIS_HOSPITALRECORD H"),
                   QStringLiteral("LEFT JOIN HIS_DISPOSITION D ON D.ID = H.DISPOSITIONID"), QString(),
                   QStringLiteral(";")},
                  3,
                  FieldList{fId(), fFix(QStringLiteral("PERTINENTMEDHISTORY"), 255),
                            fFix(QStringLiteral("CLINICHISTORY"), 255), fInt(QStringLiteral("DISPOSITIONID")),
                            fRO(fFix(QStringLiteral("DISPOSITION"), 20)), fFix(QStringLiteral("CHIEFCOMPLAINT"), 255)}
                      + addressParts()
                      + FieldList{fCalc(fStr(QStringLiteral("ADDRESS"), 100)), fFix(QStringLiteral("SEX"), 10),
                                  fCalc(fStr(QStringLiteral("GENDER"), 20))},
                  UpdateSpec{QStringLiteral("HIS_HOSPITALRECORD")}),
      qry_PatRec(db, QStringLiteral("qry_PatRec"),
                 {QStringLiteral("SELECT ID, CF4POSTED, CF4POSTEDBY, CF4POSTEDDATETIME"),
                  QStringLiteral("FROM HIS_HOSPITALRECORD"), QString(), QStringLiteral(";")},
                 2,
                 {fId(), fFix(QStringLiteral("CF4POSTED"), 1), fInt(QStringLiteral("CF4POSTEDBY")),
                  fTs(QStringLiteral("CF4POSTEDDATETIME"))},
                 UpdateSpec{QStringLiteral("HIS_HOSPITALRECORD")}),
      qry_RoomRec(db, QStringLiteral("qry_RoomRec"),
                  {QStringLiteral("SELECT HIS_ROOMRECORD.ID, HIS_ROOMLIST.NAME AS ROOM"),
                   QStringLiteral("FROM HIS_ROOMRECORD"),
                   QStringLiteral("INNER JOIN HIS_ROOMLIST ON HIS_ROOMLIST.ID = HIS_ROOMRECORD.ROOMLISTID"), QString(),
                   QStringLiteral("ORDER BY HIS_ROOMRECORD.ID DESC")},
                  3, {fId(), fRO(fFix(QStringLiteral("ROOM"), 30))}),
      brw_HCI(db, QStringLiteral("brw_HCI"),
              {QStringLiteral("SELECT NAME AS HOSPITAL, PHICACCREDITATIONNO, NOSTREET, BARANGAY, CITY, PROVINCE, "
                              "ZIPCODE"),
               QStringLiteral("FROM SYS_COMPANYLIST"), QString(), QStringLiteral(";")},
              2,
              FieldList{fCalc(fStr(QStringLiteral("ADDRESS"), 100)), fFix(QStringLiteral("HOSPITAL"), 50),
                        fStr(QStringLiteral("PHICACCREDITATIONNO"), 50)}
                  + addressParts() + FieldList{fFix(QStringLiteral("ZIPCODE"), 10)}
                  + numbered(QStringLiteral("ACC"), 1, 9, calcText(1))),
      brw_CompanyInfo(db, QStringLiteral("brw_CompanyInfo"),
                      {QStringLiteral("SELECT *"), QStringLiteral("FROM SYS_COMPANYLIST"), QString(),
                       QStringLiteral("ORDER BY ID")},
                      2, schema::fieldsOf(QStringLiteral("SYS_COMPANYLIST"), {QStringLiteral("EADD")})),
      brw_syscompanylist(db, QStringLiteral("brw_syscompanylist"),
                         {QStringLiteral("SELECT *"), QStringLiteral("FROM SYS_COMPANYLIST"), QString(),
                          QStringLiteral(";")},
                         2, schema::fieldsOf(QStringLiteral("SYS_COMPANYLIST"))),
      brw_ServerDateTime(db, QStringLiteral("brw_ServerDateTime"), clockLines("from sys_companylist", "order by id"), 2,
                         clockFields()),
      brw_ST(db, QStringLiteral("brw_ST"), clockLines("FROM SYS_COMPANYLIST", ";"), 2, clockFields())
{
}

// Lists all eleven members in declaration order. A member added to the struct is missing from this
// list until it is also added here.
QList<Dataset*> HospitalDatasets::datasets()
{
    return {&brw_IpdList, &brw_IpdAdmission, &brw_Patient, &qry_HospRec, &qry_PatRec, &qry_RoomRec, &brw_HCI, &brw_CompanyInfo,
            &brw_syscompanylist, &brw_ServerDateTime, &brw_ST};
}

} // namespace qor::dm1
