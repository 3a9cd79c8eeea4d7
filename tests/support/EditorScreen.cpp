/*
 * Finds the editor window's controls the way a user reads them: by tab caption, by group heading,
 * by the caption beside a box, and for the CF4 by the column a field stores. cf4Field and
 * findingBox turn a column into a widget through kFields and the vocabulary tables. Every tab
 * helper starts from tabs, which picks the tab widget owning "Reason for Admission". Lookups that
 * find nothing, or too many, record a failure with ADD_FAILURE and return null, while clickTab and
 * chooseReferral use ASSERT and return at once.
 */
#include "EditorScreen.h"

#include "DatasetGrid.h"
#include "NullableDateEdit.h"
#include "Vocabulary.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace qor::test {

namespace {

// Matches text opening with a parenthesised part, a space, digits and a hyphen; group 1 holds the
// digits, so "(A) 42-..." yields 42 in admissionShown.
const QRegularExpression kHeader(QStringLiteral("^\\([^)]*\\) (\\d+)-"));

// Document buttons, top to bottom, as the user reads them.
const char* const kDocuments[] = {"CF4", "Discharge Summary", "Medical Abstract", "Patient's Clinical Record",
                                  "OB History and PE", "CF3", "Refferal"};

// Captions are compared in spoken form, and a tab also matches when its text continues with " (",
// so "Reason for Admission (2)" answers to "Reason for Admission". A null tab widget yields -1.
int tabIndex(const QTabWidget* tabs, const QString& caption)
{
    const QString wanted = spoken(caption);
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        const QString text = spoken(tabs->tabText(i));
        if (text == wanted || text.startsWith(wanted + QStringLiteral(" (")))
            return i;
    }
    return -1;
}

const char* const kReasonTab = "Reason for Admission";
const char* const kSignsTab = "Pertinent Signs and Symptoms / ROS";

// The CF4's fields outside the vocabularies: column, tab, caption beside it.
struct Field {
    const char* column;
    const char* tab;
    const char* caption;
};
// PMH_OTHERS and PMH_OTHERSTEXT share the caption "Others" on the same tab, so cf4Field tells them
// apart by widget type rather than by caption.
const Field kFields[] = {
    {"CHIEFCOMPLAINT", kReasonTab, "Chief Complaint"},
    {"HISTORYOFPRESENTILLNESS", kReasonTab, "History of Present Illness"},
    {"OBAPPLICABLE", kReasonTab, "NOT APPLICABLE"},
    {"GRAVIDITY", kReasonTab, "GRAVIDITY"},
    {"PARITY", kReasonTab, "PARITY"},
    {"FULLTERM", kReasonTab, "FULL TERM"},
    {"PREMATURE", kReasonTab, "PREMATURE"},
    {"ABORTION", kReasonTab, "ABORTION"},
    {"LIVING", kReasonTab, "LIVING"},
    {"LMP", kReasonTab, "LAST MENSTRUATION PERIOD"},
    {"PMH_OTHERS", kReasonTab, "Others"},
    {"PMH_OTHERSTEXT", kReasonTab, "Others"},
    {"PAIN_SITE", kSignsTab, "(site)"},
    {"PERTINENT_OTHERS_STATE", kSignsTab, "Others"},
};

} // namespace

QPlainTextEdit* EditorScreen::memo(const QString& name) const { return find<QPlainTextEdit>(name); }
QLineEdit* EditorScreen::edit(const QString& name) const { return find<QLineEdit>(name); }
QCheckBox* EditorScreen::box(const QString& name) const { return find<QCheckBox>(name); }
QComboBox* EditorScreen::combo(const QString& name) const { return find<QComboBox>(name); }
NullableDateEdit* EditorScreen::date(const QString& name) const { return find<NullableDateEdit>(name); }
DatasetGrid* EditorScreen::grid(const QString& name) const { return find<DatasetGrid>(name); }

QWidget* EditorScreen::inputOn(QWidget* root, const QString& name) const
{
    // The caption itself (a label, a frame's title) reads the same name: it is not the input.
    QList<QWidget*> inputs;
    // Keeps every named widget that is neither a QLabel nor a group box; exactly one must remain,
    // otherwise the count is reported and null returned.
    for (QWidget* w : allNamed<QWidget>(root, name))
        if (!qobject_cast<QLabel*>(w) && !w->inherits("QGroupBox"))
            inputs << w;
    if (inputs.size() == 1)
        return inputs.first();
    ADD_FAILURE() << inputs.size() << " inputs named \"" << name.toStdString() << '"';
    return nullptr;
}

// Search order matters: the fixed CF4 fields, then vital signs, then each exam system's free-text
// column, and only then findingBox, which reports a failure if nothing stores the column.
QWidget* EditorScreen::cf4Field(const QString& column) const
{
    using namespace qor::vocab;
    const QByteArray c = column.toLatin1();
    const auto is = [&c](const char* other) { return other && c == other; };
    for (const Field& f : kFields)
        if (is(f.column)) {
            // A box and its text may share a caption ("Others"): the column tells which.
            if (is("PMH_OTHERS"))
                return onTab<QCheckBox>(QLatin1String(f.tab), QLatin1String(f.caption));
            if (is("PMH_OTHERSTEXT") || is("PERTINENT_OTHERS_STATE") || is("PAIN_SITE"))
                return onTab<QLineEdit>(QLatin1String(f.tab), QLatin1String(f.caption));
            // The other fixed fields are resolved by caption alone; inputOn fails if the tab holds
            // no input or several inputs with that caption.
            return inputOn(tabPage(QLatin1String(f.tab)), QLatin1String(f.caption));
        }
    for (const Finding& v : kVitalSigns)
        if (is(v.column))
            return inGroup<QLineEdit>(QStringLiteral("VITAL SIGNS"), QLatin1String(v.caption));
    for (const ExamSystem& s : kExamSystems)
        if (is(s.freeText))
            return QLatin1String(s.heading) == QLatin1String("GENERAL SURVEY")
                       ? static_cast<QWidget*>(inGroup<QLineEdit>(QLatin1String(s.heading), QLatin1String(s.slot[1].caption)))
                       : static_cast<QWidget*>(inGroup<QPlainTextEdit>(QLatin1String(s.heading), QStringLiteral("Others")));
    return findingBox(column);
}

QCheckBox* EditorScreen::findingBox(const QString& column) const
{
    using namespace qor::vocab;
    const QByteArray c = column.toLatin1();
    // First match wins across past history, its Others entry, signs and symptoms, exam slots that
    // have a box, and then the three package boxes.
    for (const PastHistoryItem& item : kPastHistory)
        if (c == item.column)
            return onTab<QCheckBox>(QLatin1String(kReasonTab), QLatin1String(item.caption));
    if (c == kPastHistoryOthers.column)
        return onTab<QCheckBox>(QLatin1String(kReasonTab), QLatin1String(kPastHistoryOthers.caption));
    for (const Finding& sign : kSignsAndSymptoms)
        if (c == sign.column)
            return onTab<QCheckBox>(QLatin1String(kSignsTab), QLatin1String(sign.caption));
    for (const ExamSystem& s : kExamSystems)
        for (const Slot& slot : s.slot)
            if (slot.hasBox() && c == slot.column)
                return inGroup<QCheckBox>(QLatin1String(s.heading), QLatin1String(slot.caption));
    // WB, NB and OPD each map to a fixed caption on the Drugs and Medicine tab.
    if (c == "WB" || c == "NB" || c == "OPD") {
        const char* caption = c == "WB" ? "Well-baby" : c == "NB" ? "Newborn Package" : "OPD/Hemodialysis";
        return onTab<QCheckBox>(QStringLiteral("Drugs and Medicine"), QLatin1String(caption));
    }
    ADD_FAILURE() << "no field of the CF4 stores " << c.constData();
    return nullptr;
}

QAction* EditorScreen::gridAction(const QString& gridName, const QString& caption) const
{
    DatasetGrid* list = grid(gridName);
    // Actions are matched by spoken text; a missing grid and a missing entry end in the same
    // failure message.
    if (list)
        for (QAction* a : list->view()->actions())
            if (spoken(a->text()) == spoken(caption))
                return a;
    ADD_FAILURE() << "no entry \"" << caption.toStdString() << "\" on the list " << gridName.toStdString();
    return nullptr;
}

QTabWidget* EditorScreen::tabs() const
{
    // The tab widget is recognised by owning a "Reason for Admission" tab; the first such child
    // found is the one used.
    if (window_)
        for (QTabWidget* t : window_->findChildren<QTabWidget*>())
            if (tabIndex(t, QStringLiteral("Reason for Admission")) >= 0)
                return t;
    ADD_FAILURE() << "the editor shows no tab \"Reason for Admission\"";
    return nullptr;
}

QWidget* EditorScreen::tabPage(const QString& caption) const
{
    QTabWidget* t = tabs();
    const int i = tabIndex(t, caption);
    if (i < 0) {
        ADD_FAILURE() << "no tab \"" << caption.toStdString() << '"';
        return nullptr;
    }
    return t->widget(i);
}

QStringList EditorScreen::visibleTabs() const
{
    QStringList shown;
    if (QTabWidget* t = tabs())
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i))
                shown << spoken(t->tabText(i));
    return shown;
}

QString EditorScreen::currentTab() const
{
    QTabWidget* t = tabs();
    // With no tab widget or no current tab the result is a null QString.
    return t && t->currentIndex() >= 0 ? spoken(t->tabText(t->currentIndex())) : QString();
}

void EditorScreen::clickTab(const QString& caption) const
{
    QTabWidget* t = tabs();
    const int i = tabIndex(t, caption);
    ASSERT_GE(i, 0) << caption.toStdString();
    ASSERT_TRUE(t->isTabVisible(i)) << caption.toStdString();
    QTabBar* bar = t->tabBar();
    // Clicks the centre of the tab's rectangle on the bar, so the change goes through the bar's
    // mouse handling; the last assertion checks that it took effect.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    ASSERT_EQ(currentTab(), spoken(caption));
}

QPushButton* EditorScreen::documentButton(const QString& caption) const
{
    for (QPushButton* b : documentButtons())
        if (spoken(b->text()) == spoken(caption))
            return b;
    ADD_FAILURE() << "no document button \"" << caption.toStdString() << '"';
    return nullptr;
}

QList<QPushButton*> EditorScreen::documentButtons() const
{
    // Walks kDocuments in order and takes the first non-checkable button whose spoken text
    // matches, so the list follows document order and omits any caption with no such button.
    QList<QPushButton*> buttons;
    if (window_)
        for (const char* caption : kDocuments)
            for (QPushButton* b : window_->findChildren<QPushButton*>())
                if (spoken(b->text()) == QLatin1String(caption) && !b->isCheckable()) {
                    buttons << b;
                    break;
                }
    return buttons;
}

QString EditorScreen::shownDocument() const
{
    QString shown;
    // The flat button marks the document on show; if several are flat, the one latest in
    // kDocuments wins.
    for (QPushButton* b : documentButtons())
        if (b->isFlat())
            shown = spoken(b->text());
    if (shown == QLatin1String("Refferal") && printButton())
        return spoken(printButton()->text()).mid(int(qstrlen("Print ")));
    return shown;
}

void EditorScreen::chooseReferral(const QString& caption) const
{
    // The action must exist and be enabled before it is triggered; each ASSERT returns from this
    // function on failure.
    QAction* choice = action(caption);
    ASSERT_TRUE(choice) << caption.toStdString();
    ASSERT_TRUE(choice->isEnabled()) << caption.toStdString();
    choice->trigger();
}

QPushButton* EditorScreen::printButton() const
{
    QList<QPushButton*> found;
    if (window_)
        for (QPushButton* b : window_->findChildren<QPushButton*>())
            if (spoken(b->text()).startsWith(QLatin1String("Print ")))
                found << b;
    // Exactly one button may start with "Print "; zero or several are reported and give null.
    if (found.size() == 1)
        return found.first();
    ADD_FAILURE() << found.size() << " buttons whose caption begins with \"Print \"";
    return nullptr;
}

QLabel* EditorScreen::labelByObjectName(const char* objectName) const
{
    // Looks up by object name, not by text, unlike the caption-based lookups above.
    QLabel* label = window_ ? window_->findChild<QLabel*>(QLatin1String(objectName)) : nullptr;
    if (!label)
        ADD_FAILURE() << "no label " << objectName;
    return label;
}

QLabel* EditorScreen::patientLine() const { return labelByObjectName("lblPatient"); }
QLabel* EditorScreen::dischargedLine() const { return labelByObjectName("lblDischarged"); }
QLabel* EditorScreen::dischargedCaption() const
{
    // The caption beside the date: the label reading "DISCHARGED".
    if (window_)
        for (QLabel* l : window_->findChildren<QLabel*>())
            if (l->text() == QLatin1String("DISCHARGED"))
                return l;
    ADD_FAILURE() << "no label \"DISCHARGED\"";
    return nullptr;
}
QLabel* EditorScreen::userLine() const { return labelByObjectName("lblUser"); }

QString EditorScreen::patientHeader() const
{
    // The header has no caption of its own beside it; its text is recognisable.
    QStringList found;
    for (QLabel* l : window_->findChildren<QLabel*>())
        if (kHeader.match(l->text()).hasMatch())
            found << l->text();
    // Several matches are reported, but the first is still returned; with none, value(0) gives an
    // empty string.
    if (found.size() > 1)
        ADD_FAILURE() << "several patient headers";
    return found.value(0);
}

qint64 EditorScreen::admissionShown() const
{
    // An empty header does not match, so captured(1) is empty and toLongLong gives 0.
    return kHeader.match(patientHeader()).captured(1).toLongLong();
}

} // namespace qor::test
