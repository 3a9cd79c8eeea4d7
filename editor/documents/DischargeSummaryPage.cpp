/*
 * Builds the single discharge summary tab: a copy button and four numbered memos with different
 * shares of the height. The chief complaint memo comes from a second PageBuilder over qry_HospRec;
 * the other three are bound to the page's own dataset. Copying passes qry_RFA to
 * fillDischargeSummary, and when overwriting it also passes the admission's live doctor orders.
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

DischargeSummaryPage::DischargeSummaryPage(QObject* parent) : DocumentPage(qor::Document::DischargeSummary, parent)
{
    auto* page = addTab(new QWidget, QStringLiteral("Discharge Summary"));
    PageBuilder b(page, dataset());
    PageBuilder admission(page, dm_1->qry_HospRec, QStringLiteral("ds_")); // tab 0 holds CHIEFCOMPLAINT

    cxButton6 = PageBuilder::copyButton("cxButton6", page);
    setCopyButton(cxButton6, QStringLiteral("Overwrite Brief Clinical History and Course in the Ward?"));
    // The memos are made before the layout exists and are placed into it by the loop below.
    CHIEFCOMPLAINT = admission.memo("CHIEFCOMPLAINT", QStringLiteral("1. CHIEF COMPLAINT(S)"), true, 2);
    BRIEFCLINICALHISTORY = b.memo("BRIEFCLINICALHISTORY", QStringLiteral("2. BRIEF CLINICAL HISTORY & PERTINENT P.E."), true, 5);
    PERTINENTLABFINDINGS = b.memo("PERTINENTLABFINDINGS",
                                  QStringLiteral("3. PERTINENT LAB FINDINGS (X-RAY, ECG, AND OTHER DIAGNOSTIC PROCEDURE)"),
                                  true, 4);
    COURSEINTHEWARD = b.memo("COURSEINTHEWARD", QStringLiteral("4. COURSE IN THE WARD"), true, 5);

    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(PageBuilder::heading(QStringLiteral("DISCHARGE SUMMARY"), page));
    top->addStretch(1);
    top->addWidget(cxButton6);
    layout->addLayout(top);
    // In a label, "&&" shows a single ampersand, because a lone "&" marks a mnemonic.
    const std::pair<QString, QPlainTextEdit*> rows[] = {
        {QStringLiteral("1. CHIEF COMPLAINT(S)"), CHIEFCOMPLAINT},
        {QStringLiteral("2. BRIEF CLINICAL HISTORY && PERTINENT P.E."), BRIEFCLINICALHISTORY},
        {QStringLiteral("3. PERTINENT LAB FINDINGS (X-RAY, ECG, AND OTHER DIAGNOSTIC PROCEDURE)"), PERTINENTLABFINDINGS},
        {QStringLiteral("4. COURSE IN THE WARD"), COURSEINTHEWARD},
    };
    // Spare height is split 1:3:2:3, so the chief complaint gets the smallest share and the
    // history and ward course the largest.
    const int stretch[] = {1, 3, 2, 3};
    int i = 0;
    for (const auto& [caption, memo] : rows) {
        layout->addWidget(PageBuilder::caption(caption, memo, true));
        layout->addWidget(memo, stretch[i++]);
    }
}

void DischargeSummaryPage::copyFromSummary(bool replace, qor::documents::CopyResult& result)
{
    Tdm_1& dm = *dm_1;
    qor::Query* orders = nullptr;
    // Only when overwriting is qry_DocOrder pointed at this admission's live orders. Otherwise
    // orders stays null and no orders query is passed.
    if (replace) {
        qor::retarget(dm.qry_DocOrder, qor::conditions::liveDocOrders(admissionId()));
        orders = &dm.qry_DocOrder;
    }
    qor::documents::fillDischargeSummary(dataset(), dm.qry_RFA, orders, replace, result);
}

DocumentPage* makeDischargeSummaryPage(QObject* parent) { return new DischargeSummaryPage(parent); }
