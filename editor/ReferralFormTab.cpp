// The "Refferal Form" tab: the referral form's page with the admission's diagnoses.
#include "Tf_RFA.h"

#include "DiagnosisPanel.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* Tf_RFA::buildReferralFormTab()
{
    QWidget* page = buildDocumentTab(QStringLiteral("REFFERAL HEALTH CARE INSTITUTION"));
    pnlDiagnosis = new DiagnosisPanel(page);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->insertWidget(layout->count() - 1, pnlDiagnosis, 1); // above the page's closing stretch
    return page;
}

void Tf_RFA::GETICDRECORD()
{
    pnlDiagnosis->setAdmission(refid);
    pnlDiagnosis->GETICDRECORD();
}
