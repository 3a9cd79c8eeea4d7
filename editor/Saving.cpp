// Writing the summary with its stamps, the "&Save" button, the supplementary document shown,
// and the required-field checks of the CF4 tabs.
#include "Tf_RFA.h"

#include "Binding.h"
#include "dm1/DatasetOperations.h"
#include "MessageService.h"
#include "Shell.h"
#include "SummaryRules.h"
#include "dm1/Tdm_1.h"

using namespace qor;

namespace {

// Text for a column of limited width: a longer user name must not make every save fail.
QString fitted(const Dataset& dataset, const QString& column, const QString& text)
{
    const int size = dataset.field(column).size;
    return size > 0 ? text.left(size) : text;
}

} // namespace

void Tf_RFA::SaveExecute()
{
    Tdm_1& dm = *dm_1;
    Query& rfa = dm.qry_RFA;
    commitPendingEdits(this);
    if (!rfa.isEditing())
        rfa.edit();
    const auto user = QVariant::fromValue<qlonglong>(shell()->userid());
    const auto admission = QVariant::fromValue<qlonglong>(refid);

    QDateTime now;
    if (rfa.state() == Dataset::State::Insert) {
        rfa.setValue(QStringLiteral("CREATEDBY"), user);
        now = dm.serverNow();
        rfa.setValue(QStringLiteral("CREATEDDATETIME"), now);
        if (prompt)
            messages().information(QStringLiteral("Created successfully"));
    } else {
        rfa.setValue(QStringLiteral("UPDATEDBY"), user);
        rfa.setValue(QStringLiteral("HOSPITALRECORDID"), admission);
        now = dm.serverNow();
        rfa.setValue(QStringLiteral("UPDATEDDATETIME"), now);
        if (prompt)
            messages().information(QStringLiteral("Updated successfully"));
    }
    const std::pair<const char*, const char*> mirrors[] = {
        {"SYSTOLIC", "SYSTOLICBP"}, {"DIALOTIC", "DIASTOLICBP"}, {"PAIN_SITE", "PAINOTH"}, {"SKINMUSCLES", "SKINDECMO"}};
    for (const auto& [from, to] : mirrors)
        rfa.setValue(QLatin1String(to), rfa.value(QLatin1String(from)));
    rfa.setValue(QStringLiteral("HOSPITALRECORDID"), admission);

    rfa.setValue(QStringLiteral("RECORDHOLDERID"), user);
    rfa.setValue(QStringLiteral("RECORDHOLDERNAME"), fitted(rfa, QStringLiteral("RECORDHOLDERNAME"), shell()->username()));
    rfa.setValue(QStringLiteral("RECORDHOLDERIP"), fitted(rfa, QStringLiteral("RECORDHOLDERIP"), shell()->GetIPAddress()));
    rfa.setValue(QStringLiteral("RECORDHOLDERTIME"), now);
    PastMedsExecute();

    rfa.post();
    rfa.applyUpdates();
    saveAndReread(dm.qry_HospRec, QStringLiteral("H.ID"), refid);
    UpdatePatPosting();
    retarget(rfa, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), refid));
    rfa.edit();
    rememberStored(rfa);
    rememberStored(dm.qry_HospRec);
    saveShownReferral();
}

void Tf_RFA::btnSaveClick()
{
    prompt = true;
    if (!posted()) {
        if (report == 1) {
            dm_1->promptSaveDrugs = true;
            UpdateExecute();
            dm_1->promptSaveDrugs = false;
        }
        SaveExecute();
    } else {
        saveShownReferral();
        messages().information(QStringLiteral("Saved successfully"));
    }
    SaveForms(report);
}

void Tf_RFA::SaveForms(int document)
{
    Tdm_1& dm = *dm_1;
    const QDateTime now = dm.serverNow();
    Query* query = nullptr;
    QString updatedBy = QStringLiteral("UPDATEDBYID");
    switch (document) {
    case 2: query = &dm.qry_DisSum; break;
    case 3: query = &dm.qry_MedAbs; break;
    case 4: query = &dm.qry_PCR; updatedBy = QStringLiteral("UPDATEDBY"); break;
    case 5: query = &dm.qry_OB; break;
    case 6: query = &dm.qry_CF3; updatedBy = QStringLiteral("UPDATEDBY"); break;
    default: return;
    }
    // A new row is written by the document's own fill routine, not here.
    if (query->state() != Dataset::State::Edit)
        return;
    query->setValue(updatedBy, QVariant::fromValue<qlonglong>(shell()->userid()));
    query->setValue(QStringLiteral("UPDATEDDATETIME"), now);
    saveAndReread(*query, QStringLiteral("HOSPRECID"), refid);
    rememberStored(*query);
}

bool Tf_RFA::manageui(int page)
{
    using namespace qor::editor;
    Tdm_1& dm = *dm_1;
    PageCheck check;
    switch (page) {
    case 0: check = checkReasonForAdmission(dm.qry_RFA, dm.qry_HospRec); break;
    case 1: check = checkSignsAndSymptoms(dm.qry_RFA); break;
    case 2:
    case 3: check = checkPhysicalExam(dm.qry_RFA, page); break;
    case 4: check = checkDoctorsOrders(dm.qry_DocOrder); break;
    case 5: check = checkMedicineRecord(dm.tb_Drugs, dm.qry_RFA); break;
    default: break;
    }
    for (const Warning& w : check.warnings)
        messages().warning(w.text, w.caption);
    return check.passes;
}
