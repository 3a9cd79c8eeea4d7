/*
 * Static tables that tie database column names to on-screen captions for the summary's
 * vocabularies: past medical history, signs and symptoms, physical-examination systems and vital
 * signs. Each table is an inline constexpr array of plain structs holding string literals, so
 * every translation unit shares one definition and nothing is owned or freed. Code that walks a
 * table reads the column to reach a field and the caption to label it. The examination tables are
 * indexed by SystemIndex and grouped per editor tab by kTab2Systems and kTab3Systems.
 */
#pragma once
// The clinical vocabularies of the summary: one table each, read by the entry rules, the
// validation, the composed texts and the prints.

namespace qor::vocab {

// A column paired with its caption; the same shape serves the past-history "Others" entry, the
// signs and symptoms and the vital signs.
struct Finding {
    const char* column;
    const char* caption;
};

struct PastHistoryItem {
    const char* column;
    const char* caption;  // check-box caption
    // Not always the caption upper-cased: "Diabetes Mellitus" composes as "DIABETES" and
    // "Nose/Throat Problems" as "NOSE/THROAT PROB.", so the composed text must be read from here
    // rather than derived.
    const char* composed; // upper-case text that goes into PERTINENTMEDHISTORY
};

// The "Others" item is kept out of this array because it has a companion text column, which the
// plain entries lack.
inline constexpr PastHistoryItem kPastHistory[] = {
    {"PMH_ASTHMA", "Asthma", "ASTHMA"},
    {"PMH_CANCERTUMOR", "Cancer/Tumors", "CANCER/TUMORS"},
    {"PMH_CHRONICCOUGH", "Chronic Cough", "CHRONIC COUGH"},
    {"PMH_DIABETES", "Diabetes Mellitus", "DIABETES"},
    {"PMH_ENDOCRINE", "Endocrine Disorders", "ENDOCRINE DISORDERS"},
    {"PMH_EYEPROBLEMS", "Eye Problems", "EYE PROBLEMS"},
    {"PMH_FAINTINGSPELLS", "Fainting Spells", "FAINTING SPELLS"},
    {"PMH_FREQHEADACHES", "Frequent Headaches", "FREQUENT HEADACHES"},
    {"PMH_HEARTPROBLEMS", "Heart Problems", "HEART PROBLEMS"},
    {"PMH_HERNIA", "Hernia", "HERNIA"},
    {"PMH_HIGHCHOLES", "High Cholesterol", "HIGH CHOLESTEROL"},
    {"PMH_HIGHBLOOD", "High Blood Pressure", "HIGH BLOOD PRESSURE"},
    {"PMH_JOINTPAINS", "Joint Pains", "JOINT PAINS"},
    {"PMH_KIDNEYPROBLEMS", "Kidney Problems", "KIDNEY PROBLEMS"},
    {"PMH_MALARIA", "Malaria", "MALARIA"},
    {"PMH_MENTALDISORDER", "Mental Disorders", "MENTAL DISORDERS"},
    {"PMH_NOSETHROAT", "Nose/Throat Problems", "NOSE/THROAT PROB."},
    {"PMH_OPERATIONS", "Operations (Prev.)", "OPERATIONS (PREV.)"},
    {"PMH_OTHERLUND", "Other Lund Diseases", "OTHER LUND DISEASES"},
    {"PMH_STOMACHPAINS", "Stomach Pains", "STOMACH PAINS"},
    {"PMH_RHEUMATIC", "Rheumatic Fever", "RHEUMATIC FEVER"},
    {"PMH_SEXUALLYTRANS", "Sexually Trans. D.", "SEXUALLY TRANS. D."},
    {"PMH_TUBERCULOSIS", "Tuberculosis", "TUBERCULOSIS"},
    {"PMH_TYPHOIDFEVER", "Typhoid Fever", "TYPHOID FEVER"},
};
// Separate from kPastHistory, so a loop over that array never reaches it; code that handles
// "Others" must do so on its own, together with kPastHistoryOthersText.
inline constexpr Finding kPastHistoryOthers{"PMH_OTHERS", "Others"};
inline constexpr const char* kPastHistoryOthersText = "PMH_OTHERSTEXT";

// Signs and symptoms, in the order the editor walks them; the last two carry a text.
inline constexpr Finding kSignsAndSymptoms[] = {
    {"ALTEREDMENTALSENSORIUM", "Altered Mental Sensorium"},
    {"ABDOMINALCRAMP", "Abdominal cramp/pain"},
    {"ANOREXIA", "Anorexia"},
    {"BLEEDINGGUMS", "Bleeding gums"},
    {"BODYWEAKNESS", "Body weakness"},
    {"BLURREDVISION", "Blurring of vision"},
    {"CHESTPAIN", "Chest pain/discomfort"},
    {"CONSTIPATION", "Constipation"},
    {"COUGH", "Cough"},
    {"DIARRHEA", "Diarrhea"},
    {"DIZZINESS", "Dizziness"},
    {"DYSPHAGIA", "Dysphagia"},
    {"DYSPNEA", "Dyspnea"},
    {"DYSURIA", "Dysuria"},
    {"EPISTAXIS", "Epistaxis"},
    {"FEVER", "Fever"},
    {"FREQOFURINATION", "Frequency of urination"},
    {"HEADACHE", "Headache"},
    {"HEMATURIA", "Hematuria"},
    {"HEMATEMESIS", "Hematemesis"},
    {"HEMOPTYSIS", "Hemoptysis"},
    {"IRRITABILITY", "Irritability"},
    {"JAUNDICE", "Jaundice"},
    {"LOWEREXTREMITYEDEMA", "Lower extremity edema"},
    {"MYALGIA", "Myalgia"},
    {"ORTHOPNEA", "Orthopnea"},
    {"PALPITATIONS", "Palpitations"},
    {"SEIZURES", "Seizures"},
    {"SKINRASHES", "Skin rashes"},
    {"STOOLBLOODY", "Stool, bloody/black tarry/mucoid"},
    {"SWEATS", "Sweating"},
    {"URGENCYOFURINATION", "Urgency"},
    {"VOMITING", "Vomiting"},
    {"WEIGHTLOSS", "Weight loss"},
    {"PAIN", "Pain"},
    {"PERTINENT_OTHERS", "Others"},
};
// The text column that goes with the "PAIN" entry, second to last in kSignsAndSymptoms.
inline constexpr const char* kPainSite = "PAIN_SITE";
// The text column that goes with the "PERTINENT_OTHERS" entry, the last one in kSignsAndSymptoms.
inline constexpr const char* kOtherSymptomText = "PERTINENT_OTHERS_STATE";

// A slot of a physical-examination system: a column with a check box (caption set), a column
// the form shows no box for (caption null), or an empty slot (column null).
struct Slot {
    const char* column;
    const char* caption;
    // True only when both pointers are set; a box-less column and an empty slot both yield false,
    // so telling those two apart needs a check of column alone.
    bool hasBox() const { return column && caption; }
};

// Every system in kExamSystems fills all 13 slots, padding with {nullptr, nullptr}. Empty slots
// can also sit between used ones, as ABDOMEN's slot 5 does, so a walk over the slots must skip a
// null column rather than stop at it.
inline constexpr int kSlots = 13; // slot 0 is the system's normal finding

// A heading, the tab that shows it, a fixed row of slots and a free-text column. In each system
// the free-text column also appears as a box-less slot, e.g. "ABDOTHERS" in ABDOMEN's slot 8.
struct ExamSystem {
    const char* heading;
    // Matches the system's membership in kTab2Systems or kTab3Systems; changing one without the
    // other puts a system on a tab that does not list it.
    int tab;                // editor tab: 2 or 3
    Slot slot[kSlots]; // "slots" would collide with the Qt keyword macro
    const char* freeText;   // column of the system's free-text editor
};

// The values are positions in kExamSystems, whose entries follow the same order (ABDOMEN at 0
// through SKIN/EXTREMITIES at 7); reordering either one alone makes every index point at the wrong
// system.
enum SystemIndex { Abdomen = 0, ChestLungs, Cvs, GeneralSurvey, Gu, Heent, Neuro, SkinExtremities };

// The explicit size means a missing entry would be value-initialized with null pointers rather
// than rejected, so adding a system needs a new SystemIndex value, a new entry and a place in one
// tab list.
inline constexpr ExamSystem kExamSystems[8] = {
    {"ABDOMEN", 3,
     {{"ABDEN", "Essentially normal"}, {"ABDHYPERACTIVE", "Hyperactive bowel sounds"},
      {"ABDLYMPANITIC", "Tympanitic/dull abdomen"}, {"ABDMASS", "Palpable mass(es)"},
      {"ABDOMINALBLOATING", nullptr}, {nullptr, nullptr}, {"ABDOMINALDISTENTION", nullptr},
      {"ABDOMINALPAIN", nullptr}, {"ABDOTHERS", nullptr}, {"ABDRIGIDITY", "Abdominal rigidity"},
      {"ABDTENDER", "Abdominal tenderness"}, {"ABDUTERINE", "Uterine contraction"}, {nullptr, nullptr}},
     "ABDOTHERS"},
    {"CHEST/LUNGS", 2,
     {{"CHESTEN", "Essentially normal"}, {"CHESOTHERS", nullptr},
      {"CHESTASYM", "Asymmetrical chest expansion"}, {"CHESTDECREASEDBS", "Decreased breath sounds"},
      {"CHESTINTER", "Intercostal rib retraction"}, {"CHESTLUMPS", "Lumps over breast(s)"},
      {nullptr, nullptr}, {"CHESTRALES", "Rales/crackles/rhonchi"}, {"CHESTWHEEZING", "Wheezes"},
      {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
     "CHESOTHERS"},
    {"CVS", 2,
     {{"CVSEN", "Essentially normal"}, {"CVSBRAD", nullptr}, {"CVSDISPLACED", "Displaced apex beat"},
      {"CVSHEAVES", "Heaves and/or thrills"}, {"CVSIRREG", "Irregular rhythm"},
      {"CVSMUFFLED", "Muffled heart sounds"}, {"CVSMURMUR", "Murmur"}, {"CVSOTHERS", nullptr},
      {"CVSPERI", "Pericardial bulge"}, {"CVSTACHY", nullptr}, {"CVSTHRILLS", nullptr},
      {nullptr, nullptr}, {nullptr, nullptr}},
     "CVSOTHERS"},
    {"GENERAL SURVEY", 2,
     {{"GENAWAKE", "Awake and alert"}, {"GENALTEREDSENSORIUM", "Altered sensorium"},
      {"GENALTEREDSENSORIUMTXT", nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
      {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
      {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
     "GENALTEREDSENSORIUMTXT"},
    {"GU (IE)", 3,
     {{"GUEN", "Essentially normal"}, {"GUBLOOD", "Blood stained in examining finger"},
      {"GUCERVICAL", "Cervical dilatation"}, {"GUDISCHARGE", "Presence of abnormal discharge"},
      {"GUOTHERS", nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
      {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
     "GUOTHERS"},
    {"HEENT", 2,
     {{"HEENTEN", "Essentially normal"}, {"HEENABNORMALPR", "Abnormal pupillary reaction"},
      {"HEENCERVICALLYMP", "Cervical lympadenopathy"}, {"HEENCOUGHDRY", nullptr},
      {"HEENDRYMUCUS", "Dry mucus membrane"}, {"HEENOTH", nullptr}, {"HEENSUNKENFON", "Sunken fontanelle"},
      {"HEENTICTERIC", "Icteric sclerae"}, {"HEENTPALE", "Pale conjunctivae"},
      {"HEENTSUNKENEB", "Sunken eyeballs"}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
     "HEENOTH"},
    {"NEURO-EXAM", 3,
     {{"NEUROEN", "Essentially normal"}, {"NEUROGAIT", "Abnormal gait"}, {"NEUROOTHERS", nullptr},
      {"NEUROPOORCOORDINATION", "Poor coordination"}, {"NEUROPOORMEMORY", "Poor altered memory"},
      {"NEUROPOORMUSCLE", "Poor muscle tone/strength"}, {"NEUROPOSITION", "Abnormal position sense"},
      {"NEUROREFLEXES", "Abnormal reflex(es)"}, {"NEUROSENSATION", "Abnormal/decreased sensation"},
      {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
     "NEUROOTHERS"},
    {"SKIN/EXTREMITIES", 3,
     {{"SKINEN", "Essentially normal"}, {"SKINCLUBBING", "Clubbing"}, {"SKINCOLD", "Cold clammy"},
      {"SKINCYANOSIS", "Cyanosis/mottled skin"}, {"SKINEDEMA", "Edema/swelling"},
      {"SKINMUSCLES", "Decreased mobility"}, {"SKINOTHERS", nullptr}, {"SKINPALE", "Pale nailbeds"},
      {"SKINPETECHIAE", "Rashes/Petechiae"}, {"SKINPOOR", "Poor skin turgor"}, {nullptr, nullptr},
      {"SKINSWELLING", nullptr}, {"SKINWEAK", "Weak pulses"}},
     "SKINOTHERS"},
};

// The order each examination tab lays out its systems.
inline constexpr int kTab2Systems[] = {GeneralSurvey, Heent, ChestLungs, Cvs};
// Together the two tab lists name each of the eight systems exactly once.
inline constexpr int kTab3Systems[] = {Abdomen, Gu, SkinExtremities, Neuro};

// Vital signs: column and the editor's caption.
inline constexpr Finding kVitalSigns[] = {
    {"SYSTOLIC", "BP:"}, {"DIALOTIC", "/"}, {"VITALHR", "HR:"}, {"VITALRR", "RR:"}, {"VITALTEMP", "Temp:"}};

} // namespace qor::vocab
