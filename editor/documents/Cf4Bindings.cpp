// Every control of the summary's tabs bound to its column, with the events of its entry rule
// and the key filter of clinical text.
#include "Cf4Page.h"

#include "Binding.h"
#include "KeyFilters.h"
#include "NullableDateEdit.h"
#include "dm1/Tdm_1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace qor::vocab;
using qor::BindOptions;

namespace {

// Turns a Latin-1 column name from the vocabulary tables into a QString for bind.
QString col(const char* column) { return QLatin1String(column); }

// Options that run the given rule whenever the control's value changes.
BindOptions onChange(std::function<void()> rule)
{
    BindOptions o;
    o.onChange = std::move(rule);
    return o;
}

// Options that run the given rule when the control is left; upperCase is passed through to the
// binding and is only set for the vital signs.
BindOptions onExit(std::function<void()> rule, bool upperCase = false)
{
    BindOptions o;
    o.onExit = std::move(rule);
    o.upperCase = upperCase;
    return o;
}

} // namespace

void Cf4Page::bindControls()
{
    // Every control here binds to the summary row, except the chief complaint, which binds to the
    // admission row.
    qor::Dataset& rfa = dm_1->qry_RFA;
    const auto tab0 = [this] { UIRFAExecute(); };
    const auto tab1 = [this] { UIROSExecute(); };
    const auto pastHistory = [this] { PastMedsExecute(); };
    // Installs the DisallowKeys filter on a text control that holds clinical text.
    const auto clinicalText = [](QWidget* edit) { qor::installKeyFilter(edit, qor::KeyRule::DisallowKeys); };

    // Tab 0
    qor::bind(CHIEFCOMPLAINT, dm_1->qry_HospRec, QStringLiteral("CHIEFCOMPLAINT"), onExit(tab0));
    qor::bind(HISTORYOFPRESENTILLNESS, rfa, QStringLiteral("HISTORYOFPRESENTILLNESS"), onExit(tab0));
    clinicalText(CHIEFCOMPLAINT);
    clinicalText(HISTORYOFPRESENTILLNESS);
    for (int i = 0; i < int(std::size(kPastHistory)); ++i)
        qor::bind(pastHistoryBoxes[i], rfa, col(kPastHistory[i].column), onChange(pastHistory));
    qor::bind(PMH_OTHERS, rfa, col(kPastHistoryOthers.column), onChange(pastHistory));
    qor::bind(PMH_OTHERSTEXT, rfa, col(kPastHistoryOthersText), onExit(pastHistory));
    clinicalText(PMH_OTHERSTEXT);
    for (QLineEdit* count : {GRAVIDITY, PARITY, FULLTERM, PREMATURE, ABORTION, LIVING}) {
        // The control's object name is used as its column name, so the two must match.
        qor::bind(count, rfa, count->objectName(), onExit(tab0));
        clinicalText(count);
    }
    qor::bind(LMP, rfa, QStringLiteral("LMP"), onExit(tab0));
    qor::bind(OBAPPLICABLE, rfa, QStringLiteral("OBAPPLICABLE"), onChange(tab0));

    // Tab 1
    for (int i = 0; i < int(std::size(kSignsAndSymptoms)); ++i) {
        const QString column = col(kSignsAndSymptoms[i].column);
        // Only these two boxes rerun the tab-1 rule, since that rule enables their text fields;
        // the other boxes are bound with default options.
        const bool carriesText = column == QLatin1String("PAIN") || column == QLatin1String("PERTINENT_OTHERS");
        qor::bind(signBoxes[i], rfa, column, carriesText ? onChange(tab1) : BindOptions{});
    }
    for (QLineEdit* text : {PAIN_SITE, PERTINENT_OTHERS_STATE}) {
        qor::bind(text, rfa, text->objectName(), onExit(tab1));
        clinicalText(text);
    }

    // Tabs 2 and 3
    for (QLineEdit* vital : {SYSTOLIC, DIALOTIC, VITALHR, VITALRR, VITALTEMP}) {
        // Leaving a vital sign upper-cases the entry and reruns the rule that marks the empty
        // vital signs.
        qor::bind(vital, rfa, vital->objectName(), onExit([this] { UIPEExecute(); }, true));
        qor::installKeyFilter(vital, qor::KeyRule::DisallowKeysThenDisAllowChars);
    }
    // Eight examination systems; empty slots in peBoxes are skipped. Each lambda captures its own
    // system, slot and box so that a click reports the right slot.
    for (int system = 0; system < 8; ++system) {
        for (int slot = 0; slot < kSlots; ++slot)
            if (QCheckBox* box = peBoxes[system][slot])
                qor::bind(box, rfa, box->objectName(), onChange([this, system, slot, box] {
                              PEBoxClick(system, slot, box->isChecked());
                          }));
        QWidget* text = peFreeText[system];
        // Any free-text control that is not a QLineEdit is cast to QPlainTextEdit without a check,
        // so it must be one.
        if (auto* line = qobject_cast<QLineEdit*>(text))
            qor::bind(line, rfa, line->objectName());
        else
            qor::bind(static_cast<QPlainTextEdit*>(text), rfa, text->objectName());
        clinicalText(text);
    }
}
