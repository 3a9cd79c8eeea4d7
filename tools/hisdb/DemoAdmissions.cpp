#include "DemoPlan.h"
#include "DemoReference.h"

namespace qor::hisdb::demo {

namespace {

const Clinical kClinical[] = {
    {"COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK", "COUGH AND FEVER FOR 5 DAYS",
     "5 DAYS PRIOR TO ADMISSION, PATIENT HAD PRODUCTIVE COUGH WITH YELLOWISH SPUTUM AND FEVER "
     "OF 38.5 C, WITH DIFFICULTY OF BREATHING ON THE DAY OF ADMISSION.", "J18.9", 1, false, false, false},
    {"ACUTE GASTROENTERITIS WITH MODERATE DEHYDRATION", "LOOSE WATERY STOOLS",
     "1 DAY PRIOR TO ADMISSION, PATIENT HAD 8 EPISODES OF LOOSE WATERY STOOLS WITH VOMITING AND "
     "DECREASED ORAL INTAKE.", "A09.0", 2, false, false, false},
    {"DENGUE FEVER WITH WARNING SIGNS", "FEVER FOR 4 DAYS WITH ABDOMINAL PAIN",
     "4 DAYS PRIOR TO ADMISSION, PATIENT HAD HIGH GRADE FEVER WITH RETRO-ORBITAL PAIN, MYALGIA "
     "AND ABDOMINAL PAIN; PLATELET COUNT 85,000.", "A97.1", 3, false, false, false},
    {"HYPERTENSIVE URGENCY", "SEVERE HEADACHE AND DIZZINESS",
     "FEW HOURS PRIOR TO ADMISSION, PATIENT HAD SEVERE OCCIPITAL HEADACHE WITH BLOOD PRESSURE OF "
     "200/110 AT HOME; NON-COMPLIANT WITH MAINTENANCE MEDICINES.", "I10", 4, false, false, false},
    {"TYPE 2 DIABETES MELLITUS, UNCONTROLLED; URINARY TRACT INFECTION", "BODY WEAKNESS AND DYSURIA",
     "3 DAYS PRIOR TO ADMISSION, PATIENT HAD DYSURIA AND FREQUENCY OF URINATION WITH GENERALIZED "
     "BODY WEAKNESS; CAPILLARY BLOOD GLUCOSE 380 MG/DL.", "E11.9", 5, false, false, false},
    {"PREGNANCY UTERINE 39 WEEKS AGE OF GESTATION, CEPHALIC, IN ACTIVE LABOR, G2P1 (1001)",
     "LABOR PAINS", "FEW HOURS PRIOR TO ADMISSION, PATIENT HAD REGULAR HYPOGASTRIC PAIN RADIATING "
     "TO THE BACK WITH BLOODY SHOW; NO WATERY VAGINAL DISCHARGE.", "O80.0", 6, true, true, false},
    {"ACUTE APPENDICITIS", "RIGHT LOWER QUADRANT ABDOMINAL PAIN",
     "1 DAY PRIOR TO ADMISSION, PATIENT HAD PERIUMBILICAL PAIN WHICH LATER LOCALIZED TO THE RIGHT "
     "LOWER QUADRANT, WITH ANOREXIA AND LOW GRADE FEVER.", "K35.8", 7, false, false, false},
    {"BRONCHIAL ASTHMA IN ACUTE EXACERBATION", "DIFFICULTY OF BREATHING",
     "FEW HOURS PRIOR TO ADMISSION, PATIENT HAD DIFFICULTY OF BREATHING WITH WHEEZING NOT "
     "RELIEVED BY HOME NEBULIZATION.", "J45.9", 8, false, false, false},
    {"COMMUNITY ACQUIRED PNEUMONIA, HIGH RISK; HYPERTENSIVE CARDIOVASCULAR DISEASE, ATRIAL "
     "FIBRILLATION IN RAPID VENTRICULAR RESPONSE; TYPE 2 DIABETES MELLITUS", "DIFFICULTY OF BREATHING",
     "2 DAYS PRIOR TO ADMISSION, PATIENT HAD PROGRESSIVE DYSPNEA, ORTHOPNEA AND PALPITATIONS WITH "
     "PRODUCTIVE COUGH.", "J18.9", 1, false, false, false},
    {"CHRONIC KIDNEY DISEASE STAGE 5 SECONDARY TO HYPERTENSIVE NEPHROSCLEROSIS, ON MAINTENANCE "
     "HEMODIALYSIS; ANEMIA OF CHRONIC DISEASE; HYPERKALEMIA", "BODY WEAKNESS AND DIFFICULTY OF BREATHING",
     "1 DAY PRIOR TO ADMISSION, PATIENT MISSED HEMODIALYSIS AND HAD BODY WEAKNESS, BILATERAL LEG "
     "EDEMA AND DIFFICULTY OF BREATHING.", "N18.5", 9, false, false, false},
    {"PULMONARY TUBERCULOSIS, CATEGORY I", "CHRONIC COUGH AND WEIGHT LOSS",
     "3 WEEKS PRIOR TO ADMISSION, PATIENT HAD COUGH WITH HEMOPTYSIS, NIGHT SWEATS AND WEIGHT LOSS.",
     "A15.0", 10, false, false, false},
    {"ACUTE CORONARY SYNDROME, NON-ST ELEVATION MYOCARDIAL INFARCTION, KILLIP I; HYPERTENSIVE "
     "CARDIOVASCULAR DISEASE; DYSLIPIDEMIA", "CHEST PAIN",
     "FEW HOURS PRIOR TO ADMISSION, PATIENT HAD SQUEEZING CHEST PAIN RADIATING TO THE LEFT ARM "
     "WITH DIAPHORESIS.", "I21.4", 11, false, false, false},
    {"CEREBROVASCULAR DISEASE, INFARCT, LEFT MIDDLE CEREBRAL ARTERY TERRITORY", "RIGHT SIDED WEAKNESS",
     "6 HOURS PRIOR TO ADMISSION, PATIENT WAS NOTED TO HAVE SLURRED SPEECH AND RIGHT SIDED BODY "
     "WEAKNESS.", "I63.9", 12, false, false, false},
    {"URINARY TRACT INFECTION", "DYSURIA AND FEVER",
     "2 DAYS PRIOR TO ADMISSION, PATIENT HAD DYSURIA, URGENCY AND FEVER WITH CHILLS.", "N39.0", 13,
     true, false, false},
    {"PREGNANCY UTERINE 38 WEEKS AGE OF GESTATION, CEPHALIC, G1P0, PREMATURE RUPTURE OF MEMBRANES",
     "WATERY VAGINAL DISCHARGE", "6 HOURS PRIOR TO ADMISSION, PATIENT NOTED GUSH OF WATERY VAGINAL "
     "DISCHARGE FOLLOWED BY IRREGULAR UTERINE CONTRACTIONS.", "O42.0", 6, true, true, false},
};
const Clinical kNewborn = {"LIVE TERM BABY BOY DELIVERED VIA NORMAL SPONTANEOUS DELIVERY, APPROPRIATE "
                           "FOR GESTATIONAL AGE", "NEWBORN CARE", "BORN TO A G2P2 MOTHER VIA NORMAL "
                           "SPONTANEOUS DELIVERY, APGAR 8 AND 9.", "Z38.0", 6, false, false, true};

const char* kLastNames[] = {"DELA CRUZ", "SANTOS", "REYES", "GARCIA", "MENDOZA", "TORRES", "TOMAS",
                            "ANDRADA", "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO",
                            "RIVERA", "AQUINO", "NAVARRO", "SALAZAR", "MERCADO", "AGUILAR",
                            "BAUTISTA", "DE LEON", "PASCUAL", "GONZALES", "LOPEZ", "MACARAEG",
                            "DIMAGIBA", "MALLARI", "SORIANO", "CRUZ", "OCAMPO", "DOMINGO",
                            "MANALO", "LACSON", "ESPIRITU", "PANGANIBAN", "CABRERA", "DIZON",
                            "SALVADOR", "ROXAS", "MAGBANUA"};
const char* kMaleNames[] = {"JUAN", "JOSE", "MARK ANTHONY", "JOHN PAUL", "RODRIGO", "EDGARDO",
                            "ROMEO", "ARNEL", "JERICHO", "CARLO", "DANILO", "RENATO", "MIGUEL",
                            "ANGELO", "RICARDO", "FERNANDO", "NOEL", "JOMAR", "KENNETH", "BENJIE"};
const char* kFemaleNames[] = {"MARIA", "ANA MARIE", "KRISTINE", "JOCELYN", "MARICEL", "ROSALIND",
                              "LIZA", "CHERRY MAE", "ANGELICA", "GRACE", "LORNA", "MYLENE",
                              "JENNIFER", "CAROLINA", "TERESITA", "REGINA", "NORMA", "PRECIOUS",
                              "JOANNA", "ROWENA"};
const char* kStreets[] = {"123 MABINI ST.", "45 BONIFACIO ST.", "7 M.H. DEL PILAR ST.",
                          "PUROK 3", "BLK 5 LOT 12 CAMELLA HOMES", "", "88 LUNA ST.", "SITIO IBABA"};
const char* kBarangays[] = {"SAN ROQUE", "POBLACION", "STO. NINO", "SAN LUCAS", "", "DEL REMEDIO",
                            "SAN FRANCISCO", "BAGONG BAYAN"};
struct Town { const char* city; const char* province; const char* zip; };
const Town kTowns[] = {{"SAN PABLO CITY", "LAGUNA", "4000"}, {"CALAMBA CITY", "LAGUNA", "4027"},
                       {"STA. CRUZ", "LAGUNA", "4009"}, {"LOS BANOS", "LAGUNA", "4030"},
                       {"NAGCARLAN", "LAGUNA", "4002"}, {"TIAONG", "QUEZON", "4325"},
                       {"LIPA CITY", "BATANGAS", "4217"}, {"ALAMINOS", "", "4001"}};
const char* kOccupations[] = {"FARMER", "TEACHER", "HOUSEWIFE", "STUDENT", "DRIVER", "VENDOR",
                              "OFFICE CLERK", "RETIRED", "FISHERMAN", "NONE"};
const char* kNurses[] = {"ELENA P. MAGBANUA, RN", "JOSEPHINE T. CRUZ, RN", "MARK R. DIZON, RN",
                         "ANNA LIZA G. ROXAS, RN"};
const int kAges[] = {34, 67, 8, 45, 72, 29, 55, 19, 81, 41, 63, 5, 38, 50, 24, 76, 12, 58, 33, 69};

QString phicNumber(int seed)
{
    return QStringLiteral("%1-%2-%3")
        .arg(1 + seed % 19, 2, 10, QLatin1Char('0'))
        .arg(100000000 + (seed * 7919) % 900000000, 9, 10, QLatin1Char('0'))
        .arg(seed % 10);
}

SummaryState summaryStateFor(int index, bool discharged)
{
    if (index == 4) return SummaryState::HeldElsewhere;
    if (index == 14) return SummaryState::TwoRows;
    if (index == 20) return SummaryState::Unposted;
    if (!discharged)
        return index % 3 == 1 ? SummaryState::None : SummaryState::Draft;
    switch ((index - 12) % 3) {
    case 0: return SummaryState::Posted;
    case 1: return SummaryState::Draft;
    default: return SummaryState::None;
    }
}

} // namespace

QVector<Admission> planAdmissions(const QDate& today)
{
    QVector<Admission> plan;
    int clinicalTurn = 0;
    for (int i = 0; i < 40; ++i) {
        Admission a;
        a.id = 1001 + i;
        a.index = i;
        const bool discharged = i >= 12;
        // all within 90 days: the shortest default date range of the patient list still shows them
        const int daysAgo = discharged ? 5 + (i - 12) * 3 : i;
        // the first admission comes in a quarter past midnight, the hour the forms treat as 12 AM
        const QTime admittedAt = i == 0 ? QTime(0, 15) : QTime((6 + i * 5) % 24, (i * 13) % 60);
        a.admitted = QDateTime(today.addDays(-daysAgo), admittedAt);
        if (discharged) {
            const int stay = 1 + i % 4;
            a.discharged = QDateTime(a.admitted.date().addDays(stay),
                                     i == 13 ? QTime(13, 5) : QTime((9 + i) % 12 + 8, (i * 7) % 60));
            a.disposition = (i - 12) % 9 + 1;
        }
        a.cancelled = i == 38;
        a.clinical = a.disposition == 8 ? &kNewborn : &kClinical[clinicalTurn++ % int(std::size(kClinical))];
        a.male = a.clinical->newborn || (!a.clinical->female && i % 2 == 0);
        a.age = a.clinical->newborn ? 0 : a.clinical->obstetric ? 19 + i % 18 : kAges[i % int(std::size(kAges))];
        a.lastName = QLatin1String(kLastNames[i % int(std::size(kLastNames))]);
        a.firstName = QLatin1String(a.male ? kMaleNames[i % int(std::size(kMaleNames))]
                                           : kFemaleNames[i % int(std::size(kFemaleNames))]);
        a.middleName = i % 9 == 5 ? QString() : QLatin1String(kLastNames[(i * 7 + 3) % int(std::size(kLastNames))]);
        a.physician = 1 + i % 4;
        a.summary = a.cancelled ? SummaryState::None : summaryStateFor(i, discharged);
        if (discharged)
            a.postedAt = a.discharged.addSecs(2 * 3600);
        plan.append(a);
    }
    return plan;
}

void writeAdmissions(RowWriter& w, const QVector<Admission>& plan)
{
    const QVariant null;
    for (const Admission& a : plan) {
        const int i = a.index;
        const Town& town = kTowns[i % int(std::size(kTowns))];
        const bool referred = i % 7 == 3 || a.disposition == 2;
        const bool posted = a.summary == SummaryState::Posted || a.summary == SummaryState::TwoRows;
        const int firstRoom = a.clinical->obstetric ? 6 : a.clinical->newborn ? 7 : 1 + i % 4;
        const int lastRoom = i % 6 == 1 ? kIcuRoom : firstRoom;
        const QDate born = a.admitted.date().addYears(-a.age).addDays(-(i * 37) % 300 - (a.age ? 1 : 0));
        w.insert("HIS_HOSPITALRECORD",
                 {{"ID", a.id}, {"CASENO", QStringLiteral("%1-%2").arg(a.admitted.date().year()).arg(a.id, 5, 10, QLatin1Char('0'))},
                  {"LASTNAME", a.lastName}, {"FIRSTNAME", a.firstName},
                  {"MIDDLENAME", a.middleName.isEmpty() ? null : QVariant(a.middleName)},
                  {"SUFFIX", i == 6 ? QVariant("JR.") : null}, {"SEX", a.male ? "MALE" : "FEMALE"},
                  {"DOB", QDateTime(born, QTime(0, 0))}, {"AGE", QString::number(a.age)},
                  {"AGEYY", a.age}, {"OCCUPATION", a.age < 18 ? "STUDENT" : kOccupations[i % int(std::size(kOccupations))]},
                  {"NOSTREET", kStreets[i % int(std::size(kStreets))]},
                  {"BARANGAY", kBarangays[(i / 2) % int(std::size(kBarangays))]},
                  {"CITY", town.city}, {"PROVINCE", town.province}, {"ZIPCODE", town.zip},
                  {"DATETIMEADMITTED", a.admitted},
                  {"DATETIMEDISCHARGED", a.discharged.isValid() ? QVariant(a.discharged) : null},
                  {"ADMISSIONTYPE", i % 3 == 0 ? "OPD" : "ER"},
                  {"ADMITINGDIAGNOSIS", a.clinical->diagnosis},
                  {"PRINCIPALDIAGNOSIS", a.discharged.isValid() ? QVariant(a.clinical->diagnosis) : null},
                  {"CHIEFCOMPLAINT", a.clinical->complaint},
                  {"PERTINENTMEDHISTORY", a.age > 40 ? "HYPERTENSIVE FOR 10 YEARS" : "UNREMARKABLE"},
                  {"CLINICHISTORY", a.clinical->history},
                  {"ATNDGPHYSNAME", kPhysicians[a.physician - 1].name},
                  {"NURSE", kNurses[i % int(std::size(kNurses))]},
                  // one patient still admitted already carries an expected disposition
                  {"DISPOSITIONID", a.disposition ? QVariant(a.disposition) : i == 5 ? QVariant(6) : null},
                  {"NAMEREFHCI", referred ? QVariant(a.disposition == 2 ? "PROVINCIAL TERTIARY HOSPITAL OF LAGUNA"
                                                                          : "NAGCARLAN RURAL HEALTH UNIT")
                                          : null},
                  {"TRANSREASON", referred ? QVariant(a.disposition == 2 ? "FOR HEMODIALYSIS AND ICU CARE NOT AVAILABLE IN THIS FACILITY"
                                                                          : "FOR FURTHER MANAGEMENT AND LABORATORY WORK-UP")
                                           : null},
                  {"PHICIDNO", phicNumber(a.id)}, {"PHICPATIDNO", phicNumber(a.id + (i % 3 == 0 ? 1 : 0))},
                  {"PHICCLASSID", a.clinical->caseRate}, {"PHICCLASSID2", i % 5 == 0 ? QVariant(13) : null},
                  {"ROOMNAME", kRooms[lastRoom - 1]}, {"CANCELLED", a.cancelled ? "Y" : "N"},
                  {"CF4POSTED", posted ? QVariant("Y") : a.summary == SummaryState::Unposted ? QVariant("N") : null},
                  {"CF4POSTEDBY", posted ? QVariant(kAdminUser) : null},
                  {"CF4POSTEDDATETIME", posted ? QVariant(a.postedAt) : null}});
        w.insert("HIS_ROOMRECORD", {{"HOSPITALRECORDID", a.id}, {"ROOMLISTID", firstRoom}});
        if (lastRoom != firstRoom)
            w.insert("HIS_ROOMRECORD", {{"HOSPITALRECORDID", a.id}, {"ROOMLISTID", lastRoom}});
        const auto pf = [&](int physician, int jobTitle) {
            w.insert("HIS_PFRECORD", {{"PHYSICIANSLISTID", physician}, {"DRNAME", kPhysicians[physician - 1].name},
                                      {"JOBTITLEID", jobTitle}, {"HOSPITALRECORDID", a.id}});
        };
        pf(a.physician, 1);
        if (i == 4) { // the attending physician also co-managed and referred on this admission
            pf(a.physician, 2);
            pf(a.physician, 3);
        } else if (i % 4 == 2) {
            pf(a.physician % 4 + 1, 2);
        }
    }
}

void seedAdmissions(RowWriter& w, const QDate& today)
{
    const QVector<Admission> plan = planAdmissions(today);
    writeAdmissions(w, plan);
    writeSummaries(w, plan);
    writeOrdersAndDiagnoses(w, plan);
    writeSupplementaryDocuments(w, plan);
    writePharmacy(w, plan);
}

} // namespace qor::hisdb::demo
