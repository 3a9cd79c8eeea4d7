/*
 * Builds the single medical abstract tab: a heading, the copy button and seven numbered memos in a
 * two-column grid. copyFromSummary fills the dataset from qry_RFA, brw_IpdAdmission and tb_Drugs.
 */
#include "Pages.h"

#include "PageBuilder.h"
#include "dm1/Tdm_1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

MedicalAbstractPage::MedicalAbstractPage(QObject* parent) : DocumentPage(qor::Document::MedicalAbstract, parent)
{
    auto* page = addTab(new QWidget, QStringLiteral("Medical Abstract"));
    PageBuilder b(page, dataset());
    cxButton5 = PageBuilder::copyButton("cxButton5", page);
    setCopyButton(cxButton5, QStringLiteral("Overwrite Physical Assessment and Brief History?"));

    auto* outer = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(PageBuilder::heading(QStringLiteral("ORDER OF RECORDING"), page));
    top->addStretch(1);
    top->addWidget(cxButton5);
    outer->addLayout(top);

    // row is the caption's row and the memo goes one row below it. lines sets both the memo's
    // height in text lines and that row's stretch.
    struct Section {
        const char* column;
        const char* caption;
        int row, col, lines;
    };
    // The pairs share rows 0, 2, 4 and 6, left then right. Recommendation stands alone in the left
    // column.
    const Section sections[] = {
        {"BRIEFHISTORY", "1. BRIEF HISTORY", 0, 0, 5},       {"PHYSICALASSESSMENT", "2. PHYSICAL ASSESSMENT", 0, 1, 5},
        {"IMPRESSION", "3. IMPRESSION", 2, 0, 3},            {"MEDICATION", "4. MEDICATION", 2, 1, 3},
        {"PATPROCEDURE", "5. PROCEDURES", 4, 0, 3},          {"FINALDIAGNOSIS", "6. FINAL DIAGNOSIS", 4, 1, 3},
        {"RECOMMENDATION", "7. RECOMMENDATION", 6, 0, 3},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (const Section& s : sections) {
        const QString caption = QString::fromUtf8(s.caption);
        QPlainTextEdit* e = b.memo(s.column, caption, false, s.lines);
        grid->addWidget(PageBuilder::caption(caption, e, true), s.row, s.col);
        grid->addWidget(e, s.row + 1, s.col);
        // Memo rows stretch by their line count. Rows 1, 3, 5 and 7 get 5, 3, 3 and 3 parts, so
        // the first pair takes 5/14 of the spare height. Sections sharing a row set the same
        // value.
        grid->setRowStretch(s.row + 1, s.lines);
    }
    outer->addLayout(grid, 1);
}

void MedicalAbstractPage::copyFromSummary(bool replace, qor::documents::CopyResult& result)
{
    Tdm_1& dm = *dm_1;
    // The editor's own admission, never the row the patient list has moved to.
    qor::documents::fillMedicalAbstract(dataset(), dm.qry_RFA, dm.brw_IpdAdmission, &dm.tb_Drugs, replace, result);
}

DocumentPage* makeMedicalAbstractPage(QObject* parent) { return new MedicalAbstractPage(parent); }
