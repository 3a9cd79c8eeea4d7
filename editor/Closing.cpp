// Closing the editor: the question about unsaved edits, then releasing the admission.
#include "Tf_RFA.h"

#include "Binding.h"
#include "dm1/DatasetOperations.h"
#include "Guard.h"
#include "MessageService.h"
#include "Shell.h"
#include "Transaction.h"
#include "dm1/DocumentTable.h"
#include "dm1/Tdm_1.h"
#include "documents/DocumentPage.h"

#include <QCloseEvent>

using namespace qor;

namespace {

QVector<QVariant> storedValues(const Dataset& dataset)
{
    QVector<QVariant> values;
    for (const FieldDef& f : dataset.fields())
        if (!f.calculated)
            values << dataset.value(f.name);
    return values;
}

bool sameValues(const QVector<QVariant>& a, const QVector<QVariant>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].isNull() != b[i].isNull() || (!a[i].isNull() && a[i] != b[i]))
            return false;
    return true;
}

} // namespace

void Tf_RFA::cxButton2Click() { close(); }

void Tf_RFA::closeEvent(QCloseEvent* event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    // Errors are shown here, not passed through Qt's closing code. A save the user asked for
    // that fails, or releasing the admission failing, keeps the editor open with the edits
    // and the medicine record, to try again.
    bool keepOpen = false;
    if (!guardedInEvent([&] { keepOpen = !settleUnsavedChanges(); }) || keepOpen
        || !guardedInEvent([this] { releaseAdmission(); })) {
        event->ignore();
        return;
    }
    event->accept();
    // The main window waits for the editor to close; a failing list search does not undo that.
    guardedInEvent([] { shell()->editorClosed(); });
}

bool Tf_RFA::settleUnsavedChanges()
{
    commitPendingEdits(this);
    if (!hasUnsavedChanges())
        return true;
    switch (messages().ask(QStringLiteral("Save the changes made to this patient's record before closing?"))) {
    case Answer::Yes:
        btnSaveClick();
        for (DocumentPage* document : pages_)
            if (document->hasUnsavedChanges())
                document->save();
        return true;
    case Answer::No:
        for (Dataset* dataset : {static_cast<Dataset*>(&dm_1->qry_RFA), static_cast<Dataset*>(&dm_1->qry_HospRec),
                                 documentDataset(report)})
            if (dataset && dataset->isEditing())
                dataset->cancel();
        for (DocumentPage* document : pages_)
            if (document->hasUnsavedChanges())
                document->discardChanges();
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void Tf_RFA::FormClose()
{
    releaseAdmission();
    shell()->editorClosed();
}

void Tf_RFA::releaseAdmission()
{
    Tdm_1& dm = *dm_1;
    const StatementTally tally(dm.db_1, QStringLiteral("closing admission %1").arg(refid));
    dm.promptSaveDrugs = false;
    struct Reprompt {
        bool& flag;
        ~Reprompt() { flag = true; }
    } reprompt{dm.promptSaveDrugs};
    UpdateExecute();

    // The stamp and the admission's copy of the posting state change together or not at all;
    // the copy is taken from the summary as stored at this moment, which another workstation
    // may have unposted while this editor was open.
    Transaction transaction(dm.db_1);
    Query& holder = dm.qry_RecordHolder;
    retarget(holder, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), refid));
    // Without a summary row there is no stamp to release, and no row may be started here.
    if (!holder.isEmpty()) {
        holder.edit();
        for (const char* column : {"RECORDHOLDERID", "RECORDHOLDERNAME", "RECORDHOLDERIP", "RECORDHOLDERTIME"})
            holder.setValue(QLatin1String(column), QVariant());
        holder.post();
        holder.applyUpdates();
    }
    UpdatePatPosting();
    transaction.commit();
}

bool Tf_RFA::hasUnsavedChanges()
{
    if (!posted() && (differsFromStored(dm_1->qry_RFA) || differsFromStored(dm_1->qry_HospRec)))
        return true;
    // Every supplementary document, not only the one shown: switching away keeps edits pending.
    for (const DocumentPage* document : pages_)
        if (document->hasUnsavedChanges())
            return true;
    if (page(report))
        return false;
    const Dataset* document = documentDataset(report);
    return document && differsFromStored(*document);
}

Dataset* Tf_RFA::documentDataset(int document) const
{
    const DocumentDef* def = findDocument(document);
    return def && def->dataset ? def->dataset(*dm_1) : nullptr;
}

void Tf_RFA::rememberStored(const Dataset& dataset)
{
    stored_.insert(&dataset, storedValues(dataset));
}

bool Tf_RFA::differsFromStored(const Dataset& dataset) const
{
    const auto it = stored_.constFind(&dataset);
    if (it == stored_.cend() || !dataset.isOpen())
        return false;
    return !sameValues(*it, storedValues(dataset));
}
