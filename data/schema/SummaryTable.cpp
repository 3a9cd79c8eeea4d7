/*
 * Defines HIS_PHICCF4, one wide table for the clinical summary. Each local function returns a
 * group of columns: past medical history, OB-GYN history, signs and symptoms, general survey and
 * vitals, physical examination, and the columns of otherSystemColumns. summaryTables appends these
 * groups after the id, audit and history-text columns, and closes with the posting and
 * record-holder columns, then otherSystemColumns. The only index is on HOSPITALRECORDID.
 */
#include "AreaTables.h"
#include "ColumnBuilders.h"

namespace qor::schema::area {
using namespace build;

namespace {

QList<Column> pastMedicalHistory()
{
    // flags() returns a QList<Column> built from the twenty-five names, so further columns can be
    // appended with <<. PMH_OTHERSTEXT, a str of length 500, therefore comes after all of them.
    QList<Column> c = flags({"PMH_ASTHMA", "PMH_CANCERTUMOR", "PMH_CHRONICCOUGH", "PMH_DIABETES",
                             "PMH_ENDOCRINE", "PMH_EYEPROBLEMS", "PMH_FAINTINGSPELLS",
                             "PMH_FREQHEADACHES", "PMH_HEARTPROBLEMS", "PMH_HERNIA",
                             "PMH_HIGHCHOLES", "PMH_HIGHBLOOD", "PMH_JOINTPAINS",
                             "PMH_KIDNEYPROBLEMS", "PMH_MALARIA", "PMH_MENTALDISORDER",
                             "PMH_NOSETHROAT", "PMH_OPERATIONS", "PMH_OTHERLUND",
                             "PMH_STOMACHPAINS", "PMH_RHEUMATIC", "PMH_SEXUALLYTRANS",
                             "PMH_TUBERCULOSIS", "PMH_TYPHOIDFEVER", "PMH_OTHERS"});
    c << str("PMH_OTHERSTEXT", 500);
    return c;
}

QList<Column> obGynHistory()
{
    // The six history counts are str columns of length 10 rather than numeric ones, and LMP and
    // OBAPPLICABLE follow them.
    QList<Column> c = each({"GRAVIDITY", "PARITY", "FULLTERM", "PREMATURE", "ABORTION", "LIVING"},
                           [](const QString& n) { return str(n, 10); });
    c << ts("LMP") << flag("OBAPPLICABLE");
    return c;
}

QList<Column> signsAndSymptoms()
{
    QList<Column> c = flags({"ALTEREDMENTALSENSORIUM", "ABDOMINALCRAMP", "ANOREXIA",
                             "BLEEDINGGUMS", "BODYWEAKNESS", "BLURREDVISION", "CHESTPAIN",
                             "CONSTIPATION", "COUGH", "DIARRHEA", "DIZZINESS", "DYSPHAGIA",
                             "DYSPNEA", "DYSURIA", "EPISTAXIS", "FEVER", "FREQOFURINATION",
                             "HEADACHE", "HEMATEMESIS", "HEMATURIA", "HEMOPTYSIS",
                             "IRRITABILITY", "JAUNDICE", "LOWEREXTREMITYEDEMA", "MYALGIA",
                             "ORTHOPNEA", "PAIN", "PALPITATIONS", "SEIZURES", "SKINRASHES",
                             "STOOLBLOODY", "SWEATS", "URGENCYOFURINATION", "VOMITING",
                             "WEIGHTLOSS", "PERTINENT_OTHERS"});
    // The three text columns follow the whole flag block rather than sitting next to the PAIN or
    // PERTINENT_OTHERS flags, so in column order every flag of this group comes before any of its
    // text.
    c << str("PAIN_SITE", 100) << str("PERTINENT_OTHERS_STATE", 100) << str("PAINOTH", 100);
    return c;
}

QList<Column> generalSurveyAndVitals()
{
    // This group is returned directly as a braced list. Every vital value is a text column, and
    // VITALHR alone uses fix instead of str.
    return {flag("GENAWAKE"), flag("GENALTEREDSENSORIUM"), str("GENALTEREDSENSORIUMTXT", 200),
            str("SYSTOLIC", 10), str("DIALOTIC", 10), str("SYSTOLICBP", 10),
            str("DIASTOLICBP", 10), fix("VITALHR", 100), str("VITALRR", 100),
            str("VITALTEMP", 100), str("VITALBP", 100)};
}

QList<Column> physicalExamination()
{
    QList<Column> c;
    // Each body region adds a flags() block followed by one memo() column, in prefix order
    // HEEN/HEENT, CHEST, CVS, ABD, GU, SKIN and NEURO. The lone SKINDECMO flag comes last.
    c << flags({"HEENTEN", "HEENTPALE", "HEENTICTERIC", "HEENTSUNKENEB", "HEENABNORMALPR",
                "HEENCERVICALLYMP", "HEENDRYMUCUS", "HEENSUNKENFON"})
      << memo("HEENOTH")
      << flags({"CHESTEN", "CHESTASYM", "CHESTINTER", "CHESTWHEEZING", "CHESTRALES",
                "CHESTLUMPS", "CHESTDECREASEDBS"})
      << memo("CHESOTHERS")
      << flags({"CVSEN", "CVSIRREG", "CVSPERI", "CVSDISPLACED", "CVSHEAVES", "CVSMURMUR",
                "CVSMUFFLED"})
      << memo("CVSOTHERS")
      << flags({"ABDEN", "ABDRIGIDITY", "ABDMASS", "ABDLYMPANITIC", "ABDUTERINE", "ABDTENDER",
                "ABDHYPERACTIVE"})
      << memo("ABDOTHERS") << flags({"GUEN", "GUDISCHARGE", "GUCERVICAL", "GUBLOOD"})
      << memo("GUOTHERS")
      << flags({"SKINEN", "SKINPOOR", "SKINWEAK", "SKINMUSCLES", "SKINCYANOSIS", "SKINPALE",
                "SKINCOLD", "SKINEDEMA", "SKINCLUBBING", "SKINPETECHIAE"})
      << memo("SKINOTHERS")
      << flags({"NEUROEN", "NEUROGAIT", "NEUROPOSITION", "NEUROSENSATION", "NEUROPOORMEMORY",
                "NEUROPOORMUSCLE", "NEUROPOORCOORDINATION", "NEUROREFLEXES"})
      << memo("NEUROOTHERS") << flag("SKINDECMO");
    return c;
}

// Columns the hospital system keeps on the summary that this program leaves alone.
QList<Column> otherSystemColumns()
{
    QList<Column> c;
    // The groups mix flags, str and each() in the order written. str("VITALWEIGHT") and
    // str("VITALSATURATION") pass no size, so they take the default length of str's second
    // parameter.
    c << flags({"BLOODYSTOOLS", "MUCOIDSTOOLS", "BLACKTARRYSTOOLS", "LOWEREXTREMITYCRAMPS",
                "CALFLEGPAIN", "CHANGEINBOWELHABITS"})
      << str("OTHERS", 200)
      << flags({"CHILLS", "NAUSEA", "INCSLEEPINGTIME", "INCIRRITABILITY", "DROWSINESS",
                "NAPEPAIN", "WEAKNESS", "FATIGUE", "LETHARGIC", "SPUTUM", "SYNCOPE",
                "SHORTNESSOFBREATH", "WHEEZING", "FLANKPAIN", "EPIGASTRICPAIN", "HYPOGASTRIC",
                "RUQPAIN", "ABDOMINALPAIN", "LOWERBACKPAIN", "ABDOMINALBLOATING",
                "ABDOMINALDISTENTION"})
      << str("OBGYNHISTORY", 255)
      << flags({"ANEMIA", "BREATHLESSNESS", "COUGHPROD", "LEGCRAMPS", "PHOTOPHOBIA",
                "STOOLWATERY"})
      << str("VITALCR", 100) << flags({"HEENCOUGHDRY", "CVSTACHY", "CVSBRAD", "CVSTHRILLS", "SKINSWELLING"})
      << each({"OBGYN_G", "OBGYN_P", "OBGYN_1", "OBGYN_2", "OBGYN_3", "OBGYN_4", "OBGYN_LMP"},
              [](const QString& n) { return str(n, 100); })
      << str("OBGYN_NA", 1) << str("VITALWEIGHT") << str("VITALSATURATION");
    return c;
}

} // namespace

QList<Table> summaryTables()
{
    Table t{QStringLiteral("HIS_PHICCF4"), {}, {}};
    // Here audit() takes no names, unlike the three-name call on HIS_DOCTORSORDER. Each helper's
    // QList is appended whole in call order, so otherSystemColumns ends up last in the table.
    t.columns << identity() << dbl("HOSPITALRECORDID") << audit()
              << str("HISTORYOFPRESENTILLNESS", 2000) << str("PERTINENTMEDHISTORY", 2000)
              << pastMedicalHistory() << obGynHistory() << signsAndSymptoms()
              << generalSurveyAndVitals() << physicalExamination()
              << flags({"NOMEDS", "OPD", "NB", "WB"}) << flag("CF4POSTED") << i32("CF4POSTEDBY")
              << ts("CF4POSTEDDATETIME") << str("UNPOSTREMARKS", 500) << i32("QORID")
              << str("QORNAME", 100) << i32("RECORDHOLDERID") << str("RECORDHOLDERNAME", 50)
              << str("RECORDHOLDERIP", 25) << ts("RECORDHOLDERTIME") << otherSystemColumns();
    t.indexes << QStringList{"HOSPITALRECORDID"};
    // The single table is wrapped in a one-element list so the function returns QList<Table>, as
    // hospitalTables and orderTables do.
    return {t};
}

} // namespace qor::schema::area
