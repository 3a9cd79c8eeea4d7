/*
 * Writes the supplementary clinical and claim documents for the planned admissions as rows through
 * a RowWriter. writeSupplementaryDocuments walks the plan once and chooses the helper writers for
 * each admission from its cancelled flag, summary state, obstetric flag, discharge time, index and
 * disposition. Each helper inserts one row keyed by the admission id in HOSPRECID, except
 * referral, which inserts two. The rows mix fixed demonstration text with values from the
 * admission and its Clinical record, and creation times are offsets from the admission or
 * discharge time. Each helper dereferences a.clinical, so every admission that passes the first
 * check needs a non-null clinical pointer.
 */
#include "DemoPlan.h"
#include "DemoReference.h"

namespace qor::hisdb::demo {

namespace {

// The space before the middle name is always appended, so an empty middle name leaves a trailing
// space. For example, last name L, first name F and middle name M give "L, F M".
QString patientName(const Admission& a)
{
    return a.lastName + QStringLiteral(", ") + a.firstName + QLatin1Char(' ') + a.middleName;
}

// Only reached for discharged admissions, so a.discharged is valid here. The row is stamped 1800 s
// (30 minutes) before discharge.
void dischargeSummary(RowWriter& w, const Admission& a)
{
    w.insert("HIS_PHICDISCHARGESUMMARY",
             {{"HOSPRECID", a.id}, {"BRIEFCLINICALHISTORY", a.clinical->history},
              {"PERTINENTLABFINDINGS", "CBC: HGB 118 G/L, WBC 14.2 X10^9/L, PLATELET 210 X10^9/L; URINALYSIS: UNREMARKABLE"},
              {"COURSEINTHEWARD", "ADMITTED AND STARTED ON IV ANTIBIOTICS AND SUPPORTIVE MANAGEMENT. "
                                  "SYMPTOMS IMPROVED ON THE 2ND HOSPITAL DAY. AFEBRILE FOR 48 HOURS PRIOR TO DISCHARGE."},
              {"CREATEDBYID", kDoctorUser}, {"CREATEDDATETIME", a.discharged.addSecs(-1800)}});
}

// Called before the discharge check, so admissions still in the ward also get this row. LMP is 273
// days before the admission date and EDC is 7 days after it, 280 days (40 weeks) apart, both as
// MM/dd/yyyy text. YEAR1 is three years before the admission year. The row is stamped two hours
// after admission.
void obHistory(RowWriter& w, const Admission& a)
{
    w.insert("HIS_PHICOB",
             {{"HOSPRECID", a.id}, {"LMP", a.admitted.date().addDays(-273).toString(QStringLiteral("MM/dd/yyyy"))},
              {"EDC", a.admitted.date().addDays(7).toString(QStringLiteral("MM/dd/yyyy"))},
              {"AOG", "39 WEEKS"}, {"GRAVIDA", "2"}, {"PARAGRAVIDA", "1"}, {"FULLTERM", "1"},
              {"PREMATURE", "0"}, {"ABORTION", "0"}, {"LIVING", "1"},
              {"HISTORYOFPRESENTILLNESS", a.clinical->history},
              {"PRENATALHISTORY", "REGULAR PRENATAL CHECK-UPS AT THE RURAL HEALTH UNIT; TT 2 DOSES; FERROUS SULFATE"},
              {"YEAR1", a.admitted.date().year() - 3}, {"PLACEOFCONF1", "SAN ISIDRO DEMO GENERAL HOSPITAL"},
              {"AOG1", "FULL TERM"}, {"MANNEROFDEL1", "NORMAL SPONTANEOUS DELIVERY"},
              {"PRESENTATION1", "CEPHALIC"}, {"COMPLICATIONS1", "NONE"},
              {"BP", "120/80"}, {"HR", "88"}, {"RR", "20"}, {"TEMP", "36.8"}, {"PATWEIGHT", "62 KG"},
              {"SKIN", "WARM, NO PALLOR"}, {"HEENT", "PINKISH PALPEBRAL CONJUNCTIVAE"},
              {"CHEST", "CLEAR BREATH SOUNDS"}, {"CVS", "REGULAR RATE AND RHYTHM"},
              {"ABDOMEN", "GLOBULAR, FUNDIC HEIGHT 33 CM, FHT 140S"},
              {"GENITOURINARY", "CERVIX 6 CM DILATED, 80% EFFACED, STATION 0"},
              {"EXTRMITIES", "NO EDEMA"}, {"CREATEDBYID", kDoctorUser},
              {"CREATEDDATETIME", a.admitted.addSecs(2 * 3600)}});
}

// The columns are collected in a Values list first, because the risk flags, prenatal visits and
// postpartum items are generated in loops. The row is inserted once, at the end.
void claimForm3(RowWriter& w, const Admission& a)
{
    // Every date on the form is an offset from the admission date. Each date is written as a
    // QDateTime at midnight.
    const QDate d = a.admitted.date();
    Values row{{"HOSPRECID", a.id}, {"IPC", QDateTime(d.addDays(-240), QTime(0, 0))},
               {"CLIN_A", "Y"}, {"CLIN_B", "Y"}, {"CLIN_C_LMP", QDateTime(d.addDays(-273), QTime(0, 0))},
               {"CLIN_C_AOM", "13"}, {"CLIN_GRAVIDA", "2"}, {"CLIN_PARITY", "1"},
               {"CLIN_FULLTERM", "1"}, {"CLIN_PREMATURE", "0"}, {"CLIN_ABORTION", "0"},
               {"CLIN_LIVING", "1"}, {"DEVORIENTATION", "Y"},
               {"EXPDATEOFDEL", QDateTime(d.addDays(7), QTime(0, 0))}};
    // Nine OB flags and eleven MEDRISK flags give twenty risk columns, all set to "N".
    for (const char* risk : {"OB_A", "OB_B", "OB_C", "OB_D", "OB_E", "OB_F", "OB_G", "OB_H", "OB_I",
                             "MEDRISK_A", "MEDRISK_B", "MEDRISK_C", "MEDRISK_D", "MEDRISK_E", "MEDRISK_F",
                             "MEDRISK_G", "MEDRISK_H", "MEDRISK_I", "MEDRISK_J", "MEDRISK_K"})
        row.append({QLatin1String(risk), "N"});
    // Visits 2 to 5 use the same d-240 base as IPC, stepping 45 days each. Visit 2 gives DOV at
    // d-150, AOG 20 and WEIGHT 56 KG. Visit 5 gives DOV at d-15, AOG 38 and WEIGHT 62 KG.
    for (int visit = 2; visit <= 5; ++visit) {
        const QString n = QString::number(visit);
        row.append({"DOV_" + n, QDateTime(d.addDays(-240 + visit * 45), QTime(0, 0))});
        row.append({"AOG_" + n, QString::number(8 + visit * 6)});
        row.append({"WEIGHT_" + n, QString::number(52 + visit * 2) + " KG"});
        row.append({"CARDIAC_" + n, "82"});
        row.append({"RESPRATE_" + n, "18"});
        row.append({"BP_" + n, "110/70"});
        row.append({"TEMP_" + n, "N"});
    }
    // DELIVERYTIME is four hours after the admission time. QTime::addSecs wraps past midnight, so
    // an admission at 22:00 gives 02:00 while DELIVERYDATE keeps the admission date.
    row << std::pair<QString, QVariant>{"DELIVERYDATE", QDateTime(a.admitted.date(), QTime(0, 0))}
        << std::pair<QString, QVariant>{"DELIVERYTIME", a.admitted.time().addSecs(4 * 3600)}
        << std::pair<QString, QVariant>{"OBINDEX", "G2P2 (2002)"}
        << std::pair<QString, QVariant>{"AOGBYLMP", "39 WEEKS"}
        << std::pair<QString, QVariant>{"MANNEROFDELIVERY", "NORMAL SPONTANEOUS DELIVERY"}
        << std::pair<QString, QVariant>{"PRESENTATION", "CEPHALIC"}
        << std::pair<QString, QVariant>{"FETALOUTCOME", "ALIVE"}
        << std::pair<QString, QVariant>{"SEX", "MALE"}
        << std::pair<QString, QVariant>{"BIRTHWEIGHT", "3100"}
        << std::pair<QString, QVariant>{"APGARSCORE", "8, 9"}
        << std::pair<QString, QVariant>{"FOLLOWUPCONS", QDateTime(a.admitted.date().addDays(7), QTime(0, 0))};
    for (const char* item : {"PERINEALWOUNDCARE", "SIGNSOFPOSTPARTUM", "BREASTFEEDING", "FAMPLANNING",
                             "PROVFAMPLANNING", "REFERREDTOPHYSICIAN", "SCHEDOFFOLLOWUP"}) {
        // Only REFERREDTOPHYSICIAN is marked not done, with the "NOT REQUESTED BY PATIENT" remark.
        // The other six items get "Y" and "DONE".
        const bool done = QLatin1String(item) != QLatin1String("REFERREDTOPHYSICIAN");
        row.append({QLatin1String(item) + "_DONE", done ? "Y" : "N"});
        row.append({QLatin1String(item) + "_REMARKS", done ? "DONE" : "NOT REQUESTED BY PATIENT"});
    }
    row.append({"CREATEDBY", kDoctorUser});
    // Stamped one hour before discharge, so it falls before the discharge summary's 30-minute
    // stamp.
    row.append({"CREATEDDATETIME", a.discharged.addSecs(-3600)});
    w.insert("HIS_PHICCF3", row);
}

// IMPRESSION and FINALDIAGNOSIS both take the same clinical diagnosis text. The row is stamped at
// the discharge time itself.
void medicalAbstract(RowWriter& w, const Admission& a)
{
    w.insert("HIS_PHICMEDABSTRACT",
             {{"HOSPRECID", a.id}, {"BRIEFHISTORY", a.clinical->history},
              {"PHYSICALASSESSMENT", "CONSCIOUS, COHERENT, NOT IN CARDIORESPIRATORY DISTRESS"},
              {"IMPRESSION", a.clinical->diagnosis}, {"MEDICATION", "CEFTRIAXONE 1 G IV EVERY 12 HOURS; PARACETAMOL 500 MG TAB AS NEEDED"},
              {"PATPROCEDURE", "NONE"}, {"FINALDIAGNOSIS", a.clinical->diagnosis},
              {"RECOMMENDATION", "FOLLOW UP AT THE OUT-PATIENT DEPARTMENT AFTER ONE WEEK"},
              {"CREATEDBYID", kDoctorUser}, {"CREATEDDATETIME", a.discharged}});
}

// PASTMEDHISTORY switches on age. An admission aged 41 or more gets the hypertensive history,
// while age 40 or less gets "UNREMARKABLE". The row is stamped three hours after admission.
void clinicalRecord(RowWriter& w, const Admission& a)
{
    w.insert("HIS_PHICPCR",
             {{"HOSPRECID", a.id}, {"PASTMEDHISTORY", a.age > 40 ? "HYPERTENSIVE FOR 10 YEARS" : "UNREMARKABLE"},
              {"FAMHISTORY", "(+) HYPERTENSION, (+) DIABETES MELLITUS"}, {"OBSHISTORY", "NOT APPLICABLE"},
              {"NUTSTATUS", "ADEQUATELY NOURISHED"}, {"IMMUNIZATIONS", "COMPLETE FOR AGE"},
              {"CHIEFCOMP", a.clinical->complaint}, {"NOI", a.clinical->history},
              {"WT", "60 KG"}, {"HT", "160 CM"}, {"BP", "130/80"}, {"TEMP", "37.6"}, {"HR", "90"},
              {"RR", "20"}, {"PAINASSESS", "PAIN SCORE 3/10"}, {"NEUROEXAM", "NO FOCAL NEUROLOGIC DEFICIT"},
              {"CREATEDBY", kDoctorUser}, {"CREATEDDATETIME", a.admitted.addSecs(3 * 3600)}});
}

// Writes two rows, the letter and the form, which share one timestamp two hours before discharge.
// The referring physician is read from kPhysicians with a.physician - 1, so a.physician is 1-based
// and must lie within that array.
void referral(RowWriter& w, const Admission& a)
{
    const QDateTime at = a.discharged.addSecs(-2 * 3600);
    w.insert("HIS_REFFERALLETTER",
             {{"HOSPRECID", a.id}, {"REFFEREDTO", "PROVINCIAL TERTIARY HOSPITAL OF LAGUNA"},
              {"REFFEREDADDRESS", "NATIONAL HIGHWAY, STA. CRUZ, LAGUNA"}, {"REFFEREDDATE", at},
              {"REFFEREDTIME", at.time()}, {"PATIENTNAME", patientName(a)}, {"HOSPNO", QString::number(a.id)},
              {"ADDRESS", "SAN PABLO CITY, LAGUNA"}, {"OCCUPATION", "FARMER"}, {"AGE", a.age},
              {"SEX", a.male ? "MALE" : "FEMALE"}, {"HISTORYOFPRESENTILLNESS", a.clinical->history},
              {"PHYSICALEXAMINATION", "CONSCIOUS, WEAK-LOOKING, BP 150/90, HR 102, RR 24"},
              {"LATESTPHYSICALEXAMINATION", "CONSCIOUS, BP 140/90, HR 96, RR 22, O2 SAT 94%"},
              {"COURSEINTHEWARD", "MANAGED WITH IV FLUIDS AND ANTIBIOTICS; NEEDS HEMODIALYSIS NOT AVAILABLE HERE"},
              {"MEDICATIONGIVEN", "CEFTRIAXONE 1 G IV EVERY 12 HOURS"},
              {"LABORATORYEXAMINATION", "SERUM CREATININE 8.2 MG/DL; POTASSIUM 6.1 MMOL/L"},
              {"FINALDIAGNOSIS", a.clinical->diagnosis}, {"PLANS", "TRANSFER FOR HEMODIALYSIS"},
              {"REASONFORREFFERAL", "FOR HEMODIALYSIS AND ICU CARE"}, {"REFFEREDBY", kPhysicians[a.physician - 1].name},
              {"MEDICALDIRECTOR", "DR. ROSARIO M. VILLANUEVA"}, {"CREATEDBY", kDoctorUser}, {"CREATEDDATETIME", at}});
    // The form repeats the letter's receiving hospital, reason and physician, so the two rows stay
    // consistent.
    w.insert("HIS_REFFERALFORM",
             {{"HOSPRECID", a.id}, {"RFDATE", at}, {"RFTIME", at.time()},
              {"RFHCI", "SAN ISIDRO DEMO GENERAL HOSPITAL"}, {"RFHCIPHICNO", "H12345678"},
              {"RFHCIADDRESS", "12 RIZAL AVENUE, POBLACION, SAN PABLO CITY, LAGUNA"},
              {"RFATNDNGPHYSICIAN", kPhysicians[a.physician - 1].name}, {"PIPATIENTNAME", patientName(a)},
              {"PIAGE", a.age}, {"PIREFERRALREASON", "FOR HEMODIALYSIS AND ICU CARE"},
              {"RHCIHCI", "PROVINCIAL TERTIARY HOSPITAL OF LAGUNA"}, {"RHCIHCIPHICNO", "H98765432"},
              {"RHCCIADDRESS", "NATIONAL HIGHWAY, STA. CRUZ, LAGUNA"},
              {"RHCIRECIEVINGPHYSCIAN", "DR. CARLOS J. PANGANIBAN"}, {"RHCINURSE", "LIZA M. OCAMPO, RN"},
              {"CREATEDBY", kDoctorUser}, {"CREATEDDATETIME", at}});
}

} // namespace

// Cancelled admissions, and those whose summary state is None, get no documents. The OB history
// comes before the discharge check, and everything after that check needs a valid discharge time.
// The index modulo 4 spreads the abstract (0) and clinical record (1) over the plan, so indexes
// with remainder 2 or 3 get neither. For example, a discharged non-obstetric admission with index
// 5 and disposition 0 gets a discharge summary and a clinical record. Only disposition 2 adds the
// referral rows.
void writeSupplementaryDocuments(RowWriter& w, const QVector<Admission>& plan)
{
    for (const Admission& a : plan) {
        if (a.cancelled || a.summary == SummaryState::None)
            continue;
        if (a.clinical->obstetric)
            obHistory(w, a);
        if (!a.discharged.isValid())
            continue;
        dischargeSummary(w, a);
        if (a.clinical->obstetric)
            claimForm3(w, a);
        if (a.index % 4 == 0)
            medicalAbstract(w, a);
        if (a.index % 4 == 1)
            clinicalRecord(w, a);
        if (a.disposition == 2)
            referral(w, a);
    }
}

} // namespace qor::hisdb::demo
