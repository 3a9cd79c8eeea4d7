/*
 * Describes the tables of an admission's documents. Each builder lists the columns in table order
 * with the short builders, and document() adds an index on the column that ties the document to
 * its admission. The diagnosis record ties on HOSPITALRECORDID; the others use HOSPRECID.
 * HIS_ICDCODE, the code list, is written inline without document() and has no index.
 */
#include "AreaTables.h"
#include "ColumnBuilders.h"

namespace qor::schema::area {
using namespace build;

namespace {

// Sized string makers, since each() and numbered() take a function of the name alone.
auto s20 = [](const QString& n) { return str(n, 20); };
auto s100 = [](const QString& n) { return str(n, 100); };
auto s500 = [](const QString& n) { return str(n, 500); };

// Documents are found by their admission, so each admission key is indexed.
Table document(const char* name, QList<Column> columns, const char* admissionKey = "HOSPRECID")
{
    // The third member holds one index of a single column: document("HIS_PHICOB", c) indexes
    // HOSPRECID.
    return {QLatin1String(name), columns, {QStringList{QLatin1String(admissionKey)}}};
}

// Audit columns under the *ID names, used by the discharge summary, OB history and medical
// abstract. who() gives the plain names the others use. Both put the two user columns before the
// two times, unlike audit().
QList<Column> whoIds()
{
    return {i32("CREATEDBYID"), i32("UPDATEDBYID"), ts("CREATEDDATETIME"), ts("UPDATEDDATETIME")};
}
QList<Column> who()
{
    return {i32("CREATEDBY"), i32("UPDATEDBY"), ts("CREATEDDATETIME"), ts("UPDATEDDATETIME")};
}

Table dischargeSummary()
{
    // The column list is built in the argument, and << then appends the four audit columns.
    return document("HIS_PHICDISCHARGESUMMARY",
                    QList<Column>{identity(), i64("HOSPRECID"), str("BRIEFCLINICALHISTORY", 2000),
                                  str("PERTINENTLABFINDINGS", 500), memo("COURSEINTHEWARD"),
                                  memo("DISPOSITION")}
                        << whoIds());
}

Table obHistory()
{
    // AOG here is a single column, distinct from the AOG1 to AOG5 rows that numbered() adds below.
    QList<Column> c{identity(), i64("HOSPRECID"), str("LMP", 50), str("EDC", 100), str("AOG", 100)};
    c << each({"GRAVIDA", "PARAGRAVIDA", "FULLTERM", "PREMATURE", "ABORTION", "LIVING"}, s20)
      << str("HISTORYOFPRESENTILLNESS", 2000) << str("PRENATALHISTORY", 500)
      << numbered("YEAR", 1, 5, [](const QString& n) { return i32(n); })
      << numbered("PLACEOFCONF", 1, 5, s100) << numbered("AOG", 1, 5, s20)
      << numbered("MANNEROFDEL", 1, 5, s100) << numbered("PRESENTATION", 1, 5, s100)
      << numbered("COMPLICATIONS", 1, 5, s100) << numbered("G", 1, 5, s20)
      << each({"BP", "HR", "RR", "TEMP", "PATWEIGHT"}, s20)
      << each({"SKIN", "HEENT", "CHEST", "CVS", "ABDOMEN", "GENITOURINARY", "EXTRMITIES"},
              [](const QString& n) { return str(n, 200); })
      << each({"GENSURVEY", "NEURO", "PHYSICALEXAM"}, s500) << whoIds();
    return document("HIS_PHICOB", c);
}

Table medicalAbstract()
{
    // HOSPRECID is a 32-bit integer in this table, where the discharge summary and OB history use
    // 64-bit.
    QList<Column> c{identity(), i32("HOSPRECID"), str("BRIEFHISTORY", 2000)};
    c << each({"PHYSICALASSESSMENT", "IMPRESSION"}, s500) << memo("MEDICATION")
      << each({"PATPROCEDURE", "FINALDIAGNOSIS", "RECOMMENDATION"}, s500) << whoIds();
    return document("HIS_PHICMEDABSTRACT", c);
}

Table clinicalRecord()
{
    // HOSPRECID is a Float column in this table.
    QList<Column> c{identity(), dbl("HOSPRECID"), memo("PASTMEDHISTORY")};
    c << each({"FAMHISTORY", "OBSHISTORY", "NUTSTATUS", "IMMUNIZATIONS", "CHIEFCOMP"}, s500)
      << str("NOI", 2000) << each({"TOI", "POI", "DOI"}, s500)
      << each({"WT", "HT", "BP", "TEMP", "HR", "RR"}, s20)
      << each({"PAINASSESS", "NEUROEXAM"}, s500) << who();
    return document("HIS_PHICPCR", c);
}

Table claimForm3()
{
    QList<Column> c{identity(), i64("HOSPRECID"), ts("IPC"), flag("CLIN_A"), flag("CLIN_B"),
                    ts("CLIN_C_LMP"), str("CLIN_C_AOM", 100)};
    // numbered from 2 to 12 gives eleven visit rows per measure, DOV_2 to DOV_12; the TEMP_ rows
    // are one-character fixed fields.
    c << each({"CLIN_GRAVIDA", "CLIN_PARITY", "CLIN_FULLTERM", "CLIN_PREMATURE", "CLIN_ABORTION",
               "CLIN_LIVING"},
              s100)
      << flags({"OB_A", "OB_B", "OB_C", "OB_D", "OB_E", "OB_F", "OB_G", "OB_H", "OB_I"})
      << flags({"MEDRISK_A", "MEDRISK_B", "MEDRISK_C", "MEDRISK_D", "MEDRISK_E", "MEDRISK_F",
                "MEDRISK_G", "MEDRISK_H", "MEDRISK_I", "MEDRISK_J", "MEDRISK_K"})
      << fix("DEVORIENTATION", 1) << ts("EXPDATEOFDEL")
      << numbered("DOV_", 2, 12, [](const QString& n) { return ts(n); })
      << numbered("AOG_", 2, 12, s100) << numbered("WEIGHT_", 2, 12, s100)
      << numbered("CARDIAC_", 2, 12, s100) << numbered("RESPRATE_", 2, 12, s100)
      << numbered("BP_", 2, 12, s100)
      << numbered("TEMP_", 2, 12, [](const QString& n) { return fix(n, 1); })
      << ts("DELIVERYDATE") << time("DELIVERYTIME") << str("OBINDEX", 100)
      << each({"AOGBYLMP", "MANNEROFDELIVERY", "PRESENTATION", "FETALOUTCOME"},
              [](const QString& n) { return str(n, 255); })
      << str("SEX", 20) << str("BIRTHWEIGHT", 100) << str("APGARSCORE", 100)
      << ts("FOLLOWUPCONS");
    // Each item adds a pair, an _DONE flag then a 500-character _REMARKS, e.g. BREASTFEEDING_DONE
    // and BREASTFEEDING_REMARKS. The seven items give fourteen columns.
    for (const char* item : {"PERINEALWOUNDCARE", "SIGNSOFPOSTPARTUM", "BREASTFEEDING",
                             "FAMPLANNING", "PROVFAMPLANNING", "REFERREDTOPHYSICIAN",
                             "SCHEDOFFOLLOWUP"})
        c << flag(QLatin1String(item) + "_DONE") << str(QLatin1String(item) + "_REMARKS", 500);
    c << who();
    return document("HIS_PHICCF3", c);
}

Table referralLetter()
{
    // The identity here is a 32-bit integer, as in the referral form, instead of the default
    // 64-bit.
    QList<Column> c{identity(FieldType::Integer), i32("HOSPRECID"), memo("REFFEREDTO"),
                    memo("REFFEREDADDRESS"), ts("REFFEREDDATE"), time("REFFEREDTIME")};
    // memo can be passed to each() directly because it already takes just the name.
    c << each({"PATIENTNAME", "HOSPNO", "ADDRESS", "OCCUPATION"}, memo) << i32("AGE")
      << fix("SEX", 10)
      << each({"HISTORYOFPRESENTILLNESS", "PHYSICALEXAMINATION", "LATESTPHYSICALEXAMINATION",
               "COURSEINTHEWARD", "MEDICATIONGIVEN", "LABORATORYEXAMINATION", "FINALDIAGNOSIS",
               "PLANS", "REASONFORREFFERAL", "REFFEREDBY", "MEDICALDIRECTOR", "NOTEDBY"},
              memo)
      << who();
    return document("HIS_REFFERALLETTER", c);
}

Table referralForm()
{
    QList<Column> c{identity(FieldType::Integer), i32("HOSPRECID"), ts("RFDATE"), time("RFTIME")};
    c << each({"RFHCI", "RFHCIPHICNO", "RFHCIADDRESS", "RFATNDNGPHYSICIAN", "PIPATIENTNAME"}, memo)
      << ts("PIDOB") << i32("PIAGE") << memo("PIDIAGNOSIS") << memo("PIREFERRALREASON")
      << i32("PIICD10CODE") << ts("RHCIRECEIPTDATE") << time("RHCIRECEIPTTIME")
      << each({"RHCIHCI", "RHCIHCIPHICNO", "RHCCIADDRESS", "RHCIRECIEVINGPHYSCIAN", "RHCINURSE"},
              memo)
      << ts("RHCIDOB") << who();
    return document("HIS_REFFERALFORM", c);
}

Table diagnosisRecord()
{
    // The admission key is a Float flagged single precision, and it is named HOSPITALRECORDID, so
    // document() is told to index that column.
    Column admission = dbl("HOSPITALRECORDID");
    admission.singlePrecision = true;
    QList<Column> c{identity(), admission, i32("ICDID"), fix("CODE", 30), fix("DESCRIPTION", 255)};
    c << flags({"REPORTABLE", "GROUPING", "PRIMARY1"}) << i32("ORDERING") << i32("CRORDER")
      << flag("CANCELLED") << i32("CANCELLEDBY") << ts("CANCELLEDDATETIME") << who();
    return document("HIS_ICDRECORD", c, "HOSPITALRECORDID");
}

} // namespace

QList<Table> documentTables()
{
    // In the ICD code list, ID is a required primary key built with keyColumn rather than an
    // identity, and the empty braces give no index.
    return {dischargeSummary(), obHistory(), medicalAbstract(), clinicalRecord(), claimForm3(),
            referralLetter(), referralForm(), diagnosisRecord(),
            {QStringLiteral("HIS_ICDCODE"),
             {keyColumn("ID", FieldType::LargeInt), fix("CODE", 30), fix("DESCRIPTION", 255),
              flag("CANCELLED")},
             {}}};
}

} // namespace qor::schema::area
