// The print preparation of each document: the memory tables that carry its print image, and
// what its template shows or hides.
#include "DocumentPrints.h"

#include "Cf4Layout.h"
#include "Cf4Preparation.h"
#include "DocumentPreparation.h"
#include "Tf_Report.h"
#include "dm1/Tdm_1.h"

namespace qor::forms {

// Fills the CF4 for the admission. The layout is then chosen from the admitting and principal
// diagnosis texts of brw_Patient's current row.
void prepareCf4Print(const PrintJob& job)
{
    cf4(job.dm, job.admissionId);
    const Dataset& patient = job.dm.brw_Patient;
    showCf4Layout(job.form, cf4Layout(patient.text(QStringLiteral("ADMITINGDIAGNOSIS")),
                                      patient.text(QStringLiteral("PRINCIPALDIAGNOSIS"))));
}

// The course is empty when qry_DisSum is closed or has no row. The printing date comes from the
// server's clock, not the workstation's.
void prepareDischargeSummaryPrint(const PrintJob& job)
{
    retarget(job.dm.brw_HCI, conditions::companyRow());
    const Dataset& summary = job.dm.qry_DisSum;
    const QString course = summary.isOpen() && !summary.isEmpty() ? summary.text(QStringLiteral("COURSEINTHEWARD")) : QString();
    dischargeContinuation(job.form, course, job.dm.serverNow().date());
}

// Selects the hospital's own row before building the seven abstract sections.
void prepareMedicalAbstractPrint(const PrintJob& job)
{
    retarget(job.dm.brw_HCI, conditions::companyRow());
    MedAbs(job.dm);
}

void prepareClinicalRecordPrint(const PrintJob& job)
{
    retarget(job.dm.brw_HCI, conditions::companyRow());
    manageCheckBox(job.dm);
}

// Needs nothing beyond the hospital's own row.
void prepareObHistoryPrint(const PrintJob& job) { retarget(job.dm.brw_HCI, conditions::companyRow()); }

void prepareCf3Print(const PrintJob& job) { cf3(job.dm); }

// Writes into the container's own tb_refForm. The hospital row is not re-selected for this form.
void prepareReferralFormPrint(const PrintJob& job) { refForm(job.dm, job.container.tb_refForm); }

// The letter query is re-conditioned to this admission after the hospital row is selected.
void prepareReferralLetterPrint(const PrintJob& job)
{
    retarget(job.dm.brw_HCI, conditions::companyRow());
    refLetter(job.container.brw_refLetter, job.admissionId);
}

} // namespace qor::forms
