// Every document besides the CF4 printed from a stored admission and read back from the PDF:
// each form's fixture rows, and the words expected on each page inside a field's box, the box
// taken from the form's template (for a field of a band, where the layout put the band, within
// the field's own columns and the page's flow). Ticks show ink inside their boxes or none, and
// long texts print whole. A form joins by adding its case to the table.
#include "Cf4Fixture.h"

#include "DocumentPreparation.h"
#include "PageOutput.h"
#include "ReadBack.h"
#include "StoredAdmission.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>

#include <algorithm>

namespace qor::test {
namespace {

using report::test::PdfWord;
using report::test::pdfPageTexts;
using report::test::pdfWords;

// Builds a text of `times` numbered words joined by single spaces, the count starting at 1, so
// longText("W", 3) gives "W1 W2 W3". Because every word is distinct, a case can check the first
// and the last word on their own, and WholeText can find the first word that went missing or out
// of order.
QString longText(const QString& word, int times)
{
    QStringList words;
    // The count runs from 1 to `times` inclusive, so the last word carries the count itself: 120
    // times gives WARDNOTE120.
    for (int i = 1; i <= times; ++i)
        words << QStringLiteral("%1%2").arg(word).arg(i);
    return words.join(QLatin1Char(' '));
}

// One row to insert for a case's admission. addRows adds the admission id to `values` under the
// column that the table uses.
struct Rows {
    // The table's name in the database. It also decides which id column addRows fills in.
    const char* table;
    QVariantMap values; // HOSPRECID or HOSPITALRECORDID is added
};

// A word check. Each word is looked for on its own, and the order among the words is not checked
// here.
struct Expect {
    int page;       // 0-based
    QString field;  // "db_DS.BRIEFCLINICALHISTORY" or a named box ("MEMO16"): the words lie in its box;
                    // empty: anywhere on the page (the form's own captions)
    QStringList words;
};

// A check box on a page. The page is rendered to an image and the ink inside the box is counted,
// with the box first shrunk past its printed outline.
struct Tick {
    // 0-based, as in Expect.
    int page;
    // Named the same way as Expect::field. It must resolve to exactly one box on its page, or the
    // test stops.
    const char* field;
    bool set; // a check mark inside the box, or the box left blank
};

// Catches texts that are cut short, or that lose or repeat words where they break across boxes or
// pages.
struct WholeText {
    // The boxes are looked up on every page of the document, with the text's first word as the
    // filter for band placements.
    const char* field;
    QString text; // every word inside the field's boxes, in order, over all the pages
};

// One entry of the document table. Every entry gets its own admission, so rows from one case never
// show up in another.
struct DocumentCase {
    // Given to SCOPED_TRACE, so every failure names the case it came from.
    const char* name;
    // The short name passed to Tf_Report::reportNumber. It also names the exported PDF file.
    const char* document;
    QVector<Rows> rows;
    // The expected page count of the PDF. The document's own page count must equal the PDF's.
    int pages;
    // Looked up page by page. The same field may appear in several entries, as
    // db_MedAbstract.TITLE does, because each entry filters the band rows by its own words.
    QVector<Expect> expected;
    QStringList absent; // words printed nowhere
    // Listed only for forms that print check boxes, which is where a wrong flag mapping would
    // show.
    QVector<Tick> ticks;
    // Listed for fields whose text is made to overflow a page, a box or a stored length.
    QVector<WholeText> whole;
    QVariantMap summary; // columns of the admission's clinical summary besides the fixture's
};

// Builds the table anew on each call. Each long text is sized against the limit noted beside it.
// Every case follows the field order of DocumentCase: name, document, rows, pages, expected words,
// absent words, ticks, whole texts and summary columns.
QVector<DocumentCase> documentCases()
{
    // 120 words come to 1331 characters: nine words of 9 characters, 90 of 10 and 21 of 11, plus
    // 119 spaces. The second discharge case expects this to push the course onto page 2.
    const QString ward = longText(QStringLiteral("WARDNOTE"), 120);
    // Worked out: nine words of 12 characters, 90 of 13 and 21 of 14 make 1572 characters, plus
    // 119 spaces, for 1691 in all.
    const QString history = longText(QStringLiteral("HISTORYWORD"), 120); // past 1000 characters
    // Worked out: nine words of 11 characters and 31 of 12 make 471 characters, plus 39 spaces,
    // for 510 in all.
    const QString reason = longText(QStringLiteral("REASONWORD"), 40);    // past 255 characters
    // 1000 words, so the letter's course must run past page 1. Its first word is expected on page
    // 1 and its last on page 2.
    const QString letterCourse = longText(QStringLiteral("COURSENOTE"), 1000); // past one page
    // The flag value stored in the columns that drive the tick boxes. For the clinical record,
    // these flags go into the admission's clinical summary through `summary` rather than into a
    // fixture row.
    const QVariant y = QStringLiteral("Y");
    // In the first discharge case, "(see" and "CONT.)" must be absent because the course fits on
    // page 1. The second case expects "(see page 2)" instead. The OB case stores G1 but expects
    // "GEEONE" nowhere, and the CF3 case checks dates split into single-digit boxes, one digit per
    // field.
    return {
        {"discharge summary that fits on page 1", "discharge",
         {{"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", "IMPROVED ON IV ANTIBIOTICS"},
                                        {"BRIEFCLINICALHISTORY", "FEVER FOR TWO DAYS"},
                                        {"PERTINENTLABFINDINGS", "WBC 15000"}}}},
         1,
         {{0, "db_HCI.HOSPITAL", {"SAN", "ISIDRO", "DEMO", "GENERAL", "HOSPITAL"}},
          {0, "db_Patient.LASTNAME", {"VILLAFUERTE"}}, {0, "db_Patient.FIRSTNAME", {"LEONORA"}},
          {0, "db_Patient.MI", {"S."}}, {0, "db_Patient.SEX", {"FEMALE"}}, {0, "db_Patient.AGEYY", {"47"}},
          {0, "db_Patient.DATETIMEADMITTED", {"03/01/2024", "08:30", "AM"}},
          {0, "db_Patient.DATETIMEDISCHARGED", {"03/05/2024", "02:45", "PM"}},
          {0, "db_IPD.ATNDGPHYSNAME", {"DR.", "HERMINIO", "QUISUMBING"}},
          {0, "db_Patient.ADMITINGDIAGNOSIS", {"ACUTE", "PYELONEPHRITIS"}},
          {0, "db_Patient.PRINCIPALDIAGNOSIS", {"ACUTE", "PYELONEPHRITIS,", "LEFT"}},
          {0, "db_HospRec.CHIEFCOMPLAINT", {"FLANK", "PAIN", "AND", "FEVER"}},
          {0, "db_DS.BRIEFCLINICALHISTORY", {"FEVER", "FOR", "TWO", "DAYS"}},
          {0, "db_DS.PERTINENTLABFINDINGS", {"WBC", "15000"}},
          {0, "MEMO16", {"IMPROVED", "ON", "IV", "ANTIBIOTICS"}},
          {0, "db_HospRec.DISPOSITION", {"IMPROVED"}},
          {0, "MEMO24", {"Page", "1", "of", "1"}}},
         {"(see", "CONT.)"},
         {},
         {},
         {}},
        {"discharge summary continued on page 2", "discharge",
         {{"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", ward}}}},
         2,
         {{0, "MEMO16", {"(see", "page", "2)"}}, {0, "MEMO24", {"Page", "1", "of", "2"}},
          {0, "db_HospRec.DISPOSITION", {"IMPROVED"}},
          {1, "", {"COURSE", "(CONT.)", "Page", "2", "of", "2"}},
          {1, "db_HCI.HOSPITAL", {"SAN", "ISIDRO"}}, {1, "db_IPD.PATNAME", {"VILLAFUERTE,"}},
          {1, "db_DS.COURSEINTHEWARD", {"WARDNOTE1", "WARDNOTE120"}}},
         {},
         {},
         {{"db_DS.COURSEINTHEWARD", ward}},
         {}},
        {"medical abstract with empty sections and a long history", "abstract",
         {{"HIS_PHICMEDABSTRACT", {{"BRIEFHISTORY", history}, {"IMPRESSION", "URINARY TRACT INFECTION"}}}},
         1,
         {{0, "", {"MEDICAL", "ABSTRACT", "ORDER", "RECORDING", "F-HD-07.00", "PHYSICIAN", "SIGNATURE"}},
          {0, "db_HCI.HOSPITAL", {"SAN", "ISIDRO"}}, {0, "db_IPD.PATNAME", {"VILLAFUERTE,", "LEONORA", "SAMSON"}},
          {0, "db_Patient.AGEYY", {"47"}}, {0, "db_Patient.SEX", {"FEMALE"}},
          {0, "db_IPD.ADMITTED", {"03/01/2024"}}, {0, "db_IPD.MEDABSDISCHARGE", {"03/05/2024"}},
          {0, "db_MedAbstract.TITLE", {"1.", "BRIEF", "HISTORY"}}, {0, "db_MedAbstract.TITLE", {"3.", "IMPRESSION"}},
          {0, "db_MedAbstract.TITLE", {"7.", "RECOMMENDATION"}},
          {0, "db_MedAbstract.CONTENT", {"HISTORYWORD1", "HISTORYWORD120"}},
          {0, "db_MedAbstract.CONTENT", {"URINARY", "TRACT", "INFECTION"}}},
         {},
         {},
         {{"db_MedAbstract.CONTENT", history}},
         {}},
        {"clinical record with its check boxes", "pcr",
         {{"HIS_PHICPCR", {{"PASTMEDHISTORY", "HYPERTENSION SINCE 2010"}, {"FAMHISTORY", "DIABETIC MOTHER"},
                           {"OBSHISTORY", "APPENDECTOMY 2015"}, {"NUTSTATUS", "WELL NOURISHED"},
                           {"IMMUNIZATIONS", "COMPLETE BCG"}, {"CHIEFCOMP", "FLANK PAIN"},
                           {"NOI", "FELL FROM A CHAIR"}, {"BP", "120/80"}, {"HR", "92"}, {"RR", "22"},
                           {"TEMP", "37.8"}, {"WT", "58"}, {"HT", "155"}, {"PAINASSESS", "SCORE SIX"},
                           {"NEUROEXAM", "GCS FIFTEEN"}}},
          {"HIS_PHICMEDABSTRACT", {{"IMPRESSION", "URINARY TRACT INFECTION"}}}},
         2,
         {{0, "", {"CLINICAL", "RECORD", "Hemabemasis", "Setzures"}},
          {0, "db_HCI.HOSPITAL", {"SAN", "ISIDRO"}},
          {0, "db_Patient.LASTNAME", {"VILLAFUERTE"}}, {0, "db_Patient.FIRSTNAME", {"LEONORA"}},
          {0, "db_Patient.AGEYY", {"47"}}, {0, "db_HospRec.GENDER", {"F"}}, {0, "db_IPD.ADMITTED", {"03/01/2024"}},
          {0, "db_PCR.PASTMEDHISTORY", {"HYPERTENSION", "SINCE", "2010"}},
          {0, "db_PCR.FAMHISTORY", {"DIABETIC", "MOTHER"}}, {0, "db_PCR.OBSHISTORY", {"APPENDECTOMY", "2015"}},
          {0, "db_PCR.NUTSTATUS", {"WELL", "NOURISHED"}}, {0, "db_PCR.IMMUNIZATIONS", {"COMPLETE", "BCG"}},
          {0, "db_RFA.PAIN_SITE", {"LOIN"}}, {0, "db_RFA.PERTINENT_OTHERS_STATE", {"CHILLS"}},
          {0, "db_PCR.CHIEFCOMP", {"FLANK", "PAIN"}}, {0, "db_PCR.NOI", {"FELL", "FROM", "A", "CHAIR"}},
          {0, "db_PCR.BP", {"120/80"}}, {0, "db_PCR.HR", {"92"}}, {0, "db_PCR.RR", {"22"}},
          {0, "db_PCR.TEMP", {"37.8"}}, {0, "db_PCR.WT", {"58"}}, {0, "db_PCR.HT", {"155"}},
          {1, "", {"PHYSICAL", "EXAMINATION:", "HEENT:", "Essentialy", "F-ER-16.00"}},
          {1, "db_RFA.GENALTEREDSENSORIUMTXT", {"DROWSY"}},
          {1, "db_RFA.VITALBP", {"130/85"}}, {1, "db_RFA.VITALHR", {"98"}}, {1, "db_RFA.VITALRR", {"20"}},
          {1, "db_RFA.VITALTEMP", {"38.9"}},
          {1, "db_RFA.HEENOTH", {"NASAL", "FLARING"}}, {1, "db_RFA.CHESOTHERS", {"BIBASAL", "CRACKLES"}},
          {1, "db_RFA.CVSOTHERS", {"SOFT", "MURMUR"}}, {1, "db_RFA.ABDOTHERS", {"GUARDING"}},
          {1, "db_RFA.GUOTHERS", {"PUNCH", "SIGN"}}, {1, "db_RFA.SKINOTHERS", {"PITTING"}},
          {1, "db_RFA.NEUROOTHERS", {"TREMORS"}},
          {1, "db_PCR.PAINASSESS", {"SCORE", "SIX"}}, {1, "db_PCR.NEUROEXAM", {"GCS", "FIFTEEN"}},
          {1, "db_MedAbs1.IMPRESSION", {"URINARY", "TRACT", "INFECTION"}},
          {1, "db_IPD.ATNDGPHYSNAME", {"DR.", "HERMINIO", "QUISUMBING"}}, {1, "db_IPD.DATE", {"03/05/2024"}}},
         {},
         {{0, "db_RFA.FEVER", true}, {0, "db_RFA.COUGH", true}, {0, "db_RFA.PAIN", true},
          {0, "db_RFA.PERTINENT_OTHERS", true}, {0, "db_RFA.HEADACHE", false},
          {0, "db_RFA.ALTEREDMENTALSENSORIUM", false}, {0, "db_RFA.VOMITING", false},
          {1, "db_RFA.GENAWAKE", false}, {1, "db_RFA.GENALTEREDSENSORIUM", true},
          {1, "db_RFA.HEENTEN", true}, {1, "db_RFA.HEENTPALE", false},
          {1, "db_RFA.CHESTEN", false}, {1, "db_RFA.CHESTRALES", true},
          {1, "db_RFA.CVSEN", false}, {1, "db_RFA.ABDEN", false}, {1, "db_RFA.ABDTENDER", true},
          {1, "db_RFA.GUEN", false}, {1, "db_RFA.SKINEN", false}, {1, "db_RFA.SKINEDEMA", true},
          {1, "db_RFA.NEUROEN", false}, {1, "db_RFA.NEUROGAIT", true}},
         {},
         {{"FEVER", y}, {"COUGH", y}, {"PAIN", y}, {"PAIN_SITE", "LOIN"}, {"PERTINENT_OTHERS", y},
          {"PERTINENT_OTHERS_STATE", "CHILLS"}, {"GENALTEREDSENSORIUM", y}, {"GENALTEREDSENSORIUMTXT", "DROWSY"},
          {"HEENTEN", y}, {"HEENOTH", "NASAL FLARING"}, {"CHESTRALES", y}, {"CHESOTHERS", "BIBASAL CRACKLES"},
          {"CVSOTHERS", "SOFT MURMUR"}, {"ABDTENDER", y}, {"ABDOTHERS", "GUARDING"},
          {"GUOTHERS", "PUNCH SIGN"}, {"SKINEDEMA", y}, {"SKINOTHERS", "PITTING"}, {"NEUROGAIT", y},
          {"NEUROOTHERS", "TREMORS"}}},
        {"OB history", "ob",
         {{"HIS_PHICOB", {{"LMP", "06/01/2023"}, {"GRAVIDA", "3"}, {"YEAR1", 2019}, {"PLACEOFCONF1", "LYING-IN"},
                          {"YEAR5", 2023}, {"COMPLICATIONS5", "PREECLAMPSIA"}, {"G1", "GEEONE"},
                          {"HISTORYOFPRESENTILLNESS", "LABOR PAINS"}, {"HEENT", "ANICTERIC"},
                          {"BP", "110/70"}, {"HR", "84"}, {"RR", "19"}, {"TEMP", "37.1"}, {"PATWEIGHT", "65"},
                          {"SKIN", "WARM"}, {"EXTRMITIES", "NO EDEMA"}}}},
         1,
         {{0, "db_HCI.HOSPITAL", {"SAN", "ISIDRO"}}, {0, "db_Patient.AGEYY", {"47"}},
          {0, "db_Patient.DATETIMEADMITTED", {"03/01/2024", "08:30", "AM"}},
          {0, "ds_OB.YEAR1", {"2019"}}, {0, "ds_OB.PLACEOFCONF1", {"LYING-IN"}}, {0, "ds_OB.YEAR5", {"2023"}},
          {0, "ds_OB.COMPLICATIONS5", {"PREECLAMPSIA"}}, {0, "ds_OB.LMP", {"06/01/2023"}},
          {0, "ds_OB.GRAVIDA", {"3"}},
          {0, "ds_OB.HISTORYOFPRESENTILLNESS", {"LABOR", "PAINS"}}, {0, "ds_OB.HEENT", {"ANICTERIC"}},
          {0, "ds_OB.BP", {"110/70"}}, {0, "ds_OB.HR", {"84"}}, {0, "ds_OB.RR", {"19"}},
          {0, "ds_OB.TEMP", {"37.1"}}, {0, "ds_OB.PATWEIGHT", {"65"}},
          {0, "ds_OB.SKIN", {"WARM"}}, {0, "ds_OB.EXTRMITIES", {"NO", "EDEMA"}},
          {0, "db_IPD.PATNAME", {"VILLAFUERTE,"}}, {0, "db_IPD.ATNDGPHYSNAME", {"HERMINIO"}}},
         {"GEEONE"},
         {},
         {},
         {}},
        {"CF3 with split dates and ticks", "cf3",
         {{"HIS_PHICCF3", {{"IPC", QDateTime(QDate(2021, 7, 3), QTime(0, 0))},
                           {"DOV_2", QDateTime(QDate(2021, 7, 3), QTime(0, 0))},
                           {"DELIVERYDATE", QDateTime(QDate(2021, 12, 24), QTime(0, 0))},
                           {"DELIVERYTIME", QStringLiteral("14:05:00")}, {"MEDRISK_K", y}, {"OB_B", y},
                           {"CLIN_A", y}, {"DEVORIENTATION", y}, {"AOG_2", "12"}, {"CLIN_GRAVIDA", "2"},
                           {"PERINEALWOUNDCARE_DONE", y}, {"PERINEALWOUNDCARE_REMARKS", "WOUND CLEAN"},
                           {"SIGNSOFPOSTPARTUM_REMARKS", "NO HEMORRHAGE"}, {"BREASTFEEDING_REMARKS", "LATCHING"},
                           {"FAMPLANNING_REMARKS", "COUNSELLED"}, {"PROVFAMPLANNING_REMARKS", "PILLS"},
                           {"REFERREDTOPHYSICIAN_REMARKS", "OBSTETRICIAN"}, {"SCHEDOFFOLLOWUP_DONE", y},
                           {"SCHEDOFFOLLOWUP_REMARKS", "AFTER ONE WEEK"}}},
          {"HIS_PHICOB", {{"HISTORYOFPRESENTILLNESS", "LABOR PAINS"}, {"GENSURVEY", "CONSCIOUS COHERENT"},
                          {"BP", "110/70"}, {"HR", "88"}, {"RR", "18"}, {"TEMP", "36.8"},
                          {"HEENT", "PINK CONJUNCTIVAE"}, {"CHEST", "CLEAR LUNGS"}, {"CVS", "REGULAR RHYTHM"},
                          {"ABDOMEN", "GRAVID UTERUS"}, {"GENITOURINARY", "NO SPOTTING"}, {"SKIN", "MOIST"},
                          {"NEURO", "INTACT"}}},
          {"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", "NORMAL DELIVERY"}, {"PERTINENTLABFINDINGS", "HGB 120"}}}},
         2,
         {{0, "db_HCI.ACC1", {"H"}}, {0, "db_HCI.ACC2", {"1"}}, {0, "db_HCI.ACC9", {"8"}},
          {0, "db_IPD.PATNAME", {"VILLAFUERTE,", "LEONORA", "SAMSON"}},
          {0, "db_HospRec.CHIEFCOMPLAINT", {"FLANK", "PAIN"}},
          {0, "db_Patient.ADMM2", {"3"}}, {0, "db_Patient.ADMD2", {"1"}}, {0, "db_Patient.ADMY4", {"4"}},
          {0, "db_Patient.ADMTIME", {"08:30", "AM"}}, {0, "db_Patient.DISD2", {"5"}},
          {0, "db_Patient.DISTIMEPM", {"02:45", "PM"}},
          {0, "ds_OB.HISTORYOFPRESENTILLNESS", {"LABOR", "PAINS"}},
          {0, "ds_OB.GENSURVEY", {"CONSCIOUS", "COHERENT"}}, {0, "ds_OB.BP", {"110/70"}}, {0, "ds_OB.HR", {"88"}},
          {0, "ds_OB.RR", {"18"}}, {0, "ds_OB.TEMP", {"36.8"}}, {0, "ds_OB.HEENT", {"PINK", "CONJUNCTIVAE"}},
          {0, "ds_OB.CHEST", {"CLEAR", "LUNGS"}}, {0, "ds_OB.CVS", {"REGULAR", "RHYTHM"}},
          {0, "ds_OB.ABDOMEN", {"GRAVID", "UTERUS"}}, {0, "ds_OB.GENITOURINARY", {"NO", "SPOTTING"}},
          {0, "ds_OB.SKIN", {"MOIST"}}, {0, "ds_OB.NEURO", {"INTACT"}},
          {0, "db_DS.COURSEINTHEWARD", {"NORMAL", "DELIVERY"}}, {0, "db_DS.PERTINENTLABFINDINGS", {"HGB", "120"}},
          {1, "db_CF31.IPCM1", {"0"}}, {1, "db_CF31.IPCM2", {"7"}}, {1, "db_CF31.IPCD2", {"3"}},
          {1, "db_CF31.IPCY3", {"2"}}, {1, "db_CF31.IPCY4", {"1"}},
          {1, "db_CF31.DOV2M", {"07"}}, {1, "db_CF31.DOV2D", {"03"}}, {1, "db_CF31.DOV2Y", {"21"}},
          {1, "db_CF31.DATEDELM2", {"2"}}, {1, "db_CF31.DATEDELD1", {"2"}}, {1, "db_CF31.DATEDELD2", {"4"}},
          {1, "db_CF31.DATEDELTIMEPM", {"02:05", "PM"}}, {1, "db_CF3.AOG_2", {"12"}},
          {1, "db_CF3.CLIN_GRAVIDA", {"2"}},
          {1, "db_CF3.PERINEALWOUNDCARE_REMARKS", {"WOUND", "CLEAN"}},
          {1, "db_CF3.SIGNSOFPOSTPARTUM_REMARKS", {"NO", "HEMORRHAGE"}},
          {1, "db_CF3.BREASTFEEDING_REMARKS", {"LATCHING"}}, {1, "db_CF3.FAMPLANNING_REMARKS", {"COUNSELLED"}},
          {1, "db_CF3.PROVFAMPLANNING_REMARKS", {"PILLS"}},
          {1, "db_CF3.REFERREDTOPHYSICIAN_REMARKS", {"OBSTETRICIAN"}},
          {1, "db_CF3.SCHEDOFFOLLOWUP_REMARKS", {"AFTER", "ONE", "WEEK"}},
          {1, "db_IPD.ATNDGPHYSNAME", {"DR.", "HERMINIO", "QUISUMBING"}}},
         {},
         {{0, "db_Patient.IMPROVED", true}, {0, "db_Patient.TRANSFERRED", false}, {0, "db_Patient.HAMA", false},
          {0, "db_Patient.ABSCONDED", false}, {0, "db_Patient.EXPIRED", false},
          {1, "db_CF31.VITAL_A", true}, {1, "db_CF31.VITAL_B", false},
          {1, "db_CF31.OB_A", false}, {1, "db_CF31.OB_B", true}, {1, "db_CF31.OB_I", false},
          {1, "db_CF31.MED_A", false}, {1, "db_CF31.MED_J", false}, {1, "db_CF31.MED_K", true},
          {1, "db_CF31.ORIENT_YES", true}, {1, "db_CF31.ORIENT_NO", false},
          {1, "db_CF31.PERINEAL", true}, {1, "db_CF31.SIGNS", false}, {1, "db_CF31.BREASTFEED", false},
          {1, "db_CF31.FAMPLANNING", false}, {1, "db_CF31.PROVIDED", false}, {1, "db_CF31.REFERRED", false},
          {1, "db_CF31.SCHEDULE", true}},
         {},
         {}},
        {"referral form with two diagnoses and a long reason", "referral-form",
         {{"HIS_REFFERALFORM", {{"RFHCI", "SAN ISIDRO DEMO GENERAL HOSPITAL"}, {"PIPATIENTNAME", "LEONORA VILLAFUERTE"},
                                {"PIREFERRALREASON", reason}, {"RHCIHCI", "REGIONAL MEDICAL CENTER"},
                                {"RFATNDNGPHYSICIAN", "DR. HERMINIO QUISUMBING"}}},
          {"HIS_ICDRECORD", {{"CODE", "A00"}, {"DESCRIPTION", "Cholera"}, {"CANCELLED", "N"}}},
          {"HIS_ICDRECORD", {{"CODE", "B01"}, {"DESCRIPTION", "Varicella"}, {"CANCELLED", "N"}}}},
         1,
         {{0, "db_tb_refForm.HCINAME", {"SAN", "ISIDRO"}}, {0, "db_tb_refForm.ATNDGPHYSICIAN", {"HERMINIO"}},
          {0, "db_tb_refForm.PATIENTNAME", {"LEONORA", "VILLAFUERTE"}},
          {0, "db_tb_refForm.ICD10CODE", {"A00", "B01"}}, {0, "db_tb_refForm.DIAGNOSIS", {"Cholera", "Varicella"}},
          {0, "db_tb_refForm.REASONFORREFFERAL", {"REASONWORD1", "REASONWORD40"}},
          {0, "db_tb_refForm.RHCIHCI", {"REGIONAL", "MEDICAL", "CENTER"}}},
         {},
         {},
         {{"db_tb_refForm.REASONFORREFFERAL", reason}},
         {}},
        {"referral letter whose course runs onto page 2", "referral-letter",
         {{"HIS_REFFERALLETTER", {{"REFFEREDTO", "DR. ROSARIO DIMAANO"}, {"REFFEREDADDRESS", "BATANGAS MEDICAL CENTER"},
                                  {"REFFEREDDATE", QDateTime(QDate(2024, 3, 6), QTime(0, 0))},
                                  {"PATIENTNAME", "LEONORA VILLAFUERTE"}, {"HOSPNO", "HN-0042"},
                                  {"ADDRESS", "LIPA CITY"}, {"OCCUPATION", "TEACHER"}, {"SEX", "FEMALE"},
                                  {"AGE", 47}, {"HISTORYOFPRESENTILLNESS", "TWO DAYS FEVER"},
                                  {"PHYSICALEXAMINATION", "TENDER LOIN"}, {"COURSEINTHEWARD", letterCourse},
                                  {"MEDICATIONGIVEN", "CEFUROXIME"}, {"LABORATORYEXAMINATION", "PYURIA"},
                                  {"FINALDIAGNOSIS", "PYELONEPHRITIS"}, {"LATESTPHYSICALEXAMINATION", "AFEBRILE"},
                                  {"PLANS", "ULTRASOUND"}, {"REASONFORREFFERAL", "UROLOGY CONSULT"},
                                  {"REFFEREDBY", "DR. HERMINIO QUISUMBING"}, {"MEDICALDIRECTOR", "DR. CORAZON LIM"}}}},
         2,
         {{0, "", {"REFFERAL", "LETTER"}},
          {0, "db_HCI.HOSPITAL", {"SAN", "ISIDRO"}},
          {0, "db_refLetter.REFFEREDTO", {"DR.", "ROSARIO", "DIMAANO"}},
          {0, "db_refLetter.REFFEREDADDRESS", {"BATANGAS", "MEDICAL", "CENTER"}},
          {0, "db_refLetter.REFFEREDDATE", {"03/06/2024"}},
          {0, "db_refLetter.PATIENTNAME", {"LEONORA", "VILLAFUERTE"}}, {0, "db_refLetter.HOSPNO", {"HN-0042"}},
          {0, "db_refLetter.ADDRESS", {"LIPA", "CITY"}}, {0, "db_refLetter.OCCUPATION", {"TEACHER"}},
          {0, "db_refLetter.SEX", {"FEMALE"}}, {0, "db_refLetter.AGE", {"47"}},
          {0, "db_refLetter.HISTORYOFPRESENTILLNESS", {"TWO", "DAYS", "FEVER"}},
          {0, "db_refLetter.PHYSICALEXAMINATION", {"TENDER", "LOIN"}},
          {0, "db_refLetter.COURSEINTHEWARD", {"COURSENOTE1"}},
          {1, "db_refLetter.COURSEINTHEWARD", {"COURSENOTE1000"}},
          {1, "db_refLetter.MEDICATIONGIVEN", {"CEFUROXIME"}},
          {1, "db_refLetter.LABORATORYEXAMINATION", {"PYURIA"}},
          {1, "db_refLetter.FINALDIAGNOSIS", {"PYELONEPHRITIS"}},
          {1, "db_refLetter.LATESTPHYSICALEXAMINATION", {"AFEBRILE"}}, {1, "db_refLetter.PLANS", {"ULTRASOUND"}},
          {1, "db_refLetter.REASONFORREFFERAL", {"UROLOGY", "CONSULT"}},
          {1, "db_refLetter.REFFEREDBY", {"DR.", "HERMINIO", "QUISUMBING"}},
          {1, "db_refLetter.MEDICALDIRECTOR", {"DR.", "CORAZON", "LIM"}}},
         {},
         {},
         {{"db_refLetter.COURSEINTHEWARD", letterCourse}},
         {}},
    };
}

// Matches a template item against a test's field name. An item with a box name matches by that
// name alone, ignoring its dataset and field. Any other item matches by "dataset.field", and an
// item with neither never matches.
bool isField(const report::ItemDef& item, const QString& field)
{
    // A named box is compared without regard to case, so "memo16" would find MEMO16.
    if (!item.box.isEmpty())
        return item.box.compare(field, Qt::CaseInsensitive) == 0;
    // For example, dataset "db_DS" and field "BRIEFCLINICALHISTORY" match
    // "db_ds.briefclinicalhistory". The emptiness check keeps an item without a field from
    // matching a name that is just the dataset and a dot.
    return !item.field.isEmpty()
           && (item.dataset + QLatin1Char('.') + item.field).compare(field, Qt::CaseInsensitive) == 0;
}

// Finds the template item of a field among the bands of a page's flow. It walks the bands in order
// and checks a band's own items before its header's items, so the first match in that order wins.
// It returns nullptr when no band holds the field.
const report::ItemDef* bandItem(const report::PageDef& page, const QString& field)
{
    for (const report::BandDef& band : page.flow.bands) {
        for (const report::ItemDef& item : band.items)
            if (isField(item, field))
                return &item;
        // The header is optional and is reached through a pointer, so a band without one is
        // skipped.
        if (band.header)
            for (const report::ItemDef& item : band.header->items)
                if (isField(item, field))
                    return &item;
    }
    return nullptr;
}

// The boxes a field prints in on one page of a document; none when the page's template does not
// hold the field. A page item's box is the template's own. An item of a band lands where the
// layout put its band: each such place (only those whose text holds `word`, when given, so that
// the rows of a repeated band are told apart) keeps the item's columns and lies within the page's
// flow (these forms continue on their own page, where the flow starts higher).
QVector<QRectF> boxesOf(const report::ReportDocument& doc, const report::TemplateDef& form, int page,
                        const QString& field, const QString& word = {})
{
    // A placed page names the template page it was laid out from. Several placed pages, such as
    // continuations, can therefore share one entry of form.pages.
    const report::PlacedPage& placed = doc.page(page);
    const report::PageDef& def = form.pages[placed.templatePage];
    // A fixed page item gives a single box, the template's own rect. On a continuation page, only
    // items marked repeat are printed, so the other page items are passed over there and the
    // search falls through to the bands.
    for (const report::ItemDef& item : def.items)
        if (isField(item, field) && (!placed.continuation || item.repeat))
            return {item.rect};
    // A field that is neither a page item nor a band item has no box on this page. The callers
    // then fail their non-empty or one-box assertions.
    const report::ItemDef* inBand = bandItem(def, field);
    if (!inBand)
        return {};
    // Continuation pages start their flow at continueTop, not at top. The placed rows are checked
    // against the start that applies to this page.
    const double top = placed.continuation ? def.flow.continueTop : def.flow.top;
    QVector<QRectF> out;
    for (const report::Placed& p : placed.items) {
        // The filter is a plain substring test on the placed text. "3." therefore keeps only the
        // abstract's title rows that hold "3.", which is how rows of a repeated band are told
        // apart.
        if (!isField(*p.item, field) || (!word.isEmpty() && !p.text.contains(word)))
            continue;
        // These checks report a failure but still add the box, so a word search can still run and
        // report its own failure. The 1e-6 tolerances only absorb floating-point error in
        // millimetres.
        EXPECT_NEAR(p.rect.left(), inBand->rect.left(), 1e-6) << qPrintable(field);
        EXPECT_NEAR(p.rect.width(), inBand->rect.width(), 1e-6) << qPrintable(field);
        EXPECT_GE(p.rect.top(), top - 1e-6) << qPrintable(field) << " above the flow on page " << page + 1;
        EXPECT_LE(p.rect.bottom(), def.flow.bottom + 1e-6) << qPrintable(field) << " below the flow on page " << page + 1;
        out << p.rect;
    }
    return out;
}

// A word counts as inside when the centre of its box, in millimetres, lies within a box grown by
// 0.3 mm on every side. Testing the centre lets glyphs that overhang an edge still count, while a
// word in a neighbouring box does not.
bool inside(const PdfWord& w, const QVector<QRectF>& boxes)
{
    for (const QRectF& box : boxes)
        if (box.adjusted(-0.3, -0.3, 0.3, 0.3).contains(w.boxMm.center()))
            return true;
    return false;
}

// The words of a page inside some of the boxes, in reading order.
QVector<PdfWord> wordsInside(const QVector<PdfWord>& words, int page, const QVector<QRectF>& boxes)
{
    QVector<PdfWord> out;
    for (const PdfWord& w : words)
        if (w.page == page && inside(w, boxes))
            out << w;
    // Sorts top to bottom, then left to right. The line key is the centre height rounded in
    // half-millimetre steps, so centres at 10.1 and 10.2 mm (keys 20 and 20) sort as one line by
    // their left edges. stable_sort keeps the read-back order for ties.
    std::stable_sort(out.begin(), out.end(), [](const PdfWord& a, const PdfWord& b) {
        const int lineA = qRound(a.boxMm.center().y() * 2), lineB = qRound(b.boxMm.center().y() * 2);
        return lineA != lineB ? lineA < lineB : a.boxMm.left() < b.boxMm.left();
    });
    return out;
}

// Used only to build failure messages, which show what the box did hold.
QString joined(const QVector<PdfWord>& words)
{
    QStringList texts;
    for (const PdfWord& w : words)
        texts << w.text;
    return texts.join(QLatin1Char(' '));
}

// The fixture for these tests. INSTANTIATE_TEST_SUITE_P runs every test here once for each
// available engine.
class DocumentsPdf : public Cf4Fixture {
protected:
    // Inserts each row for the admission. The admission id goes in under HOSPITALRECORDID for
    // HIS_ICDRECORD and under HOSPRECID for every other table. QVariantMap::insert replaces any id
    // already in the row's values.
    void addRows(qint64 admission, const QVector<Rows>& rows)
    {
        for (const Rows& r : rows) {
            QVariantMap values = r.values;
            // The table name is compared exactly, with case, against the one table whose id column
            // differs.
            const bool icd = QLatin1String(r.table) == QLatin1String("HIS_ICDRECORD");
            values.insert(icd ? QStringLiteral("HOSPITALRECORDID") : QStringLiteral("HOSPRECID"), admission);
            insert(QLatin1String(r.table), values);
        }
    }

    // The document of a stored admission as the Print button prepares it.
    report::ReportDocument documentOf(const char* document, qint64 admission)
    {
        // The stored admission is opened into dm before the report is asked for its document, and
        // EXPECT lets the test go on to report what the document then holds.
        EXPECT_TRUE(forms::openStoredAdmission(*dm, admission));
        return *report->document(Tf_Report::reportNumber(QLatin1String(document)), admission);
    }

    QString exportDocument(const report::ReportDocument& doc, const char* document, qint64 admission)
    {
        // The file goes in the fixture's folder under the document's name. Two prints of the same
        // document overwrite it, which is harmless because each PDF is read back right after it is
        // written.
        const QString path = dir.filePath(QLatin1String(document) + QStringLiteral(".pdf"));
        report::exportPdf(doc, path);
        // KEEPPDF=folder keeps each PDF for a look at its pages.
        if (!qEnvironmentVariableIsEmpty("KEEPPDF"))
            QFile::copy(path, qEnvironmentVariable("KEEPPDF") + QStringLiteral("/%1_%2.pdf").arg(QLatin1String(document)).arg(admission));
        return path;
    }

    // Builds the document and exports it, for tests that need only the PDF.
    QString exportDocument(const char* document, qint64 admission)
    {
        return exportDocument(documentOf(document, admission), document, admission);
    }

    // Follows document name, then report number, then template name, then the loaded report's
    // definition. The reference points into `report`, so it stays valid only until `report` is
    // replaced, as the logo test does.
    const report::TemplateDef& formOf(const char* document)
    {
        return report->frp(Tf_Report::templateName(Tf_Report::reportNumber(QLatin1String(document)))).definition();
    }

    // The resolution for rendering pages in tick checks. inkIn is given the same value so that it
    // can map millimetre boxes onto pixels.
    static constexpr double kDpi = 100;
};

TEST_P(DocumentsPdf, EveryDocumentPrintsItsFieldsWhereTheyBelong)
{
    for (const DocumentCase& c : documentCases()) {
        SCOPED_TRACE(c.name);
        // A new admission for each case, with no overrides of the fixture's admission and with the
        // case's own clinical-summary columns.
        const qint64 admission = addAdmission({}, c.summary);
        addRows(admission, c.rows);
        const report::ReportDocument doc = documentOf(c.document, admission);
        const report::TemplateDef& form = formOf(c.document);
        const QString pdf = exportDocument(doc, c.document, admission);
        const QStringList pages = pdfPageTexts(pdf);
        // A page count that differs from the case is reported and the checks go on. A document
        // whose page count differs from its PDF stops the case, since page indices would no longer
        // line up.
        EXPECT_EQ(pages.size(), c.pages);
        ASSERT_EQ(doc.pageCount(), pages.size());
        const QVector<PdfWord> words = pdfWords(pdf);

        for (const Expect& e : c.expected) {
            // ASSERT stops the case rather than index a page the PDF lacks.
            ASSERT_LT(e.page, pages.size());
            // An empty field means the whole page, a rectangle from the origin sized by
            // pageSizeMm. This is how the form's own captions are found.
            const QVector<QRectF> all = e.field.isEmpty() ? QVector<QRectF>{QRectF(QPointF(0, 0), doc.pageSizeMm(e.page))}
                                                          : boxesOf(doc, form, e.page, e.field);
            // An empty result means the field is not on the page's template at all, so the
            // per-word checks would say nothing useful.
            ASSERT_FALSE(all.isEmpty()) << qPrintable(e.field) << " has no box on page " << e.page + 1;
            for (const QString& w : e.words) {
                const QVector<PdfWord> there =
                    wordsInside(words, e.page, e.field.isEmpty() ? all : boxesOf(doc, form, e.page, e.field, w));
                // The read-back word must equal the expected word exactly. Punctuation the PDF
                // keeps attached, as in "VILLAFUERTE,", must therefore be part of the expected
                // word.
                EXPECT_TRUE(std::any_of(there.begin(), there.end(), [&](const PdfWord& p) { return p.text == w; }))
                    << qPrintable(e.field) << " lacks " << qPrintable(w) << " on page " << e.page + 1 << ": "
                    << qPrintable(joined(wordsInside(words, e.page, all)).left(300));
            }
        }
        // A substring test over all pages joined, so an absent word also fails when it is part of
        // a longer printed word.
        for (const QString& w : c.absent)
            EXPECT_FALSE(pages.join(QLatin1Char(' ')).contains(w)) << qPrintable(w);

        // Ink inside the box, its outline left out.
        QMap<int, QImage> images;
        // Each page is rendered at most once per case and kept in `images` for the ticks that
        // follow on it.
        for (const Tick& t : c.ticks) {
            ASSERT_LT(t.page, doc.pageCount());
            if (!images.contains(t.page))
                images.insert(t.page, report::renderPageImage(doc, t.page, kDpi));
            // A tick needs exactly one box. A band field placed several times would make it
            // unclear which box should hold the mark.
            const QVector<QRectF> boxes = boxesOf(doc, form, t.page, QLatin1String(t.field));
            ASSERT_EQ(boxes.size(), 1) << t.field;
            // Shrinking the box by 0.6 mm on each side keeps the printed outline out of the count.
            // Any ink left then comes from a mark.
            const int ink = report::test::inkIn(images[t.page], boxes[0].adjusted(0.6, 0.6, -0.6, -0.6), kDpi);
            if (t.set) {
                EXPECT_GT(ink, 0) << t.field << " is not ticked";
            } else {
                EXPECT_EQ(ink, 0) << t.field << " is ticked";
            }
        }

        for (const WholeText& whole : c.whole) {
            // Split on single spaces to mirror longText's join, so the expected list matches the
            // generated words one for one.
            const QStringList expected = whole.text.split(QLatin1Char(' '));
            QStringList printed;
            // Collects the words across every page of the document, in page order and then reading
            // order within each page.
            for (int page = 0; page < doc.pageCount(); ++page)
                for (const PdfWord& w : wordsInside(words, page, boxesOf(doc, form, page, QLatin1String(whole.field), expected[0])))
                    printed << w.text;
            // `same` counts the words that match from the start, only to name the first wrong
            // word. For example, if 57 words printed correctly and then stopped, the message gives
            // word 58 as "" instead of the 58th expected word, since QStringList::value returns an
            // empty string past the end.
            int same = 0;
            while (same < printed.size() && same < expected.size() && printed[same] == expected[same])
                ++same;
            EXPECT_TRUE(printed == expected) << whole.field << " prints " << printed.size() << " of " << expected.size()
                                             << " words; word " << same + 1 << " is \"" << qPrintable(printed.value(same))
                                             << "\", not \"" << qPrintable(expected.value(same)) << '"';
        }
    }
}

// Prints the abstract for an admission with no discharge date. Every section title must print even
// though only the brief history has a row, and the history must print through to its last word.
TEST_P(DocumentsPdf, AMedicalAbstractPrintsEverySectionWholeAndStillAdmittedPatients)
{
    const QString history = longText(QStringLiteral("HISTORYWORD"), 120);
    // A null QVariant overrides the fixture's discharge time, so the admission reads as not yet
    // discharged.
    const qint64 admission = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), QVariant()}});
    addRows(admission, {{"HIS_PHICMEDABSTRACT", {{"BRIEFHISTORY", history}}}});
    const QString all = pdfPageTexts(exportDocument("abstract", admission)).join(QLatin1Char(' '));
    for (const char* title : {"1. BRIEF HISTORY", "2. PHYSICAL ASSESSMENT", "3. IMPRESSION", "4. MEDICATION",
                              "5. PROCEDURES", "6. FINAL DIAGNOSIS", "7. RECOMMENDATION", "STILL ADMITTED",
                              "HISTORYWORD120"})
        EXPECT_TRUE(all.contains(QLatin1String(title))) << title;
    // The image holds the text whole, past the thousand characters it was once cut to.
    EXPECT_EQ(dm->tb_MedAbs.valueAt(0, QStringLiteral("CONTENT")).toString(), history);
}

// The long admission is printed first and the short one second, on the same report object. The
// short one's "Page 1 of 1" shows that the page count and continuation from the first print do not
// carry over. Swapping the order would no longer test this.
TEST_P(DocumentsPdf, TheDischargeSummaryResetsItsPagesOnEveryPrint)
{
    const qint64 longOne = addAdmission();
    // 120 words "W1" to "W120", enough for a second page, as the first export asserts.
    addRows(longOne, {{"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", longText(QStringLiteral("W"), 120)}}}});
    const qint64 shortOne = addAdmission();
    addRows(shortOne, {{"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", QStringLiteral("STABLE")}}}});
    EXPECT_EQ(pdfPageTexts(exportDocument("discharge", longOne)).size(), 2);
    const QStringList pages = pdfPageTexts(exportDocument("discharge", shortOne));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Page 1 of 1")));
    EXPECT_TRUE(pages[0].contains(QLatin1String("STABLE")));
}

// Checks the split rule directly on the template, without a PDF. courseLinesOnPage1 reports 4
// lines for four and 5 for five, and dischargeContinuation shows page2 only when a fifth line
// exists.
TEST_P(DocumentsPdf, TheCourseGoesToPage2FromItsFifthLine)
{
    const report::Report& frp_DS = report->frp(QStringLiteral("frp_DS"));
    const QString four = QStringLiteral("ONE\nTWO\nTHREE\nFOUR");
    // Four lines on page 1.
    EXPECT_EQ(forms::courseLinesOnPage1(frp_DS, four), 4);
    // Five lines on page 1.
    EXPECT_EQ(forms::courseLinesOnPage1(frp_DS, four + QStringLiteral("\nFIVE")), 5);
    // The same template as frp_DS, taken again as non-const because dischargeContinuation changes
    // it.
    report::Report& form = report->frp(QStringLiteral("frp_DS"));
    // Four lines leave page2 hidden.
    forms::dischargeContinuation(form, four, QDate(2024, 3, 5));
    // page2 stays hidden with four lines.
    EXPECT_FALSE(form.isPageVisible(QStringLiteral("page2")));
    // MEMO24 reads "Page 1 of 1".
    EXPECT_EQ(form.text(QStringLiteral("MEMO24")), QStringLiteral("Page 1 of 1"));
    // Run on the same form object after the four-line call, so page2 must be shown and both texts
    // rewritten by this call.
    forms::dischargeContinuation(form, four + QStringLiteral("\nFIVE"), QDate(2024, 3, 5));
    EXPECT_TRUE(form.isPageVisible(QStringLiteral("page2")));
    EXPECT_EQ(form.text(QStringLiteral("MEMO16")), QStringLiteral("(see page 2)"));
    EXPECT_EQ(form.text(QStringLiteral("MEMO24")), QStringLiteral("Page 1 of 2"));
}

// Points the forms folder at a copy of the shipped templates and measures the ink in the
// abstract's logo area, first without a logo file and then with one. The report has to be rebuilt
// between the two measurements.
TEST_P(DocumentsPdf, TheLetterheadCarriesTheInstallationsLogoWhenThereIsOne)
{
    // A forms folder of the installation: the shipped templates and drawings, plus its logo.
    const QDir forms(dir.filePath(QStringLiteral("forms")));
    // The backgrounds subfolder must exist before the drawings and the logo are copied or saved
    // into it.
    ASSERT_TRUE(QDir().mkpath(forms.filePath(QStringLiteral("backgrounds"))));
    const QDir shipped(QStringLiteral(QOR_FORMS_SOURCE_DIR));
    for (const QString& name : shipped.entryList({QStringLiteral("*.json")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), forms.filePath(name)));
    for (const QString& name : QDir(shipped.filePath(QStringLiteral("backgrounds"))).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(QStringLiteral("backgrounds/") + name),
                                forms.filePath(QStringLiteral("backgrounds/") + name)));
    // Added before the forms folder is switched, so both measurements print the same admission.
    const qint64 admission = addAdmission();
    QRectF logo;
    // Takes the rect of the last Image item on page 1 of frp_MedAbs. The shipped template must
    // hold at least one image item.
    for (const report::ItemDef& item : report->frp(QStringLiteral("frp_MedAbs")).definition().pages[0].items)
        if (item.kind == report::ItemKind::Image)
            logo = item.rect;
    ASSERT_FALSE(logo.isEmpty());
    // Opens the admission, builds document 3, renders page 1 at 100 dpi and counts the ink in the
    // logo rect.
    auto inkOfLogo = [&] {
        EXPECT_TRUE(forms::openStoredAdmission(*dm, admission));
        // The document is asked for by its number directly.
        const report::ReportDocument doc = *report->document(3, admission);
        return report::test::inkIn(report::renderPageImage(doc, 0, 100), logo, 100);
    };
    // Set before both measurements, so the only difference between them is the logo file.
    qputenv("QOR_FORMS_DIR", forms.absolutePath().toLocal8Bit());
    const int without = inkOfLogo();
    // 200 by 200 pixels, filled dark blue, so a printed logo leaves plenty of ink in its rect.
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(forms.filePath(QStringLiteral("backgrounds/logo.png"))));
    // The old report would keep its loaded templates and pictures, so a new one is made. The
    // global f_Report pointer, its database connection and its config all have to be set again
    // before it can print.
    report = std::make_unique<Tf_Report>(*dm); // templates and pictures are read once per run
    f_Report = report.get();
    report->db_1.open(testDb->settings());
    report->setConfig(Config{});
    const int with = inkOfLogo();
    // Unset before the expectations, so later tests read the default forms folder.
    qunsetenv("QOR_FORMS_DIR");
    EXPECT_EQ(without, 0);
    // Zero ink without the file shows the area prints blank. More than 1000 inked pixels with the
    // file shows the picture was drawn.
    EXPECT_GT(with, 1000);
}

TEST_P(DocumentsPdf, TheClinicalRecordPrintsItsTextsUnderTheirLabelsAndWrapsALongRoomName)
{
    // A fresh admission with a room attached. Room 9301 is linked to it through HIS_ROOMRECORD, so
    // ds_Room prints the room's name.
    const qint64 admission = addAdmission();
    insert(QStringLiteral("HIS_ROOMLIST"), {{"ID", 9301}, {"NAME", "PRIVATE SUITE 301-A"}});
    insert(QStringLiteral("HIS_ROOMRECORD"), {{"HOSPITALRECORDID", admission}, {"ROOMLISTID", 9301}});
    addRows(admission, {{"HIS_PHICPCR", {{"NUTSTATUS", "WELL NOURISHED"}, {"IMMUNIZATIONS", "COMPLETE BCG"}}}});
    const report::ReportDocument doc = documentOf("pcr", admission);
    const QVector<PdfWord> words = pdfWords(exportDocument(doc, "pcr", admission));
    // Returns the first read-back word with the given text. When there is none, it returns a word
    // on page -1, so the ASSERT on the page fails instead of indexing an empty list.
    const auto first = [&](const QString& text) {
        const QVector<PdfWord> found = wordsNamed(words, text);
        return found.isEmpty() ? PdfWord{-1, {}, {}} : found.first();
    };

    // Each labelled text starts under its label, at the same indent, the immunizations too.
    const struct {
        const char* label;
        const char* value;
    } under[] = {{"NUTRITIONAL", "WELL"}, {"IMMUNIZATIONS", "COMPLETE"}};
    // The value's top may sit up to 0.2 mm above the label's bottom, must start less than 4 mm
    // below it, and must be indented within 3 mm of the label's left edge.
    for (const auto& u : under) {
        const PdfWord label = first(QLatin1String(u.label)), value = first(QLatin1String(u.value));
        ASSERT_EQ(label.page, 0) << u.label;
        ASSERT_EQ(value.page, 0) << u.value;
        EXPECT_GT(value.boxMm.top(), label.boxMm.bottom() - 0.2) << u.label;
        EXPECT_LT(value.boxMm.top() - label.boxMm.bottom(), 4.0) << u.label;
        EXPECT_LT(qAbs(value.boxMm.left() - label.boxMm.left()), 3.0) << u.label;
    }

    // The room name wraps inside its box at the size data prints at, and the header grows: the
    // next band's label stays clear of it.
    const QVector<QRectF> room = boxesOf(doc, formOf("pcr"), 0, QStringLiteral("ds_Room.ROOM"));
    // One placement of the room field on page 1, whose height then shows how far the header grew.
    ASSERT_EQ(room.size(), 1);
    QStringList printed;
    // Both start at 0 and grow to the largest word height and the lowest word bottom found in the
    // room's box.
    double tallest = 0, lowest = 0;
    for (const PdfWord& w : wordsInside(words, 0, room)) {
        printed << w.text;
        tallest = qMax(tallest, w.boxMm.height());
        lowest = qMax(lowest, w.boxMm.bottom());
    }
    // The words read back in order, so a wrapped name still joins back to the stored text.
    EXPECT_EQ(printed.join(' '), "PRIVATE SUITE 301-A");
    EXPECT_GT(tallest, 3.0); // about 10 points, not shrunk to 5
    // A box taller than 6 mm shows the header grew to hold the wrapped lines.
    EXPECT_GT(room[0].height(), 6.0);
    // The lowest room word ends above the top of the "PAST" label, so the grown header pushed the
    // next band down instead of overlapping it.
    EXPECT_LT(lowest, first(QStringLiteral("PAST")).boxMm.top());
}

// Runs each test once for each engine in availableEngines(), naming each instance by engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentsPdf, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
