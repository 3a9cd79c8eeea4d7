/*
 * Builds the "OB History and Physical Examination" tab from controls that a PageBuilder makes and
 * binds to the document's dataset. The left grid holds the pregnancy dates, the OB score, the
 * illness and prenatal memos and a table of five earlier pregnancies. The right grid holds the
 * vital signs and the examination memos. The copy button is registered with its question, and
 * copyFromSummary passes the dataset, the CF4 query dm_1->qry_RFA and the replace flag to
 * fillObHistory, which reports into result.
 */
#include "Pages.h"

#include "PageBuilder.h"
#include "dm1/Tdm_1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Pairs a dataset column with the caption shown beside its control; the caption is also passed to
// the builder as the control's name for accessibility.
struct Labelled {
    const char* column;
    const char* caption;
};

// The six score fields sit side by side; their index in this table is their column in the score
// grid.
constexpr Labelled kScore[] = {{"GRAVIDA", "G (GRAVIDA)"},       {"PARAGRAVIDA", "P (PARAGRAVIDA)"},
                               {"PREMATURE", "P (PREMATURE)"},   {"FULLTERM", "F (FULL TERM)"},
                               {"ABORTION", "A (ABORTION)"},     {"LIVING", "L (CHILDREN ALIVE)"}};
// Laid out three to a row by the vitals loop below, so five entries take two rows.
constexpr Labelled kVitals[] = {{"BP", "BP:"}, {"HR", "HR:"}, {"RR", "RR:"}, {"TEMP", "TEMP:"}, {"PATWEIGHT", "WEIGHT:"}};
// Each exam entry takes two rows of the right grid: the caption, then a two-line memo.
constexpr Labelled kExam[] = {{"SKIN", "SKIN:"},          {"HEENT", "HEENT:"},
                              {"CHEST", "CHEST/LUNGS:"},  {"CVS", "CARDIOVASCULAR:"},
                              {"ABDOMEN", "ABDOMEN:"},    {"GENITOURINARY", "GENITOURINARY:"},
                              {"EXTRMITIES", "EXTREMITIES:"}};
// Column bases of the earlier-pregnancy table; the loop appends the pregnancy number, so "YEAR"
// becomes YEAR1 to YEAR5.
constexpr Labelled kPregnancyColumns[] = {{"YEAR", "YEAR"},
                                          {"PLACEOFCONF", "PLACE OF CONFINEMENT"},
                                          {"AOG", "AOG"},
                                          {"MANNEROFDEL", "MANNER OF DELIVERY"},
                                          {"PRESENTATION", "PRESENTATION"},
                                          {"COMPLICATIONS", "COMPLICATIONS"}};

// Turns the UTF-8 literals of the tables into QStrings.
QString cap(const char* text) { return QString::fromUtf8(text); }

} // namespace

ObHistoryPage::ObHistoryPage(QObject* parent) : DocumentPage(qor::Document::ObHistory, parent)
{
    auto* page = addTab(new QWidget, QStringLiteral("OB History and Physical Examination"));
    // With the prefix, object names become "ob_" plus the column, for example "ob_LMP".
    PageBuilder b(page, dataset(), QStringLiteral("ob_")); // the CF4 tabs hold LMP, FULLTERM, ...
    // The button exists before the layout so it can be registered with its question and then
    // placed at the top right.
    cxButton11 = PageBuilder::copyButton("cxButton11", page);
    setCopyButton(cxButton11, QStringLiteral("Overwrite Physical Examination, Vital Signs, OB/GYN History, and History "
                                             "of Present Illness.?"));

    auto* outer = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(PageBuilder::heading(QStringLiteral("OB HISTORY AND PHYSICAL EXAMINATION"), page));
    top->addStretch(1);
    top->addWidget(cxButton11);
    outer->addLayout(top);

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    // The left side gets stretch 3 and the right side 2, so the left side takes three fifths of
    // the spare width.
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(right, 2);

    // Dates of the pregnancy and the OB score.
    auto* dates = new QHBoxLayout;
    // LMP, EDC and AOG are upper-cased single lines with bold captions, all in one row that spans
    // both left columns.
    for (const Labelled& d : {Labelled{"LMP", "LMP:"}, Labelled{"EDC", "EDC:"}, Labelled{"AOG", "AOG:"}}) {
        QLineEdit* e = b.line(d.column, cap(d.caption), true);
        dates->addWidget(PageBuilder::caption(cap(d.caption), e, true));
        dates->addWidget(e, 1);
    }
    left->addLayout(dates, 0, 0, 1, 2);
    auto* score = new QGridLayout;
    // In the score grid each caption goes in row 0 and its field directly below it in row 1, at
    // column i.
    for (int i = 0; i < int(std::size(kScore)); ++i) {
        QLineEdit* e = b.line(kScore[i].column, cap(kScore[i].caption), true);
        score->addWidget(PageBuilder::caption(cap(kScore[i].caption), e), 0, i);
        score->addWidget(e, 1, i);
    }
    left->addLayout(score, 1, 0, 1, 2);
    QPlainTextEdit* hpi = b.memo("HISTORYOFPRESENTILLNESS", QStringLiteral("HISTORY OF PRESENT ILLNESS"), false, 4);
    left->addWidget(PageBuilder::caption(QStringLiteral("HISTORY OF PRESENT ILLNESS"), hpi, true), 2, 0, 1, 2);
    left->addWidget(hpi, 3, 0, 1, 2);
    QPlainTextEdit* prenatal = b.memo("PRENATALHISTORY", QStringLiteral("PRENATAL HISTORY"), false, 3);
    left->addWidget(PageBuilder::caption(QStringLiteral("PRENATAL HISTORY"), prenatal, true), 4, 0, 1, 2);
    left->addWidget(prenatal, 5, 0, 1, 2);
    // Extra height is split two to one between the illness memo in row 3 and the prenatal memo in
    // row 5.
    left->setRowStretch(3, 2);
    left->setRowStretch(5, 1);

    // The earlier pregnancies, G1 to G5.
    auto* pregnancies = new QGridLayout;
    pregnancies->setHorizontalSpacing(4);
    // Headers sit in row 0, shifted one column right because column 0 holds the G labels; YEAR (c
    // 0) and AOG (c 2) stretch 1 and the wider text columns stretch 3.
    for (int c = 0; c < int(std::size(kPregnancyColumns)); ++c) {
        auto* head = new QLabel(cap(kPregnancyColumns[c].caption), page);
        QFont f = head->font();
        f.setBold(true);
        head->setFont(f);
        pregnancies->addWidget(head, 0, c + 1);
        pregnancies->setColumnStretch(c + 1, c == 0 || c == 2 ? 1 : 3);
    }
    // Rows 1 to 5 are the earlier pregnancies; for g 3, c 1 the column is "PLACEOFCONF3" and the
    // caption is "G3 PLACE OF CONFINEMENT". Unlike the other fields, these are not upper-cased.
    for (int g = 1; g <= 5; ++g) {
        pregnancies->addWidget(new QLabel(QStringLiteral("G%1").arg(g), page), g, 0);
        for (int c = 0; c < int(std::size(kPregnancyColumns)); ++c) {
            // column lives until the end of the iteration, so its constData stays valid through
            // the call to b.line.
            const QByteArray column = QByteArray(kPregnancyColumns[c].column) + QByteArray::number(g);
            QLineEdit* e = b.line(column.constData(), QStringLiteral("G%1 %2").arg(g).arg(cap(kPregnancyColumns[c].caption)));
            // Only the YEAR field is restricted, to whole numbers 0 to 9999.
            if (c == 0)
                e->setValidator(new QIntValidator(0, 9999, e));
            pregnancies->addWidget(e, g, c + 1);
        }
    }
    left->addLayout(pregnancies, 6, 0, 1, 2);

    // Vital signs and the examination.
    auto* vitals = new QGridLayout;
    vitals->setHorizontalSpacing(6);
    // Entry v goes to row v/3, caption in column (v%3)*2 and field one column to its right; WEIGHT
    // (v 4) lands in row 1, columns 2 and 3. Only the field columns stretch.
    int v = 0;
    for (const Labelled& x : kVitals) {
        QLineEdit* e = b.line(x.column, cap(x.caption), true);
        vitals->addWidget(PageBuilder::caption(cap(x.caption), e, true), v / 3, (v % 3) * 2);
        vitals->addWidget(e, v / 3, (v % 3) * 2 + 1);
        vitals->setColumnStretch((v % 3) * 2 + 1, 1);
        ++v;
    }
    right->addLayout(vitals, 0, 0);
    // Row 0 holds the vitals. Each exam entry puts its caption at row and its memo at row+1, then
    // advances two rows; SKIN takes rows 1 and 2, HEENT rows 3 and 4. Only the memo rows stretch.
    int row = 1;
    for (const Labelled& x : kExam) {
        QPlainTextEdit* e = b.memo(x.column, cap(x.caption), true, 2);
        right->addWidget(PageBuilder::caption(cap(x.caption), e, true), row++, 0);
        right->addWidget(e, row, 0);
        right->setRowStretch(row++, 1);
    }
}

void ObHistoryPage::copyFromSummary(bool replace, qor::documents::CopyResult& result)
{
    // The CF4 data comes from dm_1->qry_RFA; which fields are written, and how replace affects
    // them, is decided by fillObHistory.
    qor::documents::fillObHistory(dataset(), dm_1->qry_RFA, replace, result);
}

DocumentPage* makeObHistoryPage(QObject* parent) { return new ObHistoryPage(parent); }
