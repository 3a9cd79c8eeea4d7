#include "StoredAdmission.h"

#include "dm1/Diagnoses.h"
#include "dm1/MedicineRecord.h"
#include "dm1/Tdm_1.h"

namespace qor::forms {

bool openStoredAdmission(Tdm_1& dm, qint64 admissionId)
{
    // The summary first: the list row reads its posting state from it.
    retarget(dm.brw_RFA, conditions::byAdmission(QStringLiteral("HOSP.ID"), admissionId));
    retarget(dm.brw_IpdAdmission,
             {QStringLiteral("WHERE D.ID = :ADMISSIONID AND D.CANCELLED = 'N'"),
              {{QStringLiteral("ADMISSIONID"), QVariant::fromValue<qlonglong>(admissionId)}}});
    if (dm.brw_IpdAdmission.isEmpty())
        return false;
    retarget(dm.brw_Patient, conditions::byAdmission(QStringLiteral("D.ID"), admissionId));
    retarget(dm.qry_RFA, dm.brw_RFA.isEmpty()
                             ? conditions::noRows()
                             : conditions::byId(dm.brw_RFA.valueAt(0, QStringLiteral("ID")).toLongLong()));
    loadStoredMedicineRecord(dm, admissionId);
    openAdmissionDocuments(dm, admissionId, false);
    return true;
}

void openAdmissionDocuments(Tdm_1& dm, qint64 admissionId, bool keepOpen)
{
    auto open = [&](Query& query, const Condition& condition) {
        if (!keepOpen || !query.isOpen())
            retarget(query, condition);
    };
    open(dm.qry_HospRec, conditions::liveAdmission(admissionId));
    open(dm.qry_RoomRec, conditions::byAdmission(QStringLiteral("HIS_ROOMRECORD.HOSPITALRECORDID"), admissionId));
    for (Query* document : {&dm.qry_DisSum, &dm.qry_OB, &dm.qry_MedAbs, &dm.qry_PCR, &dm.qry_CF3, &dm.qry_refForm})
        open(*document, conditions::byAdmission(QStringLiteral("HOSPRECID"), admissionId));
    if (!keepOpen || !dm.qry_icdrecord.isOpen())
        loadDiagnoses(dm, admissionId);
    if (!dm.brw_HCI.isOpen())
        retarget(dm.brw_HCI, conditions::companyRow());
}

} // namespace qor::forms
