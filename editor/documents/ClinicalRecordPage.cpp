/*
 * Builds the two tabs of the clinical record. The first tab holds the copy button and six two-line
 * memos. The second holds a five-line history memo, a row of six vital-sign lines, and three-line
 * pain and neuro memos. Each tab has its own PageBuilder over the page's dataset, which makes the
 * control for each named column. Copying from the summary passes that dataset, together with
 * qry_RFA and qry_HospRec from dm_1, to fillClinicalRecord.
 */
#include "Pages.h"

#include "PageBuilder.h"
#include "dm1/Tdm_1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each memo takes two rows in column 0: its caption at row and the memo at row + 1. Starting at 0,
// six memos use rows 0 to 11. Only the memo rows (1, 3, …, 11) stretch, so they share the spare
// height equally.
void addMemos(PageBuilder& b, QGridLayout* grid, std::initializer_list<std::pair<const char*, const char*>> memos,
              int firstRow, int lines)
{
    int row = firstRow;
    for (const auto& [column, text] : memos) {
        const QString caption = QString::fromUtf8(text);
        QPlainTextEdit* e = b.memo(column, caption, false, lines);
        grid->addWidget(PageBuilder::caption(caption, e, true), row, 0);
        grid->addWidget(e, row + 1, 0);
        grid->setRowStretch(row + 1, 1);
        row += 2;
    }
}

} // namespace

ClinicalRecordPage::ClinicalRecordPage(QObject* parent) : DocumentPage(qor::Document::ClinicalRecord, parent)
{
    auto* first = addTab(new QWidget, QStringLiteral("Patient's Clinical Record I"));
    PageBuilder one(first, dataset());
    cxButton9 = PageBuilder::copyButton("cxButton9", first);
    // The question is what askAndCopy asks. Yes copies over the user's text, and No fills only
    // what is blank.
    setCopyButton(cxButton9, QStringLiteral("Overwrite Past Medical History, Neuro Examination and Vital Signs?"));
    auto* layout1 = new QVBoxLayout(first);
    auto* top = new QHBoxLayout;
    top->addWidget(PageBuilder::heading(QStringLiteral("PATIENT'S CLINICAL RECORD"), first));
    top->addStretch(1);
    top->addWidget(cxButton9);
    layout1->addLayout(top);
    auto* grid1 = new QGridLayout;
    addMemos(one, grid1,
             {{"PASTMEDHISTORY", "Past Medical History"},
              {"FAMHISTORY", "Family History"},
              {"OBSHISTORY", "OB-Gyne/Pediatric/Surgical History"},
              {"NUTSTATUS", "Nutritional Status"},
              {"IMMUNIZATIONS", "Immunizations"},
              {"CHIEFCOMP", "Chief Complaint"}},
             0, 2);
    // Stretch 1 gives the memo grid all the tab's remaining height, below the heading row.
    layout1->addLayout(grid1, 1);

    auto* second = addTab(new QWidget, QStringLiteral("Patient's Clinical Record II"));
    PageBuilder two(second, dataset());
    auto* layout2 = new QVBoxLayout(second);
    layout2->addWidget(PageBuilder::heading(QStringLiteral("PATIENT'S CLINICAL RECORD"), second));
    auto* grid2 = new QGridLayout;
    addMemos(two, grid2, {{"NOI", "Brief History of Present Illness/Medico Legal Case"}}, 0, 5);
    layout2->addLayout(grid2, 2);

    auto* vitalsCaption = new QLabel(QStringLiteral("Vital Signs"), second);
    QFont bold = vitalsCaption->font();
    bold.setBold(true);
    vitalsCaption->setFont(bold);
    layout2->addWidget(vitalsCaption);
    auto* vitals = new QHBoxLayout;
    // Each vital sign's caption is its column name, for example "WT". Each line edit gets stretch
    // 1 so the six share the row's width.
    for (const char* column : {"WT", "HT", "BP", "TEMP", "HR", "RR"}) {
        const QString caption = QLatin1String(column);
        QLineEdit* e = two.line(column, caption, true);
        vitals->addWidget(PageBuilder::caption(caption, e, true));
        vitals->addWidget(e, 1);
    }
    layout2->addLayout(vitals);
    auto* grid3 = new QGridLayout;
    addMemos(two, grid3,
             {{"PAINASSESS", "Pain Assessment (if applicable)"}, {"NEUROEXAM", "Neurologic Exam (if applicable)"}}, 0, 3);
    // The history grid and this grid both have stretch 2, so they split the spare height evenly
    // while the vitals row keeps its natural height.
    layout2->addLayout(grid3, 2);
}

void ClinicalRecordPage::copyFromSummary(bool replace, qor::documents::CopyResult& result)
{
    Tdm_1& dm = *dm_1;
    qor::documents::fillClinicalRecord(dataset(), dm.qry_RFA, dm.qry_HospRec, replace, result);
}

DocumentPage* makeClinicalRecordPage(QObject* parent) { return new ClinicalRecordPage(parent); }
