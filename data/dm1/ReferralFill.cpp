/*
 * Fills the referral form and referral letter of an admission from the admission, the company row,
 * the doctor's orders, the drugs given and the summary's examination flags. Every text goes
 * through memoText, which rewrites line breaks as CR LF and drops control characters. It is then
 * handed to copyInto together with a replace flag, a caption and the CopyResult. Examination lines
 * are built from the ExamLine tables, each system's ticked findings joined after a single prefix.
 * Dates and times are filled only while the target still holds null; ids and ages are set
 * outright.
 */
#include "ReferralFill.h"

#include "Dataset.h"

#include <QLocale>
#include <QStringList>

namespace qor::documents {

namespace {

// CR LF is the one line break every memo text ends up with.
const QString kLineBreak = QStringLiteral("\r\n");

// Trimmed, so a field of blanks reads as empty.
QString text(const Dataset& dataset, const char* column) { return dataset.text(QLatin1String(column)).trimmed(); }

// Only an exact, untrimmed "Y" counts as ticked; "y" or " Y" do not.
bool isSet(const Dataset& dataset, const char* column)
{
    return dataset.text(QLatin1String(column)) == QLatin1String("Y");
}

void fillText(Dataset& target, const char* column, const QString& value, bool replace, const char* caption,
              CopyResult& result)
{
    // The value is normalized before copyInto sees it, so every filled memo uses CR LF.
    copyInto(target, QLatin1String(column), memoText(value), replace, QLatin1String(caption), result);
}

void setIfNull(Dataset& target, const char* column, const QVariant& value)
{
    // A value already there, typed or from an earlier fill, is kept.
    if (target.value(QLatin1String(column)).isNull())
        target.setValue(QLatin1String(column), value);
}

// A whole number or null, whatever the source's type.
QVariant wholeNumber(const QVariant& value)
{
    // Null and blank give null rather than 0.
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    // Must parse as a whole integer after trimming: "42" gives 42, while "42.5" or "42y" fail and
    // give null.
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// One examination line of the letter: the texts as the letter has always printed them.
struct Finding {
    const char* column;
    const char* text;
};

struct ExamLine {
    const char* prefix;     // goes before the free text, and is dropped from further findings
    const char* normal;     // the essentially-normal flag, or null
    const char* normalText;
    // Ten slots fit the longest list, Skin with nine. Unused slots are zero-filled, which is why
    // examLine skips a null column.
    Finding findings[10];
    const char* freeText;
};

// In the letter's order: general survey, then (after the vital signs) the seven systems.
const ExamLine kGeneralSurvey = {
    "General Survey: ",
    nullptr,
    nullptr,
    {{"GENAWAKE", "General Survey: Awake and Alert"}, {"GENALTEREDSENSORIUM", "General Survey: Altered Sensoriom"}},
    "GENALTEREDSENSORIUMTXT"};

// Each entry holds the prefix, the essentially-normal flag and its text, the findings and the
// free-text column, in the letter's order.
const ExamLine kSystems[] = {
    {"Heen: ", "HEENTEN", "Heen: Essentially Normal",
     {{"HEENTICTERIC", "Heen: Icteric Sclerae"}, {"HEENABNORMALPR", "Heen: Abnormal puppilary reaction"},
      {"HEENTPALE", "Heen: Pale Conjuctivae"}, {"HEENCERVICALLYMP", "Heen: Cervical lympadenopathy"},
      {"HEENTSUNKENEB", "Heen: Sunken eyeballs"}, {"HEENDRYMUCUS", "Heen: Dry mucus membrane"},
      {"HEENSUNKENFON", "Heen: Sunken fontalle"}},
     "HEENOTH"},
    {"Chest/Lungs: ", "CHESTEN", "Chest/Lungs: Essentially Normal",
     {{"CHESTLUMPS", "Chest/Lungs: Lumps or breast(s)"}, {"CHESTASYM", "Chest/Lungs: Assymetric chest expansion"},
      {"CHESTRALES", "Chest/Lungs: Rales/crackles/rhonchi"}, {"CHESTDECREASEDBS", "Chest/Lungs: Decreased breath sounds"},
      {"CHESTINTER", "Chest/Lungs: Intercostal rib retraction"}, {"CHESTWHEEZING", "Chest/Lungs: Wheezes"}},
     "CHESOTHERS"},
    {"Cvs: ", "CVSEN", "Cvs: Essentially Normal",
     {{"CVSIRREG", "Cvs: Irregular Rythm"}, {"CVSDISPLACED", "Cvs: Displace apex beat"},
      {"CVSMUFFLED", "Cvs: Muffled heart sounds"}, {"CVSHEAVES", "Cvs: Heaves and/or thrills"},
      {"CVSMURMUR", "Cvs: Murmur"}, {"CVSPERI", "Cvs: Pericardial bulge"}},
     "CVSOTHERS"},
    {"Abdomen: ", "ABDEN", "Abdomen: Essentially Normal",
     {{"ABDMASS", "Abdomen: Palpable mass(es)"}, {"ABDRIGIDITY", "Abdomen: Abdominal rigidity"},
      {"ABDLYMPANITIC", "Abdomen: Tympanitic/dull abdomen"}, {"ABDTENDER", "Abdomen: Abdominal Terderness"},
      {"ABDUTERINE", "Uterine contraction"}, {"ABDHYPERACTIVE", "Abdomen: Hyperactive bowel sounds"}},
     "ABDOTHERS"},
    {"GU(IE): ", "GUEN", "GU(IE): Essentially Normal",
     {{"GUBLOOD", "GU(IE):Blood stained in examining finger"}, {"GUCERVICAL", "GU(IE): Cervical dilatation"},
      {"GUDISCHARGE", "GU(IE): Presence of abnormal discharged"}},
     "GUOTHERS"},
    {"Skin: ", "SKINEN", "Skin: Essentially Normal",
     {{"SKINEDEMA", "Skin: Edima/swelling"}, {"SKINPETECHIAE", "Skin: Rashes/Petechiae"},
      {"SKINCLUBBING", "Skin: Clubbing"}, {"SKINMUSCLES", "Skin: Decreased mobility"},
      {"SKINWEAK", "Skin: Weak pulses"}, {"SKINCOLD", "Skin: Cold clammy"}, {"SKINPALE", "Skin: Pale nailbeds"},
      {"SKINCYANOSIS", "Skin: Cyanosis/mottled skin"}, {"SKINPOOR", "Skin: Poor skin turgor"}},
     "SKINOTHERS"},
    {"Neuro-Exam: ", "NEUROEN", "Neuro-Exam: Essentially Normal",
     {{"NEUROREFLEXES", "Neuro-Exam: Abnormal reflex(es)"}, {"NEUROGAIT", "Neuro-Exam: Abnormal gait rigidity"},
      {"NEUROPOORMEMORY", "Neuro-Exam: Poor altered memory"}, {"NEUROPOSITION", "Neuro-Exam: Abnormal position sense"},
      {"NEUROPOORMUSCLE", "Neuro-Exam: Poor muscle tone/strength"},
      {"NEUROSENSATION", "Neuro-Exam: Abnormal/decreased sensation"},
      {"NEUROPOORCOORDINATION", "Neuro-Exam: Poor coordination"}},
     "NEUROOTHERS"},
};

// Several findings read as one line: "Heen: Icteric Sclerae, Pale Conjuctivae, DRY LIPS".
QString examLine(const Dataset& summary, const ExamLine& line)
{
    const QString prefix = QLatin1String(line.prefix);
    QStringList parts;
    // Only the first finding keeps the prefix: with HEENTICTERIC and HEENTPALE ticked, the parts
    // are "Heen: Icteric Sclerae" and "Pale Conjuctivae". A finding text that lacks the prefix,
    // such as ABDUTERINE's, is kept whole.
    for (const Finding& f : line.findings) {
        if (!f.column || !isSet(summary, f.column))
            continue;
        QString t = QLatin1String(f.text);
        if (!parts.isEmpty() && t.startsWith(prefix))
            t = t.mid(prefix.size());
        parts << t;
    }
    const QString free = text(summary, line.freeText);
    // The normal text is used only when no finding is ticked, and then the free text is not
    // printed.
    if (parts.isEmpty() && line.normal && isSet(summary, line.normal))
        return QLatin1String(line.normalText);
    // Free text alone gets the prefix, as in "Heen: DRY LIPS"; after findings it is added bare.
    // With nothing ticked or typed, the line is empty.
    if (!free.isEmpty())
        parts << (parts.isEmpty() ? prefix + free : free);
    return parts.join(QStringLiteral(", "));
}

QString vitalSigns(const Dataset& summary)
{
    // The labels are always written, so empty vitals print as "Vital Signs BP: / HR:  RR:  TEMP:
    // ".
    return QStringLiteral("Vital Signs BP: ") + text(summary, "SYSTOLIC") + QLatin1Char('/') + text(summary, "DIALOTIC")
        + QStringLiteral(" HR: ") + text(summary, "VITALHR") + QStringLiteral(" RR: ") + text(summary, "VITALRR")
        + QStringLiteral(" TEMP: ") + text(summary, "VITALTEMP");
}

QString quantity(const QVariant& value)
{
    if (value.isNull())
        return QString();
    // Uses the C locale without group separators, in shortest form: 2.0 gives "2", 1500 gives
    // "1500" and 0.25 gives "0.25".
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

} // namespace

void fillGenderChoices(Dataset& tb_gender)
{
    tb_gender.close();
    // Reopened before the rows are appended. MALE gets ID 1 and FEMALE ID 2, and the cursor ends
    // on the first row.
    tb_gender.open();
    int id = 0;
    for (const char* sex : {"MALE", "FEMALE"}) {
        tb_gender.append();
        tb_gender.setValue(QStringLiteral("ID"), ++id);
        tb_gender.setValue(QStringLiteral("SEX"), QLatin1String(sex));
        tb_gender.post();
    }
    tb_gender.first();
}

QString memoText(const QString& source)
{
    QString out;
    out.reserve(source.size() + 16);
    for (int i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        // CR LF, a lone CR, LF and the Unicode line and paragraph separators each become one CR
        // LF, so "a\rb\r\nc" gives "a\r\nb\r\nc".
        if (c == QLatin1Char('\r')) {
            if (i + 1 < source.size() && source.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += kLineBreak;
        } else if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            out += kLineBreak;
        } else if (c == QLatin1Char('\t') || c.category() != QChar::Other_Control) {
            out += c;
        }
    }
    return out;
}

// Blank parts are skipped, so no doubled commas appear: street and city alone give "street, city".
QString hospitalAddress(const Dataset& company)
{
    QStringList parts;
    for (const char* column : {"NOSTREET", "BARANGAY", "CITY", "PROVINCE", "ZIPCODE"}) {
        const QString part = text(company, column);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

void fillReferralForm(Dataset& form, qint64 admissionId, const Dataset& admission, const Dataset& company,
                      const QString& receivingPhysician, const QDateTime& now, CopyResult& result)
{
    // HOSPRECID is set outright, as is the age below. Every text goes through fillText with
    // replace true except the receiving physician.
    form.setValue(QStringLiteral("HOSPRECID"), QVariant::fromValue<qlonglong>(admissionId));
    fillText(form, "RFATNDNGPHYSICIAN", text(admission, "ATNDGPHYSNAME"), true, "Attending Physician", result);
    fillText(form, "PIPATIENTNAME", text(admission, "PATNAME"), true, "Patient Name", result);
    form.setValue(QStringLiteral("PIAGE"), wholeNumber(admission.value(QStringLiteral("AGEYY"))));
    const QVariant dob = admission.value(QStringLiteral("DOB"));
    // DOB keeps only its date, at midnight; null stays null.
    form.setValue(QStringLiteral("PIDOB"), dob.isNull() ? QVariant() : QVariant(QDateTime(dob.toDateTime().date(), QTime(0, 0))));
    fillText(form, "RFHCIADDRESS", hospitalAddress(company), true, "Address of HCI", result);
    fillText(form, "RFHCI", text(company, "NAME"), true, "Name of Health Care Institution", result);
    fillText(form, "RFHCIPHICNO", text(company, "PHICACCREDITATIONNO"), true, "PhilHealth Accreditation No of HCI",
             result);
    // The only field here passed with replace false.
    fillText(form, "RHCIRECIEVINGPHYSCIAN", receivingPhysician.trimmed(), false, "Name of Receiving Physician", result);
    // Date and time are filled only when empty; the time keeps hours and minutes and drops
    // seconds.
    setIfNull(form, "RFDATE", QDateTime(now.date(), QTime(0, 0)));
    setIfNull(form, "RFTIME", QTime(now.time().hour(), now.time().minute()));
}

void fillReferralLetter(Dataset& letter, qint64 admissionId, const Dataset& admission, const Dataset& company,
                        const QDateTime& now, CopyResult& result)
{
    letter.setValue(QStringLiteral("HOSPRECID"), QVariant::fromValue<qlonglong>(admissionId));
    fillText(letter, "PATIENTNAME", text(admission, "PATNAME"), true, "Patient Name", result);
    // The hospital number is the admission id written as text.
    fillText(letter, "HOSPNO", QString::number(admissionId), true, "Hospital No", result);
    fillText(letter, "OCCUPATION", text(admission, "OCCUPATION"), true, "Occupation", result);
    letter.setValue(QStringLiteral("AGE"), wholeNumber(admission.value(QStringLiteral("AGEYY"))));
    fillText(letter, "SEX", text(admission, "SEX"), true, "Sex", result);
    fillText(letter, "ADDRESS", text(admission, "ADRESS"), true, "Address", result);
    fillText(letter, "MEDICALDIRECTOR", text(company, "PHIC_REPRESENTATIVE"), true, "Medical Director", result);
    // As on the form, a date or time already on the letter is kept.
    setIfNull(letter, "REFFEREDDATE", QDateTime(now.date(), QTime(0, 0)));
    setIfNull(letter, "REFFEREDTIME", QTime(now.time().hour(), now.time().minute()));
}

QString referralExamination(const Dataset& summary)
{
    // Nine lines: general survey, vital signs, then the seven systems. An empty exam line still
    // takes its place as a blank line.
    QStringList lines{examLine(summary, kGeneralSurvey), vitalSigns(summary)};
    for (const ExamLine& system : kSystems)
        lines << examLine(summary, system);
    return memoText(lines.join(kLineBreak));
}

QString referralCourse(Dataset& orders)
{
    QString out;
    // A closed dataset gives an empty course.
    if (!orders.isOpen())
        return out;
    for (int row = 0; row < orders.recordCount(); ++row) {
        // Each order gives two lines: the date as MM/dd/yyyy with a trailing dash, then the order
        // text, each ended by CR LF, the last one included. A null DATEORDERED gives an empty
        // date, leaving just the dash.
        const QDateTime ordered = orders.valueAt(row, QStringLiteral("DATEORDERED")).toDateTime();
        out += ordered.date().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('-') + kLineBreak
            + memoText(orders.valueAt(row, QStringLiteral("DOCTORSORDER")).toString().trimmed()) + kLineBreak;
    }
    return out;
}

QString referralMedicines(Dataset& drugs)
{
    QStringList lines;
    // A closed dataset gives an empty text.
    if (!drugs.isOpen())
        return QString();
    const auto at = [&drugs](int row, const char* column) {
        return drugs.valueAt(row, QLatin1String(column)).toString().trimmed();
    };
    // One line per drug: generic, quantity, dosage, frequency and route, as in "GENERIC 2 500MG,
    // TID, ORAL". Blank columns still leave their separators.
    for (int row = 0; row < drugs.recordCount(); ++row)
        lines << at(row, "GENERICDESCRIPTION") + QLatin1Char(' ') + quantity(drugs.valueAt(row, QStringLiteral("QTY")))
                     + QLatin1Char(' ') + at(row, "DOSAGE") + QStringLiteral(", ") + at(row, "FREQ")
                     + QStringLiteral(", ") + at(row, "ROUTE");
    // The lines are joined, so unlike the course the last one has no trailing CR LF.
    return memoText(lines.join(kLineBreak));
}

void copyLetterFromSummary(Dataset& letter, const QString& presentIllness, const Dataset& admission, Dataset& orders,
                           Dataset& drugs, const Dataset* summary, CopyResult& result)
{
    fillText(letter, "HISTORYOFPRESENTILLNESS", presentIllness, true, "History of Present Illness", result);
    fillText(letter, "FINALDIAGNOSIS", text(admission, "PRINCIPALDIAGNOSIS"), true, "Final Diagnosis", result);
    // A course in the ward typed by hand stays when there is no order to replace it with.
    if (orders.isOpen() && !orders.isEmpty())
        fillText(letter, "COURSEINTHEWARD", referralCourse(orders), true, "Course in the ward", result);
    // Passed to fillText even when drugs is empty or closed, and then as an empty text.
    fillText(letter, "MEDICATIONGIVEN", referralMedicines(drugs), true, "Medicines Given", result);
    // Without a summary, the physical examination is left untouched.
    if (summary)
        fillText(letter, "PHYSICALEXAMINATION", referralExamination(*summary), true, "Physical Examination", result);
}

} // namespace qor::documents
