// Posting the summary, its copy on the admission, and what a posted summary locks.
#include "Tf_RFA.h"

#include "dm1/DatasetOperations.h"
#include "DatasetGrid.h"
#include "MessageService.h"
#include "Shell.h"
#include "Transaction.h"
#include "dm1/Tdm_1.h"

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

    const QDateTime now = dm.serverNow();
    const char* const columns[] = {"CF4POSTED", "CF4POSTEDBY", "CF4POSTEDDATETIME"};
    QVariant before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = rfa.value(QLatin1String(columns[i]));
    rfa.setValue(QStringLiteral("CF4POSTED"), QStringLiteral("Y"));
    rfa.setValue(QStringLiteral("CF4POSTEDBY"), QVariant::fromValue<qlonglong>(shell()->userid()));
    rfa.setValue(QStringLiteral("CF4POSTEDDATETIME"), now);
    try {
        Transaction transaction(dm.db_1);
        rfa.post();
        rfa.applyUpdates();
        transaction.commit();
    } catch (...) {
        // Not posted: the row must not keep a posting the server refused, or the next save
        // would store it without the question.
        if (rfa.isOpen()) {
            rfa.edit();
            for (int i = 0; i < 3; ++i)
                rfa.setValue(QLatin1String(columns[i]), before[i]);
        }
        CF4POSTED->setChecked(false);
        CF4POSTED->setEnabled(true);
        throw;
    }
    rfa.edit();
    rememberStored(rfa);
    messages().information(QStringLiteral("Patient Clinical Summary has been posted successfully!"));

    const bool pharmacy = dm.brw_User.isOpen()
                          && dm.brw_User.text(QStringLiteral("PHARMACYACCESS")) == QLatin1String("Y");
    cxPageControl1->setCurrentIndex(pharmacy ? 5 : 0);
    UIRFAExecute();
    UIROSExecute();
    UIPEExecute();
    // The examination boxes lock as they do on arriving at their tabs.
    physicalExamArrival(2);
    physicalExamArrival(3);
    UIDRORDERExecute();
    UIDRUGSExecute();
}

void Tf_RFA::UpdatePatPosting()
{
    Tdm_1& dm = *dm_1;
    // Read and written in one transaction, from the summary as stored (the lowest id first),
    // never from this window's copy: another workstation may have unposted it meanwhile.
    Transaction transaction(dm.db_1);
    Query& summary = dm.qry_RecordHolder;
    retarget(summary, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), refid));
    const auto stored = [&summary](const char* column) {
        return summary.isEmpty() ? QVariant() : summary.valueAt(0, QLatin1String(column));
    };
    Query& patient = dm.qry_PatRec;
    retarget(patient, conditions::byId(refid));
    if (!patient.isEmpty()) {
        patient.edit();
        patient.setValue(QStringLiteral("CF4POSTED"), stored("CF4POSTED"));
        const QVariant by = stored("CF4POSTEDBY");
        patient.setValue(QStringLiteral("CF4POSTEDBY"), by.isNull() ? QVariant(0) : by);
        const QVariant at = stored("CF4POSTEDDATETIME");
        if (!at.isNull())
            patient.setValue(QStringLiteral("CF4POSTEDDATETIME"), at);
        patient.post();
        patient.applyUpdates();
    }
    transaction.commit();
}

void Tf_RFA::UIDRORDERExecute()
{
    cxButton3->setEnabled(!posted());
}

void Tf_RFA::UIDRUGSExecute()
{
    const bool open = !posted();
    for (QWidget* w : {static_cast<QWidget*>(cxButton7), static_cast<QWidget*>(cxButton10),
                       static_cast<QWidget*>(cxButton1), static_cast<QWidget*>(lblPharmacyCharges),
                       static_cast<QWidget*>(lblManualDrugs), static_cast<QWidget*>(grpNoMedicine),
                       static_cast<QWidget*>(btnAddFreq), static_cast<QWidget*>(btnAddRoute)})
        w->setEnabled(open);
    cxGrid2DBBandedTableView1->setReadOnly(!open);
}
