// The referral form and letter in the editor: their rows, the hospital's own row they are
// filled from, the save of the one shown, the letter's copy from the CF4 and the form's
// diagnoses.
#include "Tf_RFA.h"

#include "DbError.h"
#include "DiagnosisPanel.h"
#include "dm1/ReferralFill.h"
#include "dm1/Tdm_1.h"
#include "documents/Pages.h"

#include <QTabWidget>

using namespace qor;

void Tf_RFA::GETREFFERALRECORD()
{
    pgRefForm->load(refid, false);
    pgRefLetter->load(refid, false);
}

void Tf_RFA::REFERRALUI()
{
    retarget(dm_1->brw_syscompanylist, conditions::companyRow());
    documents::fillGenderChoices(dm_1->tb_gender);
}

void Tf_RFA::saveShownReferral()
{
    for (DocumentPage* document : {static_cast<DocumentPage*>(pgRefForm), static_cast<DocumentPage*>(pgRefLetter)}) {
        const int tab = document->def().tabs.first();
        if (!cxPageControl1->isTabVisible(tab) || cxPageControl1->currentIndex() != tab)
            continue;
        try {
            document->save();
        } catch (const DbError& e) {
            // The row keeps what was typed, for the next save.
            throw DbError(QStringLiteral("The %1 was not saved.\n\n%2")
                              .arg(document == pgRefForm ? QStringLiteral("referral form") : QStringLiteral("referral letter"),
                                   e.message()));
        }
    }
}

void Tf_RFA::cxButton20Click() { pgRefLetter->askAndCopy(); }

void Tf_RFA::SaveToREFLETTER(bool confirmed) { pgRefLetter->SaveToREFLETTER(confirmed); }

void Tf_RFA::GETICDRECORD()
{
    pnlDiagnosis->setAdmission(refid);
    pnlDiagnosis->GETICDRECORD();
}
