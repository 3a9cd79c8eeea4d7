// Writing the summary with its stamps, the "&Save" button, the supplementary document shown,
// and the required-field checks of the CF4 tabs.
#include "Tf_RFA.h"

#include "Binding.h"
#include "DbError.h"
#include "Transaction.h"
#include "dm1/DatasetOperations.h"
#include "dm1/DocumentTable.h"
#include "MessageService.h"
#include "Shell.h"
#include "SummaryRules.h"
#include "dm1/Tdm_1.h"
#include "documents/DocumentPage.h"

#include <QTabWidget>

using namespace qor;

namespace {

// Text for a column of limited width: a longer user name must not make every save fail.
QString fitted(const Dataset& dataset, const QString& column, const QString& text)
{
    const int size = dataset.field(column).size;
    return size > 0 ? text.left(size) : text;
}

// Whether the stored summary was posted by another workstation since this editor read it.
// Asked after this save's own update, which holds the row until the end of the transaction,
// so a posting cannot slip in between the question and the write.
bool postedElsewhere(Tdm_1& dm, const QVariant& summaryId)
{
    if (summaryId.isNull())
        return false;
    Query& stored = dm.qry_RecordHolder;
    retarget(stored, conditions::byId(summaryId.toLongLong()));
    return !stored.isEmpty() && stored.valueAt(0, QStringLiteral("CF4POSTED")).toString() == QLatin1String("Y");
}

} // namespace

void Tf_RFA::SaveExecute()
{
    Tdm_1& dm = *dm_1;
    Query& rfa = dm.qry_RFA;
    Query& admission = dm.qry_HospRec;
    commitPendingEdits(this);
    if (!rfa.isEditing())
        rfa.edit();
    const auto user = QVariant::fromValue<qlonglong>(shell()->userid());
    const auto admissionId = QVariant::fromValue<qlonglong>(refid);

    QDateTime now;
    const bool creating = rfa.state() == Dataset::State::Insert;
    if (creating) {
        rfa.setValue(QStringLiteral("CREATEDBY"), user);
        now = dm.serverNow();
        rfa.setValue(QStringLiteral("CREATEDDATETIME"), now);
    } else {
        rfa.setValue(QStringLiteral("UPDATEDBY"), user);
        rfa.setValue(QStringLiteral("HOSPITALRECORDID"), admissionId);
        now = dm.serverNow();
        rfa.setValue(QStringLiteral("UPDATEDDATETIME"), now);
    }
    const std::pair<const char*, const char*> mirrors[] = {
        {"SYSTOLIC", "SYSTOLICBP"}, {"DIALOTIC", "DIASTOLICBP"}, {"PAIN_SITE", "PAINOTH"}, {"SKINMUSCLES", "SKINDECMO"}};
    for (const auto& [from, to] : mirrors)
        rfa.setValue(QLatin1String(to), rfa.value(QLatin1String(from)));
    rfa.setValue(QStringLiteral("HOSPITALRECORDID"), admissionId);

    rfa.setValue(QStringLiteral("RECORDHOLDERID"), user);
    rfa.setValue(QStringLiteral("RECORDHOLDERNAME"), fitted(rfa, QStringLiteral("RECORDHOLDERNAME"), shell()->username()));
    rfa.setValue(QStringLiteral("RECORDHOLDERIP"), fitted(rfa, QStringLiteral("RECORDHOLDERIP"), shell()->GetIPAddress()));
    rfa.setValue(QStringLiteral("RECORDHOLDERTIME"), now);
    // Another workstation may have saved since this one read the row: the stamps must name
    // this save even where this copy already held the same user.
    rfa.writeAlways({QStringLiteral("UPDATEDBY"), QStringLiteral("RECORDHOLDERID"), QStringLiteral("RECORDHOLDERNAME"),
                     QStringLiteral("RECORDHOLDERIP"), QStringLiteral("RECORDHOLDERTIME")});
    PastMedsExecute();

    // The summary, the admission row and its copy of the posting state are stored together or
    // not at all; a refused write leaves every edit in place, pending, for the next try.
    bool admissionWritten = false;
    const bool readAsDraft = !posted();
    try {
        Transaction transaction(dm.db_1);
        rfa.post();
        rfa.applyUpdates();
        if (!creating && readAsDraft && postedElsewhere(dm, rfa.value(QStringLiteral("ID"))))
            throw DbError(QStringLiteral("It was posted on another workstation meanwhile, and a posted summary can no"
                                         " longer be changed. Close the editor and open the patient again."));
        admission.post();
        admissionWritten = admission.hasPendingChanges();
        admission.applyUpdates();
        UpdatePatPosting();
        transaction.commit();
    } catch (const DbError& e) {
        keepEditing({&rfa, &admission});
        throw DbError(QStringLiteral("The clinical summary was not saved.\n\n%1").arg(e.message()));
    } catch (...) {
        keepEditing({&rfa, &admission});
        throw;
    }

    // An admission row that was not written is still the one stored: no need to read it again.
    if (admissionWritten || !admission.isOpen() || admission.isEmpty())
        retarget(admission, conditions::byAdmission(QStringLiteral("H.ID"), refid));
    admission.edit();
    retarget(rfa, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), refid));
    rfa.edit();
    rememberStored(rfa);
    rememberStored(admission);
    // The referral shown is part of this save: announced only once it is stored too.
    saveShownReferral();
    if (prompt)
        messages().information(creating ? QStringLiteral("Created successfully") : QStringLiteral("Updated successfully"));
}

void Tf_RFA::keepEditing(std::initializer_list<Query*> datasets)
{
    for (Query* q : datasets)
        if (q->isOpen() && !q->isEditing())
            q->edit();
}

void Tf_RFA::btnSaveClick()
{
    const StatementTally tally(dm_1->db_1, QStringLiteral("saving admission %1").arg(refid));
    if (!documentHasFields()) {
        // The summary is still written, silently; this page itself has nothing to store yet.
        prompt = false;
        if (!posted())
            SaveExecute();
        messages().information(QStringLiteral("This document has no fields to save yet."));
        return;
    }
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

bool Tf_RFA::documentHasFields() const
{
    if (report == 1)
        return true;
    // A document's fields are the bound controls on its tabs.
    for (int tab = 0; tab < cxPageControl1->count(); ++tab)
        if (cxPageControl1->isTabVisible(tab) && !cxPageControl1->widget(tab)->findChildren<Binding*>().isEmpty())
            return true;
    return false;
}

void Tf_RFA::SaveForms(int document)
{
    // The referral shown was written with the summary's save (saveShownReferral).
    if (document == int(Document::ReferralForm) || document == int(Document::ReferralLetter))
        return;
    // A new row is written by the document's own fill routine, not here.
    if (DocumentPage* p = page(document))
        p->save();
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
