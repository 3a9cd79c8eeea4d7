/*
 * Copies the clinical summary's findings, history and vital signs into the rows of the
 * supplementary documents. Each fill function builds its texts from the summary, and from the
 * orders, medicines, admission or hospital record when it has them, then hands each text to
 * copyInto. copyInto decides from replace and from whether the target is blank whether to write.
 * It also cuts a text to the column's size and records the field's caption in CopyResult.
 * Examination texts come from vocab::kExamSystems, one ticked box caption per finding.
 * shortenedNotice turns the collected captions into one message.
 */
#include "DocumentFill.h"

#include "Dataset.h"
#include "Vocabulary.h"

#include <QDateTime>

namespace qor::documents {

namespace {

// The result is trimmed, so a column holding only blanks copies as nothing, and with replace off
// it is skipped.
QString text(const Dataset& dataset, const char* column) { return dataset.text(QLatin1String(column)).trimmed(); }

// A null or whitespace-only value counts as blank, so such a target is filled even when replace is
// false.
bool isBlank(const Dataset& dataset, const QString& column)
{
    const QVariant v = dataset.value(column);
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A ticked box holds exactly "Y"; any other value, null included, counts as not ticked.
bool isSet(const Dataset& dataset, const char* column) { return dataset.text(QLatin1String(column)) == QLatin1String("Y"); }

// The free texts the OB history appends to its examination columns; the general survey and
// the neurological exam carry none.
struct ObExamColumn {
    // Index into vocab::kExamSystems and kAbstractHeadings.
    int system;
    const char* column;
    const char* caption;
    // The summary column whose text is appended after the ticked captions; null for systems that
    // have none.
    const char* freeText;
};

// The caption is the name that the shortened list, and so the notice, shows for a field that was
// cut.
constexpr ObExamColumn kObExam[] = {
    {vocab::Abdomen, "ABDOMEN", "ABDOMEN", "ABDOTHERS"},
    {vocab::ChestLungs, "CHEST", "CHEST/LUNGS", "CHESOTHERS"},
    {vocab::Cvs, "CVS", "CARDIOVASCULAR", "CVSOTHERS"},
    {vocab::GeneralSurvey, "GENSURVEY", "GENERAL SURVEY", nullptr},
    {vocab::Gu, "GENITOURINARY", "GENITOURINARY", "GUOTHERS"},
    {vocab::Heent, "HEENT", "HEENT", "HEENOTH"},
    {vocab::Neuro, "NEURO", "NEURO", nullptr},
    {vocab::SkinExtremities, "SKIN", "SKIN", "SKINOTHERS"},
};

// The abstract's heading of each system, in system order.
constexpr const char* kAbstractHeadings[8] = {"ABDOMINAL: ", "CHEST/LUNGS: ", "CVS: ",  "GENERAL SURVEY: ",
                                              "GU (IE): ",   "HEENT: ",       "NEURO-EXAM: ", "SKIN: "};

} // namespace

// With replace on, the column is always written, even with an empty value, which clears it.
void copyInto(Dataset& target, const QString& column, const QString& value, bool replace, const QString& caption,
              CopyResult& result)
{
    // Filling a blank with nothing would only turn a null into an empty text.
    if (!replace && (!isBlank(target, column) || value.isEmpty()))
        return;
    const int size = target.field(column).size;
    QString fitted = value;
    // A size of 0 or less means no limit. For example, a 10-character text in a size-8 column
    // keeps 8 characters, or 7 when the eighth is '\r'.
    if (size > 0 && fitted.size() > size) {
        fitted.truncate(size);
        if (fitted.endsWith(QLatin1Char('\r'))) // never half a line break
            fitted.chop(1);
        // A caption is listed once, however many of its copies are cut.
        if (!result.shortened.contains(caption))
            result.shortened << caption;
    }
    target.setValue(column, fitted);
}

// Walks the system's slots in vocabulary order and skips slots without a box; ticked captions A
// and B give "A;B;" with no blanks.
QString examFindings(const Dataset& summary, int system)
{
    QString out;
    for (const vocab::Slot& slot : vocab::kExamSystems[system].slot)
        if (slot.hasBox() && isSet(summary, slot.column))
            out += QLatin1String(slot.caption) + QLatin1Char(';');
    return out;
}

QString physicalAssessment(const Dataset& summary)
{
    QString out;
    // Eight systems, one per heading; a system with no ticked box gets no line at all.
    for (int system = 0; system < 8; ++system) {
        const QString findings = examFindings(summary, system);
        if (!findings.isEmpty())
            out += QLatin1String(kAbstractHeadings[system]) + findings + QLatin1Char('\n');
    }
    return out;
}

QString courseInTheWard(Dataset& orders)
{
    QString out;
    // A closed orders dataset gives an empty text, which on replace clears COURSEINTHEWARD.
    if (!orders.isOpen())
        return out;
    for (int row = 0; row < orders.recordCount(); ++row) {
        // A null or unparseable DATEORDERED prints as an empty date, leaving " - " alone on that
        // line.
        const QDateTime ordered = orders.valueAt(row, QStringLiteral("DATEORDERED")).toDateTime();
        out += ordered.date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" - ") + QLatin1Char('\n')
            + orders.valueAt(row, QStringLiteral("DOCTORSORDER")).toString() + QLatin1Char('\n');
    }
    return out;
}

QString medicationLines(Dataset& drugs)
{
    QString out;
    for (int row = 0; row < drugs.recordCount(); ++row)
        out += drugs.valueAt(row, QStringLiteral("GENERICDESCRIPTION")).toString().trimmed() + QLatin1Char(' ')
            + drugs.valueAt(row, QStringLiteral("DOSAGEDESC")).toString().trimmed() + QLatin1Char('\n');
    return out;
}

// With both columns blank this gives "/", which is not empty, so on replace BP becomes "/".
QString bloodPressure(const Dataset& summary) { return text(summary, "SYSTOLIC") + QLatin1Char('/') + text(summary, "DIALOTIC"); }

void fillDischargeSummary(Dataset& document, const Dataset& summary, Dataset* orders, bool replace,
                          CopyResult& result)
{
    // Without replace nothing is copied, and both fields keep what the user wrote, whether blank
    // or not.
    if (!replace)
        return;
    // A null orders pointer copies an empty text, so the field is cleared.
    copyInto(document, QStringLiteral("COURSEINTHEWARD"), orders ? courseInTheWard(*orders) : QString(), true,
             QStringLiteral("COURSE IN THE WARD"), result);
    copyInto(document, QStringLiteral("BRIEFCLINICALHISTORY"), summary.text(QStringLiteral("HISTORYOFPRESENTILLNESS")),
             true, QStringLiteral("BRIEF CLINICAL HISTORY"), result);
}

void fillObHistory(Dataset& document, const Dataset& summary, bool replace, CopyResult& result)
{
    if (!replace)
        return;
    for (const ObExamColumn& c : kObExam) {
        // The findings are followed directly by the free text, with no separator between them.
        QString value = examFindings(summary, c.system);
        if (c.freeText)
            value += summary.text(QLatin1String(c.freeText));
        copyInto(document, QLatin1String(c.column), value, true, QLatin1String(c.caption), result);
    }
    const QVariant lmp = summary.value(QStringLiteral("LMP"));
    // A null LMP leaves the document's LMP as it is, even on replace, unlike the other fields
    // here.
    if (!lmp.isNull())
        copyInto(document, QStringLiteral("LMP"), lmp.toDateTime().date().toString(QStringLiteral("MM/dd/yyyy")), true,
                 QStringLiteral("LMP"), result);
    const std::pair<const char*, const char*> score[] = {{"GRAVIDITY", "GRAVIDA"},   {"PARITY", "PARAGRAVIDA"},
                                                         {"FULLTERM", "FULLTERM"},   {"PREMATURE", "PREMATURE"},
                                                         {"ABORTION", "ABORTION"},   {"LIVING", "LIVING"}};
    // Each pair maps a summary column to a document column; the document column's name is also its
    // caption.
    for (const auto& [from, to] : score)
        copyInto(document, QLatin1String(to), text(summary, from), true, QLatin1String(to), result);
    copyInto(document, QStringLiteral("HISTORYOFPRESENTILLNESS"), summary.text(QStringLiteral("HISTORYOFPRESENTILLNESS")),
             true, QStringLiteral("HISTORY OF PRESENT ILLNESS"), result);
    copyInto(document, QStringLiteral("BP"), bloodPressure(summary), true, QStringLiteral("BP"), result);
    copyInto(document, QStringLiteral("HR"), text(summary, "VITALHR"), true, QStringLiteral("HR"), result);
    copyInto(document, QStringLiteral("RR"), text(summary, "VITALRR"), true, QStringLiteral("RR"), result);
    copyInto(document, QStringLiteral("TEMP"), text(summary, "VITALTEMP"), true, QStringLiteral("TEMP"), result);
}

void fillMedicalAbstract(Dataset& document, const Dataset& summary, const Dataset& admission, Dataset* drugs,
                         bool replace, CopyResult& result)
{
    // The assessment, history and medicines are written only on replace. Without open drug rows,
    // MEDICATION is left untouched rather than cleared.
    if (replace) {
        copyInto(document, QStringLiteral("PHYSICALASSESSMENT"), physicalAssessment(summary), true,
                 QStringLiteral("PHYSICAL ASSESSMENT"), result);
        copyInto(document, QStringLiteral("BRIEFHISTORY"), summary.text(QStringLiteral("HISTORYOFPRESENTILLNESS")), true,
                 QStringLiteral("BRIEF HISTORY"), result);
        if (drugs && drugs->isOpen() && drugs->recordCount() > 0)
            copyInto(document, QStringLiteral("MEDICATION"), medicationLines(*drugs), true, QStringLiteral("MEDICATION"),
                     result);
    }
    // With replace false these two are still filled while they are blank.
    copyInto(document, QStringLiteral("IMPRESSION"), text(admission, "ADMITINGDIAGNOSIS"), replace,
             QStringLiteral("IMPRESSION"), result);
    copyInto(document, QStringLiteral("FINALDIAGNOSIS"), text(admission, "PRINCIPALDIAGNOSIS"), replace,
             QStringLiteral("FINAL DIAGNOSIS"), result);
}

void fillClinicalRecord(Dataset& document, const Dataset& summary, const Dataset& hospitalRecord, bool replace,
                        CopyResult& result)
{
    if (replace) {
        copyInto(document, QStringLiteral("PASTMEDHISTORY"), summary.text(QStringLiteral("PERTINENTMEDHISTORY")), true,
                 QStringLiteral("Past Medical History"), result);
        copyInto(document, QStringLiteral("NEUROEXAM"), summary.text(QStringLiteral("NEUROOTHERS")), true,
                 QStringLiteral("Neurologic Exam"), result);
        copyInto(document, QStringLiteral("BP"), bloodPressure(summary), true, QStringLiteral("BP"), result);
        copyInto(document, QStringLiteral("HR"), text(summary, "VITALHR"), true, QStringLiteral("HR"), result);
        copyInto(document, QStringLiteral("RR"), text(summary, "VITALRR"), true, QStringLiteral("RR"), result);
        copyInto(document, QStringLiteral("TEMP"), text(summary, "VITALTEMP"), true, QStringLiteral("TEMP"), result);
        copyInto(document, QStringLiteral("NOI"), summary.text(QStringLiteral("HISTORYOFPRESENTILLNESS")), true,
                 QStringLiteral("Brief History of Present Illness"), result);
    }
    copyInto(document, QStringLiteral("CHIEFCOMP"), text(hospitalRecord, "CHIEFCOMPLAINT"), replace,
             QStringLiteral("Chief Complaint"), result);
}

// CF3 has no replace. LMP is copied as the raw value, not as text, and only while the document's
// column is null. The obstetric counts use copyInto with replace false, so they fill only blank
// columns.
void fillCf3(Dataset& document, const Dataset& summary, CopyResult& result)
{
    const QVariant lmp = summary.value(QStringLiteral("LMP"));
    // A column that is blank but not null is not refilled here, unlike the counts below.
    if (!lmp.isNull() && document.value(QStringLiteral("CLIN_C_LMP")).isNull())
        document.setValue(QStringLiteral("CLIN_C_LMP"), lmp);
    const std::pair<const char*, const char*> history[] = {
        {"GRAVIDITY", "CLIN_GRAVIDA"},   {"PARITY", "CLIN_PARITY"},     {"FULLTERM", "CLIN_FULLTERM"},
        {"PREMATURE", "CLIN_PREMATURE"}, {"ABORTION", "CLIN_ABORTION"}, {"LIVING", "CLIN_LIVING"}};
    for (const auto& [from, to] : history)
        copyInto(document, QLatin1String(to), text(summary, from), false, QLatin1String(to), result);
}

QString shortenedNotice(const QStringList& fields)
{
    // For example, captions BP and HR give the heading, a blank line, then "BP" and "HR" on lines
    // of their own.
    return QStringLiteral("Some copied texts were longer than their fields allow and were shortened:\r\n\r\n%1")
        .arg(fields.join(QStringLiteral("\r\n")));
}

} // namespace qor::documents
