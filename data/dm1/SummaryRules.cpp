/*
 * Checks the pages of the clinical summary editor and composes texts from the summary's checked
 * flags. Each check returns a PageCheck whose passes flag and warnings (text plus caption) the
 * caller shows. warn() both fails the page and adds the message. Required-field lists are built
 * one line at a time, each ending in CR LF, and joined under a single heading. The order and
 * medicine checks scan rows by index and then move the dataset to its first row.
 */
#include "SummaryRules.h"

#include "Dataset.h"
#include "Vocabulary.h"

namespace qor::summary {

namespace {

using namespace qor::vocab;

// CR LF, the line break used in every composed list and message here.
const QString kLineEnd = QStringLiteral("\r\n");

QString col(const char* column) { return QLatin1String(column); }

// A value made only of spaces counts as blank.
bool isBlankText(const Dataset& ds, const QString& column) { return ds.text(column).trimmed().isEmpty(); }

// Every warning raised through here fails the page; checkMedicineRecord appends one without
// failing.
void warn(PageCheck& check, const QString& text, const QString& caption)
{
    check.passes = false;
    check.warnings.append({text, caption});
}

} // namespace

// A closed dataset reads as unset for every column, and only the exact text "Y" counts as set, so
// "y" or "Y " does not.
bool isSet(const Dataset& dataset, const char* column)
{
    return dataset.isOpen() && dataset.text(col(column)) == QLatin1String("Y");
}

bool isBlank(const Dataset& dataset, const char* column) { return isBlankText(dataset, col(column)); }

// Each checked item adds its composed text plus "; ", and then the trimmed others text is added
// only when the others flag is set. For example, items A and B with others " x " give "A; B; x".
// Without others the result ends in "; ", and othersText is ignored.
QString composePastHistory(const Dataset& summary, const QString& othersText)
{
    QString history;
    for (const PastHistoryItem& item : kPastHistory)
        if (isSet(summary, item.column))
            history += QLatin1String(item.composed) + QStringLiteral("; ");
    if (isSet(summary, kPastHistoryOthers.column))
        history += othersText.trimmed();
    return history;
}

// system must be a valid index into kExamSystems. Non-blank free text alone passes, otherwise any
// checked slot that has a box does; slots without a box never count.
bool examSystemPasses(const Dataset& summary, int system)
{
    const ExamSystem& s = kExamSystems[system];
    if (!isBlank(summary, s.freeText))
        return true;
    for (const Slot& slot : s.slot)
        if (slot.hasBox() && isSet(summary, slot.column))
            return true;
    return false;
}

// The chief complaint comes from the admission row and the rest from the summary. The obstetric
// lines are required only while OBAPPLICABLE is not "Y".
PageCheck checkReasonForAdmission(const Dataset& summary, const Dataset& hospitalRecord)
{
    QString list;
    const auto require = [&](bool missing, const char* line) {
        if (missing)
            list += QLatin1String(line) + kLineEnd;
    };
    require(isBlank(hospitalRecord, "CHIEFCOMPLAINT"), "*CHIEF COMPLAINT");
    require(isBlank(summary, "HISTORYOFPRESENTILLNESS"), "*HISTORY OF PRESENT ILLNESS");
    require(isBlank(summary, "PERTINENTMEDHISTORY"), "*PERTINENT PAST MEDICAL HISTORY");
    if (!isSet(summary, "OBAPPLICABLE")) {
        require(isBlank(summary, "GRAVIDITY"), "*GRAVIDITY");
        require(isBlank(summary, "PARITY"), "*PARITY");
        require(isBlank(summary, "FULLTERM"), "*FULL TERM");
        require(isBlank(summary, "ABORTION"), "*ABORTION");
        require(isBlank(summary, "LIVING"), "*LIVING");
        // LMP counts as missing only when null, and its line is appended last, without CR LF.
        if (summary.isNull(QStringLiteral("LMP")))
            list += QStringLiteral("*LAST MENSTRUATION PERIOD");
    }
    PageCheck check;
    if (!list.isEmpty())
        warn(check, QStringLiteral("The following fields are required: \r\n\r\n") + list,
             QStringLiteral("REASON FOR ADMISSON"));
    return check;
}

// Two warnings can be raised, one for no sign ticked and one for a ticked pain or others left
// without its text.
PageCheck checkSignsAndSymptoms(const Dataset& summary)
{
    const QString caption = QStringLiteral("PERTINENT SIGNS AND SYMPTOMS");
    int ticked = 0;
    for (const Finding& sign : kSignsAndSymptoms)
        ticked += isSet(summary, sign.column) ? 1 : 0;
    QString list;
    if (isSet(summary, "PAIN") && isBlank(summary, kPainSite))
        list += QStringLiteral("*PAIN") + kLineEnd;
    if (isSet(summary, "PERTINENT_OTHERS") && isBlank(summary, kOtherSymptomText))
        list += QStringLiteral("*OTHERS") + kLineEnd;
    PageCheck check;
    if (ticked == 0)
        warn(check, QStringLiteral("Required to check atleast one signs/symptoms"), caption);
    if (!list.isEmpty())
        warn(check, QStringLiteral("Please input required fields: \r\n\r\n") + list, caption);
    return check;
}

// Page 2 checks kTab2Systems and any other page kTab3Systems, four systems each; the vital signs
// are checked on page 2 only.
PageCheck checkPhysicalExam(const Dataset& summary, int page)
{
    PageCheck check;
    QString list;
    const auto systemsOf = [&](const int(&systems)[4]) {
        for (int system : systems)
            if (!examSystemPasses(summary, system))
                list += QStringLiteral("*") + QLatin1String(kExamSystems[system].heading) + kLineEnd;
    };
    if (page == 2)
        systemsOf(kTab2Systems);
    else
        systemsOf(kTab3Systems);
    if (!list.isEmpty())
        warn(check,
             QStringLiteral("The ff. systems are required and need to have at least one field to be "
                            "checked:\r\n\r\n") + list,
             QStringLiteral("PHYSICAL EXAMINATION"));
    if (page != 2)
        return check;

    // Only null counts here; a blank value is left to the red border.
    const std::pair<const char*, const char*> vitals[] = {
        {"SYSTOLIC", "*BP SYSTOLIC"}, {"DIALOTIC", "*BP DIATOLIC"}, {"VITALHR", "*HEART RATE"},
        {"VITALRR", "*RESPIRATORY RATE"}, {"VITALTEMP", "*TEMPERATURE"}};
    QString missing;
    for (const auto& [column, line] : vitals)
        if (summary.isNull(col(column)))
            missing += QLatin1String(line) + kLineEnd;
    if (!missing.isEmpty())
        warn(check, QStringLiteral("Vital Signs have no data for the ff. required fields: \r\n\r\n") + missing,
             QStringLiteral("PHYSICAL EXAMINATION (A)"));
    return check;
}

// A closed orders dataset passes with no warning. A single unvalidated order ("N") is enough for
// the one warning.
PageCheck checkDoctorsOrders(Dataset& orders)
{
    PageCheck check;
    if (!orders.isOpen())
        return check;
    const QString caption = QStringLiteral("COURSE IN THE WARD");
    if (orders.isEmpty())
        warn(check, QStringLiteral("No data provided for Doctor's order!"), caption);
    for (int row = 0; row < orders.recordCount(); ++row)
        if (orders.valueAt(row, QStringLiteral("VALIDATE")).toString() == QLatin1String("N")) {
            warn(check, QStringLiteral("There is/are still invalidated Dr's order found! Pls. validate all orders."),
                 caption);
            break;
        }
    orders.first();
    return check;
}

// With no medicine lines the warning is always added, but the page still passes when OPD, NB or WB
// is set. A closed dataset passes silently.
PageCheck checkMedicineRecord(Dataset& drugs, const Dataset& summary)
{
    PageCheck check;
    if (!drugs.isOpen())
        return check;
    const QString caption = QStringLiteral("DRUGS AND MEDICINES");
    if (drugs.isEmpty()) {
        check.passes = isSet(summary, "OPD") || isSet(summary, "NB") || isSet(summary, "WB");
        check.warnings.append({QStringLiteral("No medicine has been generated!"), caption});
        return check;
    }
    if (firstIncompleteDrugLine(drugs) >= 0)
        warn(check, QStringLiteral("Dosage, Frequency and Route must not be empty!"), caption);
    drugs.first();
    return check;
}

// Returns the index of the first row whose FREQ, ROUTE or DOSAGE is blank after trimming, and -1
// when the dataset is closed or every row is complete. For example, if row 0 is full and row 1 has
// a blank ROUTE, the result is 1. Rows are read by index, so the cursor does not move.
int firstIncompleteDrugLine(const Dataset& drugs)
{
    if (!drugs.isOpen())
        return -1;
    for (int row = 0; row < drugs.recordCount(); ++row) {
        const auto blank = [&](const char* field) {
            return drugs.valueAt(row, col(field)).toString().trimmed().isEmpty();
        };
        if (blank("FREQ") || blank("ROUTE") || blank("DOSAGE"))
            return row;
    }
    return -1;
}

} // namespace qor::summary
