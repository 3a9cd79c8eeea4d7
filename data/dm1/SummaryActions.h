#pragma once
#include "DocumentTable.h"
#include "Session.h"

#include <QtGlobal>

class Tdm_1;

// The writes of the clinical summary editor. Each owns its transaction: the window gathers
// what the user chose and calls one of these; a refused write leaves the rows as the user left
// them, pending, for the next try.
namespace qor::actions {

struct SummarySaved {
    bool created = false; // the summary row was new
};

// Stores the summary being edited (qry_RFA) with its stamps and the record-holder stamp, the
// admission row (qry_HospRec) and the admission's copy of the posting state, together or not
// at all. readAsDraft: this editor read the summary unposted; a posting by another
// workstation meanwhile is refused. Both rows are read back and left in edit.
SummarySaved saveSummary(Tdm_1& dm, qint64 admissionId, const Session& session, bool readAsDraft);

// Marks the summary posted by the user at the server's time. On a refusal the row keeps the
// values it had before.
void postSummary(Tdm_1& dm, qint64 userId);

// Copies the stored summary's posting state to the admission row (lowest summary id first).
void copyPostingToAdmission(Tdm_1& dm, qint64 admissionId);

// Clears the summary's record-holder stamp and copies its posting state to the admission.
void releaseAdmission(Tdm_1& dm, qint64 admissionId);

// Stores the physician chosen as the summary's QOR with the name it shows.
void setQorPhysician(Tdm_1& dm, const QVariant& name);

// Cancels one stored line of the medicine record, stamped.
void cancelMedicineLine(Tdm_1& dm, qint64 lineId, qint64 userId);

// Stamps and writes a document's row of the admission and reads it back.
void saveDocument(Tdm_1& dm, const DocumentDef& document, qint64 admissionId, qint64 userId);

} // namespace qor::actions
