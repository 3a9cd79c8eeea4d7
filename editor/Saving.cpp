// Writing the summary with its stamps, the "&Save" button, the supplementary document shown,
// and the required-field checks of the CF4 tabs.
#include "Tf_RFA.h"

#include "Binding.h"
#include "dm1/DatasetOperations.h"
#include "dm1/DocumentTable.h"
#include "dm1/SummaryActions.h"
#include "MessageService.h"
#include "Shell.h"
#include "dm1/SummaryRules.h"
#include "dm1/Tdm_1.h"
#include "documents/Cf4Page.h"

#include <QTabWidget>

using namespace qor;

void Tf_RFA::SaveExecute()
{
    commitPendingEdits(this);
    const bool creating = dm_1->qry_RFA.state() == Dataset::State::Insert;
    cf4_->save();
    // The document shown that saves with the summary is part of this save: announced only once
    // it is stored too.
    saveShownDocumentWithSummary();
    if (prompt)
        messages().information(creating ? QStringLiteral("Created successfully") : QStringLiteral("Updated successfully"));
}

void Tf_RFA::saveShownDocumentWithSummary()
{
    DocumentPage* shown = page(report);
    if (shown && shown->savesWithSummary() && shown->tabs().contains(cxPageControl1->currentWidget()))
        shown->save();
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
        if (report == Document::Cf4) {
            dm_1->promptSaveDrugs = true;
            UpdateExecute();
            dm_1->promptSaveDrugs = false;
        }
        SaveExecute();
    } else {
        saveShownDocumentWithSummary();
        messages().information(QStringLiteral("Saved successfully"));
    }
    SaveForms(report);
}

bool Tf_RFA::documentHasFields() const
{
    if (report == Document::Cf4)
        return true;
    // A document's fields are the bound controls on its tabs.
    for (int tab = 0; tab < cxPageControl1->count(); ++tab)
        if (cxPageControl1->isTabVisible(tab) && !cxPageControl1->widget(tab)->findChildren<Binding*>().isEmpty())
            return true;
    return false;
}

void Tf_RFA::SaveForms(Document document)
{
    DocumentPage* p = page(document);
    // The summary and a document that saves with it were written by the summary's save; a new
    // row of another document is written by its own fill routine, not here.
    if (p && p != cf4_ && !p->savesWithSummary())
        p->save();
}

bool Tf_RFA::manageui(int section)
{
    using namespace qor::summary;
    Tdm_1& dm = *dm_1;
    PageCheck check;
    switch (section) {
    case 0: check = checkReasonForAdmission(dm.qry_RFA, dm.qry_HospRec); break;
    case 1: check = checkSignsAndSymptoms(dm.qry_RFA); break;
    case 2:
    case 3: check = checkPhysicalExam(dm.qry_RFA, section); break;
    case 4: check = checkDoctorsOrders(dm.qry_DocOrder); break;
    case 5: check = checkMedicineRecord(dm.tb_Drugs, dm.qry_RFA); break;
    default: break;
    }
    for (const Warning& w : check.warnings)
        messages().warning(w.text, w.caption);
    return check.passes;
}
