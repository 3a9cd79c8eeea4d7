#pragma once
#include <QString>
#include <QtGlobal>

class Tdm_1;

// Taking a posting back; it owns its transaction, the window gathers the remark.
namespace qor::dm1 {

// The admission has a posted summary. Leaves qry_RFA on the posted summaries.
bool hasPostedSummary(Tdm_1& dm, qint64 admissionId);

// Unposts the admission's posted summary with the lowest id, storing the remark as typed,
// and marks the admission row not posted (its poster and time emptied): both or neither.
// False, with nothing written, when no summary of the admission is posted (any longer).
bool unpostSummary(Tdm_1& dm, qint64 admissionId, const QString& remark);

} // namespace qor::dm1
