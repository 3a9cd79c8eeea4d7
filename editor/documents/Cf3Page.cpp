/*
 * Builds the two tabs of the Cf3 document page, each a scrolled form whose controls a PageBuilder
 * creates and binds to columns of the page's dataset. The prenatal tab puts consultation fields,
 * obstetric counts and a YES/NO radio pair beside two columns of risk checkboxes, then adds a
 * follow-up grid whose column names join a row prefix to a visit number. The delivery tab lays its
 * items out two per row and lists postpartum care items, each with a DONE box and a REMARKS memo
 * named from one column stem. A new row starts with DEVORIENTATION at "N", and copying from the
 * summary is handed to fillCf3.
 */
#include "Pages.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "NullableDateEdit.h"
#include "PageBuilder.h"
#include "dm1/Tdm_1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Pairs a dataset column name with the caption that is shown beside its control and also passed to
// the PageBuilder when the control is made.
struct Labelled {
    const char* column;
    const char* caption;
};

// The six obstetric counts, placed two per grid row by the loop in buildPrenatalTab, which
// therefore takes three rows.
constexpr Labelled kObstetricHistory[] = {{"CLIN_GRAVIDA", "Gravidity"},     {"CLIN_PARITY", "Parity"},
                                          {"CLIN_FULLTERM", "Full Term"},    {"CLIN_PREMATURE", "Premature"},
                                          {"CLIN_ABORTION", "Abortion"},     {"CLIN_LIVING", "Living"}};
// Checkboxes of the first risk column: row 0 holds the heading, so entry i goes to grid row i + 1.
constexpr Labelled kObstetricRisks[] = {
    {"OB_A", "a. Multiple pregnancy"},          {"OB_B", "b. Ovarian cyst"},
    {"OB_C", "c. Myoma uteri"},                 {"OB_D", "d. Placenta previa"},
    {"OB_E", "e. History of 3 miscarriages"},   {"OB_F", "f. History of stillbirth"},
    {"OB_G", "g. History of pre-eclampsia"},    {"OB_H", "h. History of eclampsia"},
    {"OB_I", "i. Premature contraction"}};
// Checkboxes of the second risk column; with eleven entries it is the longer list, which is why
// the stretch row is placed after it.
constexpr Labelled kMedicalRisks[] = {
    {"MEDRISK_A", "a. Hypertension"},
    {"MEDRISK_B", "b. Heart Disease"},
    {"MEDRISK_C", "c. Diabetes"},
    {"MEDRISK_D", "d. Thyroid Disorder"},
    {"MEDRISK_E", "e. Obesity"},
    {"MEDRISK_F", "f. Moderate to server asthma"},
    {"MEDRISK_G", "g. Epilepsy"},
    {"MEDRISK_H", "h. Renal disease"},
    {"MEDRISK_I", "i. Bleeding disorders"},
    {"MEDRISK_J", "j. History of previous cesarian section"},
    {"MEDRISK_K", "k. History of uterine myomectomy"}};
// The rows of the follow-up grid: column prefix and caption.
constexpr Labelled kVisitRows[] = {{"DOV_", "b. Date of visits (mm/dd/yyyy)"},
                                   {"AOG_", "c. AOG in weeks"},
                                   {"WEIGHT_", "d.1. Weight"},
                                   {"CARDIAC_", "d.2 Cardiac Rate"},
                                   {"RESPRATE_", "d.3 Respiratory Rate"},
                                   {"BP_", "d.4. Blood Pressure"},
                                   {"TEMP_", "d.5. Temperature"}};
// Each column here is a stem: the care grid appends "_DONE" for the checkbox and "_REMARKS" for
// the memo, so "FAMPLANNING" binds FAMPLANNING_DONE and FAMPLANNING_REMARKS.
constexpr Labelled kPostpartum[] = {
    {"PERINEALWOUNDCARE", "13. Perineal wound care"},
    {"SIGNSOFPOSTPARTUM", "14. Signs of Maternal Postpartum Complications"},
    {"BREASTFEEDING", "a. Breastfeeding and Nutrition"},
    {"FAMPLANNING", "b. Family Planning"},
    {"PROVFAMPLANNING", "16. Provided family planning service to patient (as requested by pt.)"},
    {"REFERREDTOPHYSICIAN", "17. Referred to partner physician for Voluntary Surgical Sterilization (as requested by pt.)"},
    {"SCHEDOFFOLLOWUP", "18. Schedule the next postpartum follow-up"}};

// Converts a UTF-8 C string from the tables above into a QString caption.
QString cap(const char* text) { return QString::fromUtf8(text); }

// Appends the English ordinal suffix, checking the last two digits first so the teens take "th": 1
// gives "1st", 2 "2nd", 11 "11th", 12 "12th", 22 "22nd", 101 "101st", 112 "112th".
QString ordinal(int n)
{
    const int lastTwo = n % 100;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}

// Starts from the label's own font and only turns on bold, so size and family stay as the style
// gives them.
QLabel* bold(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Wraps a built tab in a frameless scroll area; widgetResizable lets the content follow the area's
// width and scroll once it is taller than the view.
QWidget* scrolled(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

} // namespace

// The tabs are added in this order, so the prenatal tab comes first. In the title, "&&" is how Qt
// writes a literal ampersand wherever a single '&' would mark a mnemonic.
Cf3Page::Cf3Page(QObject* parent) : DocumentPage(qor::Document::Cf3, parent)
{
    addTab(buildPrenatalTab(), QStringLiteral("Prenatal Consultation"));
    addTab(buildDeliveryTab(), QStringLiteral("Delivery Outcome && Postpartum Care"));
}

// The left block is a four-column grid (caption, editor, caption, editor); the right block holds
// the two risk columns; the follow-up grid sits below both.
QWidget* Cf3Page::buildPrenatalTab()
{
    auto* page = new QWidget;
    PageBuilder b(page, dataset());
    auto* outer = new QVBoxLayout(page);
    outer->addWidget(PageBuilder::heading(QStringLiteral("PRENATAL CONSULTATION"), page));

    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    // 1, 2 and 6.
    auto* first = new QGridLayout;
    first->setVerticalSpacing(3);
    // Counts grid rows; each statement that fills a full row advances it with row++.
    int row = 0;
    qor::NullableDateEdit* ipc = b.date("IPC", QStringLiteral("1. Initial Prenatal Consultation"));
    first->addWidget(PageBuilder::caption(QStringLiteral("1. Initial Prenatal Consultation"), ipc, true), row, 0, 1, 2);
    first->addWidget(ipc, row++, 2, 1, 2);
    first->addWidget(bold(QStringLiteral("2. Clinical History and Physical Examination"), page), row++, 0, 1, 4);
    first->addWidget(b.check("CLIN_A", QStringLiteral("a. Vital signs are normal")), row++, 0, 1, 4);
    first->addWidget(b.check("CLIN_B", QStringLiteral("b. Ascertain the present Pregnancy is low-Risk")), row++, 0, 1, 4);
    first->addWidget(new QLabel(QStringLiteral("c. Menstrual History"), page), row++, 0, 1, 4);
    qor::NullableDateEdit* lmp = b.date("CLIN_C_LMP", QStringLiteral("LMP"));
    QLineEdit* menarche = b.line("CLIN_C_AOM", QStringLiteral("Age of Menarche"));
    first->addWidget(PageBuilder::caption(QStringLiteral("LMP"), lmp), row, 0);
    first->addWidget(lmp, row, 1);
    first->addWidget(PageBuilder::caption(QStringLiteral("Age of Menarche"), menarche), row, 2);
    first->addWidget(menarche, row++, 3);
    first->addWidget(new QLabel(QStringLiteral("d. Obstetric History"), page), row++, 0, 1, 4);
    // Entry i goes to row + i / 2 and column (i % 2) * 2 for its caption, one column to the right
    // for its editor: "Premature" (i = 3) lands on row + 1, caption in column 2, editor in column
    // 3.
    for (int i = 0; i < int(std::size(kObstetricHistory)); ++i) {
        QLineEdit* e = b.line(kObstetricHistory[i].column, cap(kObstetricHistory[i].caption));
        first->addWidget(PageBuilder::caption(cap(kObstetricHistory[i].caption), e), row + i / 2, (i % 2) * 2);
        first->addWidget(e, row + i / 2, (i % 2) * 2 + 1);
    }
    // Six entries at two per row use three rows; this number has to follow the size of
    // kObstetricHistory.
    row += 3;
    first->addWidget(bold(QStringLiteral("6. Delivery Plan"), page), row++, 0, 1, 4);
    auto* orientation = new QLabel(QStringLiteral("a. Orientation to MCP/Availment of Benefits"), page);
    first->addWidget(orientation, row, 0, 1, 2);
    auto* yes = new QRadioButton(QStringLiteral("YES"), page);
    auto* no = new QRadioButton(QStringLiteral("NO"), page);
    yes->setObjectName(QStringLiteral("DEVORIENTATION_YES"));
    no->setObjectName(QStringLiteral("DEVORIENTATION_NO"));
    auto* choice = new QButtonGroup(page);
    choice->setObjectName(QStringLiteral("DEVORIENTATION"));
    // The values passed to bind below are listed in the order the buttons are added here: YES with
    // "Y", NO with "N".
    choice->addButton(yes);
    choice->addButton(no);
    qor::bind(choice, dataset(), QStringLiteral("DEVORIENTATION"), {QStringLiteral("Y"), QStringLiteral("N")});
    first->addWidget(yes, row, 2);
    first->addWidget(no, row++, 3);
    qor::NullableDateEdit* expected = b.date("EXPDATEOFDEL", QStringLiteral("b. Expected date of delivery"));
    first->addWidget(PageBuilder::caption(QStringLiteral("b. Expected date of delivery"), expected), row, 0, 1, 2);
    first->addWidget(expected, row++, 2, 1, 2);
    // The empty row after the last item takes the extra height, keeping the items packed at the
    // top.
    first->setRowStretch(row, 1);
    // The left block gets 3 parts of the width and the risk columns 4.
    top->addLayout(first, 3);
    top->addSpacing(12);

    // 3 and 4.
    auto* risks = new QGridLayout;
    risks->setVerticalSpacing(2);
    risks->addWidget(bold(QStringLiteral("3. Obstetric risk factors"), page), 0, 0);
    for (int i = 0; i < int(std::size(kObstetricRisks)); ++i)
        risks->addWidget(b.check(kObstetricRisks[i].column, cap(kObstetricRisks[i].caption)), i + 1, 0);
    risks->addWidget(bold(QStringLiteral("4. Medical/Surgical risk factors"), page), 0, 1);
    for (int i = 0; i < int(std::size(kMedicalRisks)); ++i)
        risks->addWidget(b.check(kMedicalRisks[i].column, cap(kMedicalRisks[i].caption)), i + 1, 1);
    // Row 12 is the first row below the last medical risk (header row 0 plus eleven entries), so
    // the extra height gathers under both lists.
    risks->setRowStretch(int(std::size(kMedicalRisks)) + 1, 1);
    top->addLayout(risks, 4);

    outer->addWidget(buildFollowUpGrid(page));
    outer->addStretch(1);
    // The tab returned is the scroll area holding the page, not the page itself.
    return scrolled(page);
}

// Row 0 holds the visit headings and column 0 the row captions; visit v fills column v + 1 and row
// r of kVisitRows fills grid row r + 1.
QWidget* Cf3Page::buildFollowUpGrid(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("7. Follow-up Prenatal Consultation"), parent);
    box->setObjectName(QStringLiteral("FollowUpVisits"));
    PageBuilder b(box, dataset());
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    auto* number = new QLabel(QStringLiteral("a. Prenatal Consultation No."), box);
    number->setWordWrap(true);
    grid->addWidget(number, 0, 0);
    // Keeps every created cell as [row][visit], so that the captions and the tab order can refer
    // to the cells after the loop.
    QWidget* cells[std::size(kVisitRows)][kVisits] = {};
    for (int v = 0; v < kVisits; ++v) {
        const int visit = kFirstVisit + v;
        auto* head = new QLabel(ordinal(visit), box);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, v + 1);
        grid->setColumnStretch(v + 1, 1);
        for (int r = 0; r < int(std::size(kVisitRows)); ++r) {
            // For visit 2 and the weight row this gives the column "WEIGHT_2" and the caption "2nd
            // d.1. Weight".
            const QByteArray column = QByteArray(kVisitRows[r].column) + QByteArray::number(visit);
            const QString caption = ordinal(visit) + QLatin1Char(' ') + cap(kVisitRows[r].caption);
            QWidget* cell;
            if (r == 0) {
                auto* date = b.date(column.constData(), caption);
                // Eleven dates side by side: typed, without the calendar's button.
                date->setCalendarPopup(false);
                date->setButtonSymbols(QAbstractSpinBox::NoButtons);
                // Wide enough to show a full typed date, plus 14 pixels for the frame.
                date->setMinimumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 14);
                cell = date;
            } else {
                QLineEdit* e = b.line(column.constData(), caption);
                e->setMinimumWidth(40);
                if (e->maxLength() <= 2) // the temperature holds one character: so is its box
                    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
                cell = e;
            }
            cells[r][v] = cell;
            // Centred in its column so each cell keeps its own width while the columns share the
            // stretch.
            grid->addWidget(cell, r + 1, v + 1, Qt::AlignHCenter);
        }
    }
    // Captions are made after the cells so that each can take the first visit's cell of its row as
    // its buddy.
    for (int r = 0; r < int(std::size(kVisitRows)); ++r) {
        auto* label = new QLabel(cap(kVisitRows[r].caption), box);
        label->setWordWrap(true);
        // Capped at the width of the longest one-line caption; a longer caption wraps instead of
        // widening column 0.
        label->setMaximumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("d.3 Respiratory Rate")) + 8);
        label->setBuddy(cells[r][0]);
        grid->addWidget(label, r + 1, 0);
    }
    // Typed in visit by visit: Tab goes down one consultation, then on to the next.
    QWidget* previous = nullptr;
    for (int v = 0; v < kVisits; ++v)
        for (int r = 0; r < int(std::size(kVisitRows)); ++r) {
            if (previous)
                QWidget::setTabOrder(previous, cells[r][v]);
            // Chains each cell to the one before it: cells[6][0], the last row of the first visit,
            // leads to cells[0][1], the date of the next visit.
            previous = cells[r][v];
        }
    return box;
}

// The upper grid uses four columns (caption, editor, caption, editor) and shares its row counter
// with the pairRows lambda below.
QWidget* Cf3Page::buildDeliveryTab()
{
    auto* page = new QWidget;
    PageBuilder b(page, dataset());
    auto* outer = new QVBoxLayout(page);
    outer->addWidget(PageBuilder::heading(QStringLiteral("DELIVERY OUTCOME AND POSTPARTUM CARE"), page));

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int row = 0;
    qor::NullableDateEdit* date = b.date("DELIVERYDATE", QStringLiteral("8. Date and Time of Delivery"));
    qor::NullableDateEdit* time = b.time("DELIVERYTIME", QStringLiteral("8. Date and Time of Delivery, time"));
    grid->addWidget(PageBuilder::caption(QStringLiteral("8. Date and Time of Delivery"), date, true), row, 0);
    auto* when = new QHBoxLayout;
    when->addWidget(date);
    when->addWidget(time);
    when->addStretch(1);
    // Date and time sit in one row next to each other, spanning columns 1 to 3.
    grid->addLayout(when, row++, 1, 1, 3);

    // Writes a bold heading row, then the items two per row, and moves row past them by rounding
    // the item count up: four items use two rows, three would also use two.
    const auto pairRows = [&](const char* heading, std::initializer_list<Labelled> items) {
        grid->addWidget(bold(cap(heading), page), row++, 0, 1, 4);
        int i = 0;
        for (const Labelled& item : items) {
            QLineEdit* e = b.line(item.column, cap(item.caption));
            grid->addWidget(PageBuilder::caption(cap(item.caption), e), row + i / 2, (i % 2) * 2);
            grid->addWidget(e, row + i / 2, (i % 2) * 2 + 1);
            ++i;
        }
        row += (i + 1) / 2;
    };
    pairRows("9. Maternal Outcome", {{"OBINDEX", "Obstetric Index"},
                                     {"AOGBYLMP", "AOG by LMP"},
                                     {"MANNEROFDELIVERY", "Manner of Delivery"},
                                     {"PRESENTATION", "Presentation"}});
    pairRows("10. Birth Outcome", {{"FETALOUTCOME", "Fetal Outcome"},
                                   {"SEX", "Sex"},
                                   {"BIRTHWEIGHT", "Birth Weight (grm)"},
                                   {"APGARSCORE", "APGAR Score"}});
    const QString followUp = QStringLiteral("11. Scheduled Postpartum follow-up consultation 1 week after delivery");
    qor::NullableDateEdit* cons = b.date("FOLLOWUPCONS", followUp);
    // The caption spans columns 0 and 1 and the date goes in column 2.
    grid->addWidget(PageBuilder::caption(followUp, cons, true), row, 0, 1, 2);
    grid->addWidget(cons, row++, 2);
    // Only the editor columns take the spare width; caption columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);

    auto* care = new QGroupBox(QStringLiteral("B. POSTPARTUM CARE"), page);
    auto* careGrid = new QGridLayout(care);
    careGrid->setVerticalSpacing(3);
    // Row 0 holds the column headings, so the care items start at row 1.
    careGrid->addWidget(bold(QStringLiteral("DONE"), care), 0, 1);
    careGrid->addWidget(bold(QStringLiteral("REMARKS"), care), 0, 2);
    // A second builder whose parent is the group box, so the care controls are created inside it.
    PageBuilder c(care, dataset());
    int r = 1;
    for (const Labelled& item : kPostpartum) {
        // The "15." heading takes its own row just before BREASTFEEDING, pushing that item and the
        // ones after it down one row.
        if (QByteArray(item.column) == "BREASTFEEDING")
            careGrid->addWidget(new QLabel(QStringLiteral("15. Counselling and Education"), care), r++, 0);
        const QByteArray done = QByteArray(item.column) + "_DONE";
        const QByteArray remarks = QByteArray(item.column) + "_REMARKS";
        auto* label = new QLabel(cap(item.caption), care);
        label->setWordWrap(true);
        // The box has no text of its own, so nameControl gives it a name made from the item's
        // caption and " DONE".
        QCheckBox* box = c.check(done.constData(), QString());
        qor::nameControl(box, cap(item.caption) + QStringLiteral(" DONE"));
        QPlainTextEdit* memo = c.memo(remarks.constData(), cap(item.caption) + QStringLiteral(" REMARKS"), false, 1);
        // Limits the memo to two lines of text plus 10 pixels for its frame.
        memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 2 + 10);
        careGrid->addWidget(label, r, 0);
        careGrid->addWidget(box, r, 1);
        careGrid->addWidget(memo, r++, 2);
    }
    // Captions get 2 parts of the width and the remarks 3; the DONE column stays at its natural
    // width.
    careGrid->setColumnStretch(0, 2);
    careGrid->setColumnStretch(2, 3);
    outer->addWidget(care);
    outer->addStretch(1);
    return scrolled(page);
}

// Seeds DEVORIENTATION with "N", the value bound to the NO button, on a new row.
void Cf3Page::startRow() { dataset().setValue(QStringLiteral("DEVORIENTATION"), QStringLiteral("N")); }

// The flag is ignored; fillCf3 fills this page's dataset from qry_RFA and reports through result.
void Cf3Page::copyFromSummary(bool, qor::documents::CopyResult& result)
{
    qor::documents::fillCf3(dataset(), dm_1->qry_RFA, result);
}

DocumentPage* makeCf3Page(QObject* parent) { return new Cf3Page(parent); }
