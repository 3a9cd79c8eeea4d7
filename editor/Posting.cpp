// Posting the summary, its copy on the admission, and what a posted summary locks.
#include "Tf_RFA.h"

#include "dm1/DatasetOperations.h"
#include "DatasetGrid.h"
#include "MessageService.h"
#include "Shell.h"
#include "dm1/SummaryActions.h"
#include "dm1/SummaryRules.h"
#include "dm1/Tdm_1.h"
#include "documents/Cf4Page.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>

using namespace qor;

void Tf_RFA::PostExecute()
{
    Tdm_1& dm = *dm_1;
    if (!CF4POSTED->isChecked())
        return;
    // The editor's own admission, read afresh: it may have been discharged since it was opened.
    dm.openIpdAdmission(refid);
    fillHeader();
    if (dm.brw_IpdAdmission.isEmpty() || dm.brw_IpdAdmission.isNull(QStringLiteral("DATETIMEDISCHARGED"))) {
        CF4POSTED->setChecked(false);
        messages().warning(QStringLiteral("Patient is not yet discharged! Cannot post CF4 at the moment."));
        return;
    }
    dm.promptSaveDrugs = false;
    UpdatePatPosting();
    UpdateExecute();

    for (int page = 0; page <= 5; ++page)
        if (!manageui(page)) {
            CF4POSTED->setChecked(false);
            messages().warning(QStringLiteral("Pls. fill in all required fields! Cannot post CF4 at the moment."));
            // The line the warning is about is the one shown, ready to be filled in.
            if (const int line = summary::firstIncompleteDrugLine(dm.tb_Drugs); page == 5 && line >= 0)
                showDrugLine(line);
            return;
        }

    SaveExecute();
    // Reloading the row showed the stored state; the box stays ticked while the user decides.
    CF4POSTED->setChecked(true);
    Query& rfa = dm.qry_RFA;
    // Posting cannot be undone here: Enter or a stray key press must not be the "Yes".
    if (!messages().confirm(QStringLiteral("Note: No changes can be made after posting. Do you want to continue?"),
                            {}, Answer::No)) {
        rfa.cancel();
        rfa.edit();
        CF4POSTED->setChecked(false);
        CF4POSTED->setEnabled(true);
        return;
    }

    try {
        actions::postSummary(dm, shell()->userid());
    } catch (...) {
        CF4POSTED->setChecked(false);
        CF4POSTED->setEnabled(true);
        throw;
    }
    cf4_->remember();
    messages().information(QStringLiteral("Patient Clinical Summary has been posted successfully!"));

    const bool pharmacy = dm.brw_User.isOpen()
                          && dm.brw_User.text(QStringLiteral("PHARMACYACCESS")) == QLatin1String("Y");
    cxPageControl1->setCurrentIndex(pharmacy ? cxPageControl1->indexOf(drugsTab_) : tabsOf(Document::Cf4).first());
    cf4_->applyLocks();
    UIDRORDERExecute();
    UIDRUGSExecute();
}

void Tf_RFA::showDrugLine(int line)
{
    cxPageControl1->setCurrentWidget(drugsTab_);
    dm_1->tb_Drugs.setRecNo(line);
    cxGrid2DBBandedTableView1->setFocus();
}

void Tf_RFA::UpdatePatPosting() { actions::copyPostingToAdmission(*dm_1, refid); }

namespace {

// A control locked by the posting says why when pointed at or read out.
void lockForPosting(QWidget* control, bool locked)
{
    control->setEnabled(!locked);
    const QString why = locked ? QStringLiteral("The clinical summary is posted: it can no longer be changed.")
                               : QString();
    control->setToolTip(why);
    control->setAccessibleDescription(why);
}

} // namespace

void Tf_RFA::UIDRORDERExecute()
{
    lockForPosting(cxButton3, posted());
}

void Tf_RFA::UIDRUGSExecute()
{
    const bool open = !posted();
    for (QWidget* w : {static_cast<QWidget*>(lblPharmacyCharges), static_cast<QWidget*>(lblManualDrugs),
                       static_cast<QWidget*>(grpNoMedicine)})
        w->setEnabled(open);
    for (QWidget* w : {static_cast<QWidget*>(cxButton7), static_cast<QWidget*>(cxButton10),
                       static_cast<QWidget*>(cxButton1), static_cast<QWidget*>(btnAddFreq),
                       static_cast<QWidget*>(btnAddRoute)})
        lockForPosting(w, !open);
    cxGrid2DBBandedTableView1->setReadOnly(!open);
}
