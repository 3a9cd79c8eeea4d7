// The widgets of the four clinical tabs, laid out from the vocabularies.
#include "Cf4Page.h"

#include "AccessibleNames.h"
#include "NullableDateEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace qor::vocab;

namespace {

// Each tab scrolls rather than clip its controls on a small screen.
QWidget* scrolling(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    return l;
}

QCheckBox* box(const char* column, const char* caption, QWidget* parent)
{
    auto* b = new QCheckBox(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(column));
    return b;
}

QLineEdit* lineEdit(const char* column, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(column));
    return e;
}

QPlainTextEdit* memo(const char* column, QWidget* parent, int lines)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(column));
    m->setTabChangesFocus(true);
    const int lineHeight = m->fontMetrics().lineSpacing();
    m->setMinimumHeight(lines * lineHeight + 12);
    return m;
}

// A label over its control, the label naming the control for assistive technology.
QWidget* captioned(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* l = new QLabel(caption, w);
    l->setBuddy(control);
    layout->addWidget(l);
    layout->addWidget(control, 1);
    return w;
}

} // namespace

// The two texts share one row with stretches 1 and 2, so the history of present illness gets two
// thirds of the width.
QWidget* Cf4Page::buildReasonForAdmissionTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(8);

    CHIEFCOMPLAINT = memo("CHIEFCOMPLAINT", page, 4);
    HISTORYOFPRESENTILLNESS = memo("HISTORYOFPRESENTILLNESS", page, 4);
    auto* texts = new QHBoxLayout;
    texts->setSpacing(12);
    texts->addWidget(captioned(QStringLiteral("Chief Complaint"), CHIEFCOMPLAINT, page), 1);
    texts->addWidget(captioned(QStringLiteral("History of Present Illness"), HISTORYOFPRESENTILLNESS, page), 2);
    layout->addLayout(texts);

    auto* history = new QGroupBox(QStringLiteral("Pertinent Past Medical History"), page);
    auto* grid = new QGridLayout(history);
    grid->setHorizontalSpacing(24);
    // Boxes fill each column top to bottom, six rows deep: entry i goes to row i % 6, column i /
    // 6, so entry 7 sits at row 1, column 1. The Others box then takes row 6, below the full
    // columns, and its text spans columns 1 to 3.
    constexpr int kRows = 6;
    for (int i = 0; i < int(std::size(kPastHistory)); ++i) {
        pastHistoryBoxes[i] = box(kPastHistory[i].column, kPastHistory[i].caption, history);
        grid->addWidget(pastHistoryBoxes[i], i % kRows, i / kRows);
    }
    PMH_OTHERS = box(kPastHistoryOthers.column, kPastHistoryOthers.caption, history);
    PMH_OTHERSTEXT = lineEdit(kPastHistoryOthersText, history);
    qor::nameControl(PMH_OTHERSTEXT, QLatin1String(kPastHistoryOthers.caption));
    // Both Others controls carry the group's title as their description, so each is heard together
    // with the group it belongs to.
    for (QWidget* w : {static_cast<QWidget*>(PMH_OTHERS), static_cast<QWidget*>(PMH_OTHERSTEXT)})
        w->setAccessibleDescription(history->title());
    grid->addWidget(PMH_OTHERS, kRows, 0);
    grid->addWidget(PMH_OTHERSTEXT, kRows, 1, 1, 3);
    layout->addWidget(history);

    auto* ob = new QGroupBox(QStringLiteral("OB/GYN History"), page);
    auto* obRow = new QGridLayout(ob);
    obRow->setHorizontalSpacing(12);
    GRAVIDITY = lineEdit("GRAVIDITY", ob);
    PARITY = lineEdit("PARITY", ob);
    FULLTERM = lineEdit("FULLTERM", ob);
    PREMATURE = lineEdit("PREMATURE", ob);
    ABORTION = lineEdit("ABORTION", ob);
    LIVING = lineEdit("LIVING", ob);
    LMP = new qor::NullableDateEdit(qor::NullableDateEdit::Kind::Date, ob);
    LMP->setObjectName(QStringLiteral("LMP"));
    LMP->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    LMP->setCalendarPopup(true);
    LMP->setMinimumWidth(140);
    // Each caption and its control fill one column of row 0, in this order. Only the line edits
    // are capped at 110 pixels; qobject_cast gives null for the date edit, so it keeps its
    // 140-pixel minimum.
    const std::pair<const char*, QWidget*> counts[] = {
        {"GRAVIDITY", GRAVIDITY}, {"PARITY", PARITY}, {"FULL TERM", FULLTERM},
        {"PREMATURE", PREMATURE}, {"ABORTION", ABORTION}, {"LIVING", LIVING},
        {"LAST MENSTRUATION PERIOD", LMP}};
    int column = 0;
    for (const auto& [caption, control] : counts) {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setMaximumWidth(110);
        obRow->addWidget(captioned(QLatin1String(caption), control, ob), 0, column++);
    }
    OBAPPLICABLE = box("OBAPPLICABLE", "NOT APPLICABLE", ob);
    // The seven captioned cells take columns 0 to 6, so the box lands in column 7, aligned to the
    // bottom to sit level with the controls under their captions. The stretch then goes to column
    // 8 and packs everything to the left.
    obRow->addWidget(OBAPPLICABLE, 0, column++, Qt::AlignBottom);
    obRow->setColumnStretch(column, 1);
    layout->addWidget(ob);
    layout->addStretch(1);
    return scrolling(page);
}

// Check boxes fill columns twelve rows deep: entry i goes to row i % 12, column i / 12. The last
// two entries are Pain and Others, in that order; each gets a one-line layout holding its box and
// a text field.
QWidget* Cf4Page::buildSignsAndSymptomsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Pertinent Signs and Symptoms /  Review of Systems"), page));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(6);
    constexpr int kRows = 12;
    const int count = int(std::size(kSignsAndSymptoms));
    for (int i = 0; i < count; ++i) {
        const Finding& sign = kSignsAndSymptoms[i];
        signBoxes[i] = box(sign.column, sign.caption, page);
        const int row = i % kRows, col = i / kRows;
        if (i < count - 2) {
            grid->addWidget(signBoxes[i], row, col);
            continue;
        }
        // "Pain" and "Others" carry their text on the same line.
        auto* line = new QHBoxLayout;
        line->addWidget(signBoxes[i]);
        // The field's object name is the pain-site column for Pain and the other-symptom column
        // for Others. A 220-pixel minimum keeps the field usable beside its box.
        QLineEdit* text = lineEdit(i == count - 2 ? kPainSite : kOtherSymptomText, page);
        text->setMinimumWidth(220);
        if (i == count - 2) {
            auto* site = new QLabel(QStringLiteral("(site)"), page);
            site->setBuddy(text);
            line->addWidget(site);
            PAIN_SITE = text;
        } else {
            qor::nameControl(text, QLatin1String(sign.caption));
            text->setAccessibleDescription(QStringLiteral("Pertinent Signs and Symptoms"));
            signBoxes[i]->setAccessibleDescription(QStringLiteral("Pertinent Signs and Symptoms"));
            PERTINENT_OTHERS_STATE = text;
        }
        line->addWidget(text, 1);
        grid->addLayout(line, row, col);
    }
    // Column 2 takes the spare width, so the first two columns keep their natural size.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    return scrolling(page);
}

// When tab is 2, the page gets the "A" heading, the vital signs and the kTab2Systems list. Any
// other value gets the continuation heading and kTab3Systems. The first four systems of the list
// are laid out two by two: i = 0, 1, 2, 3 go to (0,0), (0,1), (1,0), (1,1). Both columns share the
// width equally.
QWidget* Cf4Page::buildPhysicalExamTab(int tab)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(8);
    layout->addWidget(heading(tab == 2 ? QStringLiteral("Physical Examination A (Pertinent Findings per System)")
                                       : QStringLiteral("Physical Examination (cont.)"),
                              page));
    if (tab == 2)
        layout->addWidget(buildVitalSigns());
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    const int* systems = tab == 2 ? kTab2Systems : kTab3Systems;
    for (int i = 0; i < 4; ++i)
        grid->addWidget(buildExamSystem(systems[i]), i / 2, i % 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    return scrolling(page);
}

QWidget* Cf4Page::buildVitalSigns()
{
    auto* group = new QGroupBox(QStringLiteral("VITAL SIGNS"));
    auto* row = new QHBoxLayout(group);
    row->setSpacing(6);
    // The pointers are filled in the order of kVitalSigns: entry i is stored through edits[i].
    // That order and count must therefore match these five members.
    QLineEdit** edits[] = {&SYSTOLIC, &DIALOTIC, &VITALHR, &VITALRR, &VITALTEMP};
    for (int i = 0; i < int(std::size(kVitalSigns)); ++i) {
        QLineEdit* edit = lineEdit(kVitalSigns[i].column, group);
        edit->setMaximumWidth(90);
        auto* caption = new QLabel(QLatin1String(kVitalSigns[i].caption), group);
        caption->setBuddy(edit);
        // Extra space goes before the third entry (24 pixels) and before the fourth and fifth (16
        // pixels each), which groups the first two entries apart from the rest.
        if (i == 2)
            row->addSpacing(24);
        if (i > 2)
            row->addSpacing(16);
        row->addWidget(caption);
        row->addWidget(edit);
        *edits[i] = edit;
    }
    row->addStretch(1);
    return group;
}

// Slots without a box are skipped. shown counts only the placed boxes, so they pack two to a row
// with no gaps: 0 goes to (0,0), 1 to (0,1), 2 to (1,0).
QWidget* Cf4Page::buildExamSystem(int system)
{
    const ExamSystem& s = kExamSystems[system];
    auto* group = new QGroupBox(QLatin1String(s.heading));
    // The object name carries the system's index, for example "System3".
    group->setObjectName(QStringLiteral("System%1").arg(system));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    int shown = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!s.slot[slot].hasBox())
            continue;
        peBoxes[system][slot] = box(s.slot[slot].column, s.slot[slot].caption, group);
        // "Essentially normal" stands in every system: the system tells them apart when read aloud.
        peBoxes[system][slot]->setAccessibleDescription(QLatin1String(s.heading));
        grid->addWidget(peBoxes[system][slot], shown / 2, shown % 2);
        ++shown;
    }
    // The count is rounded up to whole rows: three boxes fill rows 0 and 1, so the free text
    // starts at row 2.
    const int nextRow = (shown + 1) / 2;
    if (system == GeneralSurvey) {
        // The altered-sensorium text stands beside its box.
        QLineEdit* text = lineEdit(s.freeText, group);
        // The General Survey field takes its accessible name from the caption of slot 1.
        qor::nameControl(text, QLatin1String(s.slot[1].caption));
        text->setAccessibleDescription(QLatin1String(s.heading));
        grid->addWidget(text, nextRow, 0, 1, 2);
        peFreeText[system] = text;
    } else {
        QPlainTextEdit* others = memo(s.freeText, group, 3);
        others->setAccessibleDescription(QLatin1String(s.heading));
        auto* caption = new QLabel(QStringLiteral("Others"), group);
        caption->setBuddy(others);
        caption->setAccessibleDescription(QLatin1String(s.heading));
        grid->addWidget(caption, nextRow, 0, 1, 2);
        grid->addWidget(others, nextRow + 1, 0, 1, 2);
        peFreeText[system] = others;
    }
    // An empty row below the free text takes the spare height, so the controls stay at the top of
    // the group.
    grid->setRowStretch(nextRow + 2, 1);
    return group;
}
