// The entry rules of the summary's tabs: what is enabled, what is marked as required, the
// composed past medical history and the exclusion of "Essentially normal".
#include "Cf4Page.h"

#include "NullableDateEdit.h"
#include "RequiredMark.h"
#include "dm1/SummaryRules.h"
#include "dm1/Tdm_1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace qor::vocab;
using qor::summary::isBlank;
using qor::summary::isSet;
using qor::markRequired;

namespace {

QString col(const char* column) { return QLatin1String(column); }

qor::Dataset& summary() { return dm_1->qry_RFA; }

// Rules write into the summary row only while it is being edited, and leave a value that is
// already what they want alone, so that a rule alone never counts as an edit.
void setFlag(const QString& column, const QString& value)
{
    qor::Dataset& rfa = summary();
    if (rfa.isEditing() && rfa.text(column) != value)
        rfa.setValue(column, value);
}

// Sets the column to null only when it holds text and the row is being edited, so an empty column
// stays untouched.
void clearColumn(const QString& column)
{
    qor::Dataset& rfa = summary();
    if (rfa.isEditing() && !rfa.text(column).isEmpty())
        rfa.setValue(column, QVariant());
}

} // namespace

// The summary counts as posted when its CF4POSTED flag is set; every rule reads this to choose
// between locking and enabling.
bool Cf4Page::posted() { return isSet(summary(), "CF4POSTED"); }

void Cf4Page::UIRFAExecute()
{
    qor::Dataset& rfa = summary();
    const bool open = !posted();
    // The obstetric count editors and LMP, whose object names are also their column names.
    QWidget* obEditors[] = {GRAVIDITY, PARITY, FULLTERM, PREMATURE, ABORTION, LIVING, LMP};
    if (open) {
        for (QWidget* w : {static_cast<QWidget*>(CHIEFCOMPLAINT),
                           static_cast<QWidget*>(HISTORYOFPRESENTILLNESS), static_cast<QWidget*>(OBAPPLICABLE),
                           static_cast<QWidget*>(PMH_OTHERS)})
            w->setEnabled(true);
        markRequired(CHIEFCOMPLAINT, isBlank(dm_1->qry_HospRec, "CHIEFCOMPLAINT"));
        markRequired(HISTORYOFPRESENTILLNESS, isBlank(rfa, "HISTORYOFPRESENTILLNESS"));

        // Marked while ticked and empty; filled or unticked, the mark goes.
        const bool others = isSet(rfa, kPastHistoryOthers.column);
        markRequired(PMH_OTHERSTEXT, others && isBlank(rfa, kPastHistoryOthersText));
        PMH_OTHERSTEXT->setEnabled(others);

        // All marks are cleared first, so a mark left over from an earlier run cannot survive.
        for (QWidget* w : obEditors)
            markRequired(w, false);
        // While OBAPPLICABLE is not set, each empty count and an empty LMP are marked required;
        // when it is set, those columns are cleared and the editors disabled.
        if (!isSet(rfa, "OBAPPLICABLE")) {
            for (QLineEdit* count : {GRAVIDITY, PARITY, FULLTERM, PREMATURE, ABORTION, LIVING})
                markRequired(count, isBlank(rfa, count->objectName().toLatin1().constData()));
            markRequired(LMP, rfa.isNull(QStringLiteral("LMP")));
            for (QWidget* w : obEditors)
                w->setEnabled(true);
        } else {
            for (QWidget* w : obEditors) {
                clearColumn(w->objectName());
                w->setEnabled(false);
            }
        }
    } else {
        for (QWidget* w : {static_cast<QWidget*>(CHIEFCOMPLAINT),
                           static_cast<QWidget*>(HISTORYOFPRESENTILLNESS), static_cast<QWidget*>(OBAPPLICABLE),
                           static_cast<QWidget*>(PMH_OTHERS), static_cast<QWidget*>(PMH_OTHERSTEXT)})
            w->setEnabled(false);
        for (QWidget* w : obEditors)
            w->setEnabled(false);
    }
    for (QCheckBox* box : pastHistoryBoxes)
        box->setEnabled(open);
    // Reports whether the summary is open to editing after the rule has run.
    emit rulesApplied(open);
}

void Cf4Page::UIROSExecute()
{
    qor::Dataset& rfa = summary();
    markRequired(PAIN_SITE, false);
    markRequired(PERTINENT_OTHERS_STATE, false);
    // Each flag column is paired with the text field it enables; the field is marked required only
    // while its flag is set and its column is blank.
    const std::pair<const char*, QLineEdit*> texts[] = {{"PAIN", PAIN_SITE},
                                                        {"PERTINENT_OTHERS", PERTINENT_OTHERS_STATE}};
    for (const auto& [flag, text] : texts) {
        if (isSet(rfa, flag)) {
            if (isBlank(rfa, text->objectName().toLatin1().constData()))
                markRequired(text, true);
            text->setEnabled(!posted());
        } else {
            text->setEnabled(false);
        }
    }
    for (QCheckBox* box : signBoxes)
        box->setEnabled(!posted());
}

void Cf4Page::UIPEExecute()
{
    for (QLineEdit* vital : {SYSTOLIC, DIALOTIC, VITALHR, VITALRR, VITALTEMP}) {
        markRequired(vital, false);
        // The mark is cleared and then set again from whether the column is blank.
        markRequired(vital, isBlank(summary(), vital->objectName().toLatin1().constData()));
    }
}

void Cf4Page::PastMedsExecute()
{
    // The reason-for-admission rule runs first; the composed history is written only while the row
    // is being edited.
    UIRFAExecute();
    qor::Dataset& rfa = summary();
    if (!rfa.isEditing())
        return;
    rfa.setValue(QStringLiteral("PERTINENTMEDHISTORY"), qor::summary::composePastHistory(rfa, PMH_OTHERSTEXT->text()));
}

void Cf4Page::PEBoxClick(int system, int slot, bool checked)
{
    // Slot 0 is the normal finding: ticking it runs ManagePE with count 12 and enable false,
    // disabling findings 1 to 12 and the system's memo; any other slot runs it with count 0.
    ManagePE(system, slot == 0 ? 12 : 0, !checked);
}

void Cf4Page::ManagePE(int system, int count, bool enable)
{
    if (posted())
        return;
    // With count 0 only slot 0 is touched. Ticking a finding (enable false) disables the normal
    // box and sets its column to "N"; unticking one re-enables the normal box only when no box of
    // the system is still ticked.
    const int first = count != 0 ? 1 : 0;
    int checked = 0;
    if (enable && count == 0)
        for (QCheckBox* box : peBoxes[system])
            checked += box && box->isChecked() ? 1 : 0;
    if (checked == 0)
        for (int slot = first; slot <= count; ++slot)
            if (QCheckBox* box = peBoxes[system][slot]) {
                box->setEnabled(enable);
                setFlag(box->objectName(), QStringLiteral("N"));
            }
    if (count != 0)
        EnableMemo(system, enable);
}

void Cf4Page::EnableMemo(int system, bool enable)
{
    peFreeText[system]->setEnabled(enable);
    if (!enable)
        clearColumn(col(kExamSystems[system].freeText));
}

void Cf4Page::physicalExamArrival(int tab)
{
    const bool open = !posted();
    for (QWidget* w : {static_cast<QWidget*>(SYSTOLIC), static_cast<QWidget*>(DIALOTIC),
                       static_cast<QWidget*>(VITALHR), static_cast<QWidget*>(VITALRR),
                       static_cast<QWidget*>(VITALTEMP)})
        w->setEnabled(open);
    // The vital signs and every free-text field follow the posting state before the per-system
    // rules refine them.
    for (QWidget* text : peFreeText)
        text->setEnabled(open);
    if (tab == 2 && open)
        UIPEExecute();

    // On a posted summary every examination box is disabled and nothing more is checked.
    if (!open) {
        for (auto& system : peBoxes)
            for (QCheckBox* box : system)
                if (box)
                    box->setEnabled(false);
        return;
    }
    const qor::Dataset& rfa = summary();
    // Each examination tab shows four systems, listed in kTab2Systems or kTab3Systems.
    const int* systems = tab == 2 ? kTab2Systems : kTab3Systems;
    for (int i = 0; i < 4; ++i) {
        const int system = systems[i];
        const ExamSystem& s = kExamSystems[system];
        const bool normal = isSet(rfa, s.slot[0].column);
        EnableMemo(system, !normal);
        int findings = 0;
        for (int slot = 1; slot < kSlots; ++slot) {
            if (s.slot[slot].column && isSet(rfa, s.slot[slot].column))
                ++findings;
            if (QCheckBox* box = peBoxes[system][slot])
                box->setEnabled(!normal);
        }
        // The normal box is enabled only while no finding of its system is set; it is expected to
        // exist for every system.
        peBoxes[system][0]->setEnabled(findings == 0);
    }
}
