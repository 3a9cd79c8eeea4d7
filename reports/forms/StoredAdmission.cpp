/*
 * Opens the datasets the editor holds for one admission, reading each from storage in a fixed
 * order. The summary list is conditioned first, then the admission, which must exist and not be
 * cancelled. Only after that come the patient row, the chosen summary and the medicine record.
 */
#include "StoredAdmission.h"

#include "dm1/MedicineRecord.h"
#include "dm1/Tdm_1.h"

namespace qor::forms {

bool openStoredAdmission(Tdm_1& dm, qint64 admissionId)
{
    // The summary first: the list row reads its posting state from it.
    retarget(dm.brw_RFA, conditions::byAdmission(QStringLiteral("HOSP.ID"), admissionId));
    // Cancelled admissions are excluded here.
    retarget(dm.brw_IpdAdmission,
             {QStringLiteral("WHERE D.ID = :ADMISSIONID AND D.CANCELLED = 'N'"),
              {{QStringLiteral("ADMISSIONID"), QVariant::fromValue<qlonglong>(admissionId)}}});
    // Returning at this point leaves the patient, summary and medicine datasets as they were.
    if (dm.brw_IpdAdmission.isEmpty())
        return false;
    retarget(dm.brw_Patient, conditions::byAdmission(QStringLiteral("D.ID"), admissionId));
    // qry_RFA opens the summary whose ID is in brw_RFA's first row. When there is no summary, it
    // opens with no rows rather than keeping another admission's.
    retarget(dm.qry_RFA, dm.brw_RFA.isEmpty()
                             ? conditions::noRows()
                             : conditions::byId(dm.brw_RFA.valueAt(0, QStringLiteral("ID")).toLongLong()));
    loadStoredMedicineRecord(dm, admissionId);
    return true;
}

} // namespace qor::forms
