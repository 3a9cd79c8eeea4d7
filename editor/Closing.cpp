// Closing the editor: the question about unsaved edits, then releasing the admission.
#include "Tf_RFA.h"

#include "Binding.h"
#include "dm1/DatasetOperations.h"
#include "Guard.h"
#include "MessageService.h"
#include "Shell.h"
#include "dm1/SummaryActions.h"
#include "dm1/DocumentTable.h"
#include "dm1/Tdm_1.h"
#include "documents/Cf4Page.h"

#include <QCloseEvent>

using namespace qor;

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
        for (DocumentPage* document : pages_)
            if (document == cf4_ || document->hasUnsavedChanges())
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

    actions::releaseAdmission(dm, refid);
}

bool Tf_RFA::hasUnsavedChanges() const
{
    // Every document, not only the one shown: switching away keeps edits pending.
    for (const DocumentPage* document : pages_)
        if (document->hasUnsavedChanges())
            return true;
    return false;
}
