/*
 * Builds the datasets of the clinical summary area over table HIS_PHICCF4. qry_RFA holds the row
 * being edited, and brw_RFA and brw_RFAStatus read summaries joined to HIS_HOSPITALRECORD for the
 * patient list. qry_RecordHolder reads the record-holder stamp and the posting columns, and tb_RFA
 * is an in-memory print image laid out by printImageFields. Each query text is given as lines with
 * one empty line, and the number passed with it matches that empty line's index: 2 after SELECT
 * and FROM, 3 when a JOIN line comes first.
 */
#include "SummaryDatasets.h"

#include "FieldListHelpers.h"
#include "PrintImageFlags.h"

namespace qor::dm1 {

namespace {

// Used to fetch column lists from the schema and as the table that qry_RFA and qry_RecordHolder
// write back to.
const QString kSummaryTable = QStringLiteral("HIS_PHICCF4");

// Texts the print image copies from the summary (VITALBP is composed from SYSTOLIC/DIALOTIC).
constexpr const char* kPrintTexts[] = {
    "PAIN_SITE", "PERTINENT_OTHERS_STATE", "VITALHR", "VITALRR", "VITALTEMP", "VITALBP",
    "HEENOTH", "CHESOTHERS", "CVSOTHERS", "ABDOTHERS", "GUOTHERS", "SKINOTHERS",
    "NEUROOTHERS", "GENALTEREDSENSORIUMTXT",
};

// Columns of the summary the program keeps but never edits; the print image declares them
// too and leaves them empty.
constexpr const char* kUnusedFlags[] = {
    "BLOODYSTOOLS", "MUCOIDSTOOLS", "BLACKTARRYSTOOLS", "LOWEREXTREMITYCRAMPS", "CALFLEGPAIN",
    "CHANGEINBOWELHABITS", "CHILLS", "NAUSEA", "INCSLEEPINGTIME", "INCIRRITABILITY",
    "DROWSINESS", "NAPEPAIN", "WEAKNESS", "FATIGUE", "LETHARGIC", "SPUTUM", "SYNCOPE",
    "SHORTNESSOFBREATH", "WHEEZING", "FLANKPAIN", "EPIGASTRICPAIN", "HYPOGASTRIC", "RUQPAIN",
    "ABDOMINALPAIN", "LOWERBACKPAIN", "ABDOMINALBLOATING", "ABDOMINALDISTENTION", "ANEMIA",
    "BREATHLESSNESS", "COUGHPROD", "LEGCRAMPS", "PHOTOPHOBIA", "STOOLWATERY", "HEENCOUGHDRY",
    "CVSTACHY", "CVSBRAD", "CVSTHRILLS", "SKINSWELLING",
};

// A column of the print image with its declared text width.
struct SizedText {
    const char* column;
    int size;
};

// Widths as the print image declares them; OBGYN_NA is a single character, like the flags.
constexpr SizedText kUnusedTexts[] = {
    {"OTHERS", 200},  {"VITALCR", 100}, {"OBGYN_G", 100}, {"OBGYN_P", 100},
    {"OBGYN_1", 100}, {"OBGYN_2", 100}, {"OBGYN_3", 100}, {"OBGYN_4", 100},
    {"OBGYN_LMP", 100}, {"OBGYN_NA", 1},
};

} // namespace

// Field order is flags first, then copied texts, the three 255-wide history texts, the created and
// updated stamps, and last the unused flags and texts.
FieldList printImageFields()
{
    FieldList f;
    // Every printed flag becomes a one-character string field.
    auto flag = [&f](const char* column) { f << fStr(QLatin1String(column), 1); };
    for (const char* column : printImageFlagColumns())
        flag(column);
    // Each copied text gets width 100, VITALBP included, even though it is composed rather than
    // read from one column.
    for (const char* text : kPrintTexts)
        f << fStr(QLatin1String(text), 100);

    f << fStr(QStringLiteral("PERTINENTMEDHISTORY"), 255) << fStr(QStringLiteral("HISTORYOFPRESENTILLNESS"), 255)
      << fStr(QStringLiteral("OBGYNHISTORY"), 255) << fInt(QStringLiteral("CREATEDBY"))
      << fInt(QStringLiteral("UPDATEDBY")) << fTs(QStringLiteral("CREATEDDATETIME"))
      << fTs(QStringLiteral("UPDATEDDATETIME"));
    // The unused flags are declared with fFix, a one-character fixed field, unlike the printed
    // flags declared with fStr.
    for (const char* column : kUnusedFlags)
        f << fFix(QLatin1String(column), 1);
    for (const SizedText& t : kUnusedTexts)
        f << fStr(QLatin1String(t.column), t.size);
    return f;
}

// Only the admission key and CF4POSTED are read. The inner join drops summaries whose admission
// row is gone. Ordering by CF4.ID puts an admission's lowest summary id first, the same row
// copyPostingToAdmission takes from qry_RecordHolder.
QueryDef summaryStatusQuery()
{
    return {QStringLiteral("brw_RFAStatus"),
            {QStringLiteral("SELECT CF4.HOSPITALRECORDID, CF4.CF4POSTED"), QStringLiteral("FROM HIS_PHICCF4 CF4"),
             QStringLiteral("INNER JOIN HIS_HOSPITALRECORD HOSP ON HOSP.ID = CF4.HOSPITALRECORDID"), QString(),
             QStringLiteral("ORDER BY CF4.ID")},
            3,
            {fFloat(QStringLiteral("HOSPITALRECORDID")), fFix(QStringLiteral("CF4POSTED"), 1)},
            {}};
}

// qry_RFA and qry_RecordHolder get an UpdateSpec on the summary table and can write back; brw_RFA
// is given none. qry_RFA also carries a calculated one-character OBGYN_NAY field.
SummaryDatasets::SummaryDatasets(Database* db)
    : qry_RFA(db, QStringLiteral("qry_RFA"),
              {QStringLiteral("SELECT *"), QStringLiteral("FROM HIS_PHICCF4"), QString(), QStringLiteral("ORDER BY ID")},
              2,
              schema::fieldsOf(kSummaryTable, {QStringLiteral("VITALWEIGHT"), QStringLiteral("VITALSATURATION")})
                  << fCalc(fStr(QStringLiteral("OBGYN_NAY"), 1)),
              UpdateSpec{kSummaryTable}),
      brw_RFA(db, QStringLiteral("brw_RFA"),
              {QStringLiteral("SELECT CF4.*"), QStringLiteral("FROM HIS_PHICCF4 CF4"),
               QStringLiteral("INNER JOIN HIS_HOSPITALRECORD HOSP ON HOSP.ID = CF4.HOSPITALRECORDID"), QString(),
               QStringLiteral("ORDER BY CF4.ID")},
              3, schema::fieldsOf(kSummaryTable)),
      brw_RFAStatus(db, summaryStatusQuery()),
      qry_RecordHolder(db, QStringLiteral("qry_RecordHolder"),
                       {QStringLiteral("SELECT ID, HOSPITALRECORDID, RECORDHOLDERID, "
                                       "RECORDHOLDERNAME,RECORDHOLDERIP,RECORDHOLDERTIME, "
                                       "CF4POSTED, CF4POSTEDBY, CF4POSTEDDATETIME"),
                        QStringLiteral("FROM HIS_PHICCF4"), QString(), QStringLiteral("ORDER BY ID")},
                       2,
                       // The posting columns as stored, read only: what the admission row copies.
                       {fId(), fFloat(QStringLiteral("HOSPITALRECORDID")), fInt(QStringLiteral("RECORDHOLDERID")),
                        fStr(QStringLiteral("RECORDHOLDERNAME"), 50), fStr(QStringLiteral("RECORDHOLDERIP"), 25),
                        fTs(QStringLiteral("RECORDHOLDERTIME")), fRO(fFix(QStringLiteral("CF4POSTED"), 1)),
                        fRO(fInt(QStringLiteral("CF4POSTEDBY"))), fRO(fTs(QStringLiteral("CF4POSTEDDATETIME")))},
                       UpdateSpec{kSummaryTable}),
      tb_RFA(QStringLiteral("tb_RFA"), printImageFields(), true)
{
}

// A dataset added to the struct is listed only once it is also added here.
QList<Dataset*> SummaryDatasets::datasets()
{
    return {&qry_RFA, &brw_RFA, &brw_RFAStatus, &qry_RecordHolder, &tb_RFA};
}

} // namespace qor::dm1
