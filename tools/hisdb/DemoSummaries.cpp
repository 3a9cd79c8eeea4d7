/*
 * Writes the demo's HIS_PHICCF4 summary rows, doctor's orders and ICD diagnoses for each planned
 * admission. Every value comes from the admission's clinical entry, age and index, so the same
 * plan always yields the same rows. writeSummaries reads the editor's flag columns once from the
 * schema and builds each row with summaryRow. It then applies the admission's SummaryState, which
 * may add record-holder stamps, posting stamps or an extra draft row. Rows are column-value lists
 * edited through set, which overwrites a column already present, so later steps override defaults.
 * writeOrdersAndDiagnoses looks up each diagnosis's id and description in HIS_ICDCODE through the
 * writer's connection.
 */
#include "DemoPlan.h"
#include "DemoReference.h"
#include "Schema.h"

#include <QHash>

namespace qor::hisdb::demo {

namespace {

// Per primary ICD code, the column names that summaryRow ticks "Y"; painSite, when set, fills both
// pain-site columns.
struct Findings {
    const char* icd;
    QStringList signs;     // signs and symptoms on admission
    QStringList exam;      // abnormal physical examination findings
    const char* painSite;
};

// Matched on the admission's ICD code in summaryRow; a code not listed here falls back to the
// first entry, and the Z38.0 entry ticks nothing.
const Findings kFindings[] = {
    {"J18.9", {"COUGH", "FEVER", "DYSPNEA"}, {"CHESTRALES", "CHESTDECREASEDBS"}, nullptr},
    {"A09.0", {"DIARRHEA", "VOMITING", "ABDOMINALCRAMP"}, {"HEENDRYMUCUS", "ABDHYPERACTIVE", "SKINPOOR"}, nullptr},
    {"A97.1", {"FEVER", "MYALGIA", "HEADACHE", "ABDOMINALCRAMP"}, {"SKINPETECHIAE", "ABDTENDER"}, nullptr},
    {"I10", {"HEADACHE", "DIZZINESS", "BLURREDVISION"}, {}, nullptr},
    {"E11.9", {"BODYWEAKNESS", "DYSURIA", "FREQOFURINATION"}, {}, nullptr},
    {"O80.0", {"PAIN"}, {"ABDUTERINE", "GUCERVICAL", "GUBLOOD"}, "HYPOGASTRIC AREA RADIATING TO THE BACK"},
    {"O42.0", {"PAIN", "PERTINENT_OTHERS"}, {"ABDUTERINE", "GUDISCHARGE"}, "HYPOGASTRIC AREA"},
    {"K35.8", {"PAIN", "ANOREXIA", "FEVER", "VOMITING"}, {"ABDTENDER", "ABDRIGIDITY"}, "RIGHT LOWER QUADRANT"},
    {"J45.9", {"DYSPNEA", "COUGH"}, {"CHESTWHEEZING", "CHESTINTER"}, nullptr},
    {"N18.5", {"BODYWEAKNESS", "LOWEREXTREMITYEDEMA", "DYSPNEA", "ORTHOPNEA"}, {"HEENTPALE", "SKINEDEMA", "SKINPALE"}, nullptr},
    {"A15.0", {"COUGH", "HEMOPTYSIS", "WEIGHTLOSS", "SWEATS"}, {"CHESTRALES"}, nullptr},
    {"I21.4", {"CHESTPAIN", "SWEATS", "DYSPNEA"}, {"CVSIRREG"}, nullptr},
    {"I63.9", {"ALTEREDMENTALSENSORIUM", "PERTINENT_OTHERS"}, {"NEUROSENSATION", "NEUROPOORMUSCLE", "NEUROGAIT"}, nullptr},
    {"N39.0", {"DYSURIA", "FEVER", "URGENCYOFURINATION"}, {"ABDTENDER"}, nullptr},
    {"Z38.0", {}, {}, nullptr},
};

// "Essentially normal" of the system a finding belongs to.
QString normalFlagOf(const QString& finding)
{
    // Prefix and normal-flag pairs; the first prefix a finding starts with wins, so "HEENDRYMUCUS"
    // and "HEENTPALE" both map to HEENTEN, and a finding matching no prefix gets an empty name.
    const char* systems[][2] = {{"HEEN", "HEENTEN"}, {"CHEST", "CHESTEN"}, {"CVS", "CVSEN"},
                                {"ABD", "ABDEN"}, {"GU", "GUEN"}, {"SKIN", "SKINEN"}, {"NEURO", "NEUROEN"}};
    for (const auto& s : systems)
        if (finding.startsWith(QLatin1String(s[0])))
            return QLatin1String(s[1]);
    return {};
}

// The flags a saved summary holds: every check box the editor shows ("N" until ticked). The
// hospital system's own columns after the record-holder stamp stay null.
QStringList editorFlags()
{
    QStringList flags;
    // Walks the schema's columns in declared order, so the flags follow the table's layout;
    // CF4POSTED is left out because the posting steps set it themselves.
    for (const schema::Column& c : schema::table(QStringLiteral("HIS_PHICCF4")).columns) {
        if (c.name == QLatin1String("RECORDHOLDERTIME"))
            break;
        if (c.type == FieldType::FixedString && c.size == 1 && c.name != QLatin1String("CF4POSTED"))
            flags << c.name;
    }
    return flags;
}

// Linear scan: overwrites the first entry with that name or appends one, so setting a column twice
// keeps a single entry holding the last value.
void set(Values& row, const QString& column, const QVariant& value)
{
    for (auto& [name, v] : row)
        if (name == column) {
            v = value;
            return;
        }
    row.append({column, value});
}

Values summaryRow(const Admission& a, const QStringList& flags)
{
    // With no matching code f stays on the first entry (J18.9); with several matches the last one
    // wins.
    const Findings* f = &kFindings[0];
    for (const Findings& candidate : kFindings)
        if (QLatin1String(candidate.icd) == QLatin1String(a.clinical->icd))
            f = &candidate;
    Values row{{"HOSPITALRECORDID", a.id}, {"CREATEDBY", kDoctorUser},
               {"CREATEDDATETIME", a.admitted.addSecs(3 * 3600)}};
    // Every flag starts at "N" so that the steps below only need to tick some to "Y" through set.
    for (const QString& flag : flags)
        row.append({flag, "N"});
    // Two admissions in three (index not a multiple of 3) also carry an update stamp 20 hours
    // after admission.
    if (a.index % 3 != 0) {
        row << std::pair<QString, QVariant>{"UPDATEDBY", kDoctorUser}
            << std::pair<QString, QVariant>{"UPDATEDDATETIME", a.admitted.addSecs(20 * 3600)};
    }
    set(row, "HISTORYOFPRESENTILLNESS", a.clinical->history);
    QString history;
    // Ticks a past-history column and appends its print name, followed by "; ", to the history
    // text written below.
    const auto past = [&](const char* column, const char* printName) {
        set(row, column, "Y");
        history += QLatin1String(printName) + QStringLiteral("; ");
    };
    if (a.age > 40) past("PMH_HIGHBLOOD", "HIGH BLOOD PRESSURE");
    // Diabetes is ticked for the diabetes code and also for every eighth index (0, 8, 16 and so
    // on).
    if (QLatin1String(a.clinical->icd) == QLatin1String("E11.9") || a.index % 8 == 0) past("PMH_DIABETES", "DIABETES");
    if (QLatin1String(a.clinical->icd) == QLatin1String("J45.9")) past("PMH_ASTHMA", "ASTHMA");
    // Indexes 7, 17, 27 and so on add G6PD deficiency as the last history entry, without a
    // trailing separator.
    if (a.index % 10 == 7) {
        set(row, "PMH_OTHERS", "Y");
        set(row, "PMH_OTHERSTEXT", "G6PD DEFICIENCY");
        history += QStringLiteral("G6PD DEFICIENCY");
    }
    set(row, "PERTINENTMEDHISTORY", history);
    // The code's second character tells O80 ('8') from O42: O80 gives gravida 2, para 1 with one
    // full-term living child, the other a first pregnancy with no births; the last menstrual
    // period is 273 days before admission.
    if (a.clinical->obstetric) {
        set(row, "OBAPPLICABLE", "N");
        set(row, "GRAVIDITY", a.clinical->icd[1] == '8' ? "2" : "1");
        set(row, "PARITY", a.clinical->icd[1] == '8' ? "1" : "0");
        set(row, "FULLTERM", a.clinical->icd[1] == '8' ? "1" : "0");
        set(row, "PREMATURE", "0");
        set(row, "ABORTION", "0");
        set(row, "LIVING", a.clinical->icd[1] == '8' ? "1" : "0");
        set(row, "LMP", QDateTime(a.admitted.date().addDays(-273), QTime(0, 0)));
    } else {
        set(row, "OBAPPLICABLE", "Y");
    }
    // A sign that is already a flag column has its "N" replaced rather than getting a second
    // entry.
    for (const QString& sign : f->signs)
        set(row, sign, "Y");
    if (f->painSite)
        set(row, "PAIN_SITE", f->painSite), set(row, "PAINOTH", f->painSite);
    if (f->signs.contains(QStringLiteral("PERTINENT_OTHERS")))
        set(row, "PERTINENT_OTHERS_STATE", a.clinical->obstetric ? "WATERY VAGINAL DISCHARGE" : "SLURRED SPEECH");
    // An altered sensorium ticks GENALTEREDSENSORIUM in place of GENAWAKE and adds the drowsiness
    // text.
    const bool drowsy = f->signs.contains(QStringLiteral("ALTEREDMENTALSENSORIUM"));
    set(row, drowsy ? "GENALTEREDSENSORIUM" : "GENAWAKE", "Y");
    if (drowsy)
        set(row, "GENALTEREDSENSORIUMTXT", "DROWSY BUT AROUSABLE, GCS 13");
    // Over-40s get raised pressures: age 50 at index 7 gives 150 + 2*10 = 170 over 90 + 1*10 =
    // 100, age 30 at index 4 gives 120 over 70; temperature at index 5 is 36.5 + 2.0 = 38.5.
    const QString systolic = QString::number(a.age > 40 ? 150 + a.index % 5 * 10 : 110 + a.index % 3 * 10);
    const QString diastolic = QString::number(a.age > 40 ? 90 + a.index % 3 * 10 : 70 + a.index % 2 * 10);
    set(row, "SYSTOLIC", systolic);
    set(row, "SYSTOLICBP", systolic);
    set(row, "DIALOTIC", diastolic);
    set(row, "DIASTOLICBP", diastolic);
    set(row, "VITALHR", QString::number(72 + a.index % 30));
    set(row, "VITALRR", QString::number(a.clinical->newborn ? 44 : 18 + a.index % 8));
    set(row, "VITALTEMP", QString::number(36.5 + (a.index % 6) * 0.4, 'f', 1));
    // All systems start essentially normal; each abnormal exam finding then ticks its own column
    // and turns its system's normal flag back to "N".
    for (const char* normal : {"HEENTEN", "CHESTEN", "CVSEN", "ABDEN", "GUEN", "SKINEN", "NEUROEN"})
        set(row, normal, "Y");
    for (const QString& finding : f->exam) {
        set(row, finding, "Y");
        set(row, normalFlagOf(finding), "N");
    }
    if (f->exam.contains(QStringLiteral("CHESTRALES")))
        set(row, "CHESOTHERS", "CRACKLES AT BOTH LUNG BASES");
    set(row, "SKINDECMO", "N");
    // Even indexes name the admin user with the first physician's name, odd ones the doctor user
    // with the second's, matching ids 1 and 2 in kPhysicians.
    const bool physicianOnDuty = a.index % 2 == 0;
    set(row, "QORID", physicianOnDuty ? kAdminUser : kDoctorUser);
    set(row, "QORNAME", physicianOnDuty ? "DR. ANTONIO B. SANTOS" : "DR. MARIA CRISTINA L. REYES");
    return row;
}

// Stamps the row as posted at the admission's postedAt; callers may overwrite CF4POSTED
// afterwards.
void markPosted(Values& row, const Admission& a)
{
    set(row, "CF4POSTED", "Y");
    set(row, "CF4POSTEDBY", kAdminUser);
    set(row, "CF4POSTEDDATETIME", a.postedAt);
}

} // namespace

// Only admissions whose summary state is not None get a row; the state decides which columns
// beyond the shared ones are set.
void writeSummaries(RowWriter& w, const QVector<Admission>& plan)
{
    const QStringList flags = editorFlags();
    for (const Admission& a : plan) {
        if (a.summary == SummaryState::None)
            continue;
        Values row = summaryRow(a, flags);
        switch (a.summary) {
        case SummaryState::None: break;
        case SummaryState::Draft:
            // Odd-index drafts store CF4POSTED as "N", while even ones leave it out and so leave
            // it null.
            if (a.index % 2)
                set(row, "CF4POSTED", "N");
            break;
        case SummaryState::HeldElsewhere: // another workstation saved it and still has it open
            set(row, "RECORDHOLDERID", kDoctorUser);
            set(row, "RECORDHOLDERNAME", "DR. MARIA CRISTINA L. REYES");
            set(row, "RECORDHOLDERIP", "192.168.10.23");
            set(row, "RECORDHOLDERTIME", a.admitted.addSecs(4 * 3600));
            break;
        case SummaryState::Posted: markPosted(row, a); break;
        case SummaryState::Unposted:
            // An unposted summary keeps the posting stamp from markPosted but sets CF4POSTED back
            // to "N" with the reason.
            markPosted(row, a);
            set(row, "CF4POSTED", "N");
            set(row, "UNPOSTREMARKS", "WRONG FINAL DIAGNOSIS ENCODED; FOR CORRECTION BY THE ATTENDING PHYSICIAN");
            break;
        case SummaryState::TwoRows: { // an older draft row was left behind by a second workstation
            // The copy is taken before posting and inserted first, so the table holds an unposted
            // draft and then the posted row for the same admission.
            Values older = row;
            set(older, "CF4POSTED", "N");
            w.insert("HIS_PHICCF4", older);
            markPosted(row, a);
            break;
        }
        }
        // Rows of different states carry different column lists, so RowWriter prepares one
        // statement per list.
        w.insert("HIS_PHICCF4", row);
    }
}

void writeOrdersAndDiagnoses(RowWriter& w, const QVector<Admission>& plan)
{
    // Binding this null for columns that only sometimes hold a value keeps every order row's
    // column list the same, so RowWriter reuses one prepared statement.
    const QVariant null;
    const char* texts[] = {
        "ADMIT TO WARD UNDER SERVICE; SECURE CONSENT FOR ADMISSION AND MANAGEMENT; DIET AS TOLERATED",
        "LABS: CBC WITH PLATELET COUNT, URINALYSIS, FASTING BLOOD SUGAR, SERUM CREATININE, CHEST X-RAY PA VIEW",
        "IVF: PNSS 1 L TO RUN FOR 8 HOURS; PARACETAMOL 500 MG TAB EVERY 4 HOURS FOR TEMPERATURE 37.8 C AND ABOVE",
        "REFER ACCORDINGLY; MONITOR VITAL SIGNS EVERY 4 HOURS AND RECORD",
    };
    for (const Admission& a : plan) {
        if (a.cancelled)
            continue;
        // For order validation, a summary counts as posted only in the Posted and TwoRows states.
        const bool posted = a.summary == SummaryState::Posted || a.summary == SummaryState::TwoRows;
        // A discharged admission gets five orders, the last being the go-home order; others get 1
        // to 4, so index 6 gives 1 + 2 = 3 orders at 0, 8 and 16 hours after admission.
        const int count = a.discharged.isValid() ? 5 : 1 + a.index % 4;
        for (int k = 0; k < count; ++k) {
            const bool last = k == count - 1;
            const bool goHome = a.discharged.isValid() && last;
            const QDateTime ordered = goHome ? a.discharged.addSecs(-3600) : a.admitted.addSecs(k * 8 * 3600);
            // A phone order needs a third order (k == 2), so only admissions with at least three
            // orders and an index divisible by 3 get one.
            const bool phone = k == 2 && a.index % 3 == 0;
            // Only the last order of an admission without a posted summary can stay unvalidated,
            // and not when it is a phone order; the validation time is written either way.
            const bool validated = posted || phone || !last;
            // The fourth order is cancelled two hours after it was ordered when the index is a
            // multiple of 5.
            const bool cancelled = k == 3 && a.index % 5 == 0;
            w.insert("HIS_DOCTORSORDER",
                     {{"HOSPITALRECNO", a.id}, {"DATEORDERED", ordered},
                      {"DOCTORSORDER", goHome ? "MAY GO HOME; HOME MEDICINES AS PRESCRIBED; FOLLOW UP AT OPD AFTER 1 WEEK"
                                              : texts[k % int(std::size(texts))]},
                      {"ORDERTYPE", phone ? "P" : "D"}, {"ORDERREQUESTEDBY", a.physician},
                      {"VALIDATE", validated ? "Y" : "N"},
                      {"ORDERVALIDATEBY", validated ? QVariant(kDoctorUser) : null},
                      {"ORDERVALIDATEDDATETIME", ordered.addSecs(1800)}, {"STATUS", "SAVED"},
                      {"EXCLUDE", "N"}, {"CANCELLED", cancelled ? "Y" : "N"},
                      {"CANCELLEDBY", cancelled ? QVariant(kDoctorUser) : null},
                      {"CANCELLEDDATETIME", cancelled ? QVariant(ordered.addSecs(7200)) : null},
                      {"CREATEDBY", kDoctorUser}, {"CREATEDDATETIME", ordered}});
        }
        // Admissions without a summary keep their orders but get no diagnoses.
        if (a.summary == SummaryState::None)
            continue;
        // Looks up the code's id, then that id's description, in HIS_ICDCODE; the diagnosis is
        // stamped four hours after admission, and a cancelled one is withdrawn an hour later.
        const auto diagnosis = [&](const char* code, int ordering, bool primary, bool cancelled) {
            const QVariant icdId = w.sql().scalar(QStringLiteral("SELECT ID FROM HIS_ICDCODE WHERE CODE = :code"),
                                                  {{QStringLiteral(":code"), QLatin1String(code)}});
            const QVariant description = w.sql().scalar(QStringLiteral("SELECT DESCRIPTION FROM HIS_ICDCODE WHERE ID = :id"),
                                                        {{QStringLiteral(":id"), icdId}});
            w.insert("HIS_ICDRECORD",
                     {{"HOSPITALRECORDID", a.id}, {"ICDID", icdId}, {"CODE", code},
                      {"DESCRIPTION", description}, {"REPORTABLE", "Y"}, {"GROUPING", "N"},
                      {"PRIMARY1", primary ? "Y" : "N"}, {"ORDERING", ordering}, {"CRORDER", ordering},
                      {"CANCELLED", cancelled ? "Y" : "N"},
                      {"CANCELLEDBY", cancelled ? QVariant(kDoctorUser) : null},
                      {"CANCELLEDDATETIME", cancelled ? QVariant(a.admitted.addSecs(5 * 3600)) : null},
                      {"CREATEDBY", kDoctorUser}, {"CREATEDDATETIME", a.admitted.addSecs(4 * 3600)}});
        };
        diagnosis(a.clinical->icd, 1, true, false);
        // Patients over 40 get hypertension as a secondary diagnosis unless it is already the
        // primary one.
        if (a.age > 40 && QLatin1String(a.clinical->icd) != QLatin1String("I10"))
            diagnosis("I10", 2, false, false);
        // The withdrawn fever diagnosis keeps ordering 3 even when no second diagnosis was
        // written.
        if (a.index % 6 == 0)
            diagnosis("R50.9", 3, false, true); // entered, then withdrawn
    }
}

} // namespace qor::hisdb::demo
