#pragma once
#include <QString>
#include <QtGlobal>

class Tdm_1;

namespace qor {

// Loads the admission's diagnoses that are not removed into qry_icdrecord (browsing: only
// adding and removing write to HIS_ICDRECORD).
void loadDiagnoses(Tdm_1& dm, qint64 admissionId);

// How the ICD browser searches its list.
enum class IcdSearchMode { None = -1, Code = 0, Description = 1 };

// Lists in brw_icdcode the live codes whose code (or title) holds the text anywhere, in any
// case; the text is bound, so quotes are only text and a typed "%" stays a wildcard. With no
// mode chosen nothing is searched and the list stays as it is.
void searchIcdCodes(Tdm_1& dm, IcdSearchMode mode, const QString& text);

struct IcdCode {
    qint64 id = 0;
    QString code;
    QString description;
};

enum class DiagnosisAdded { Added, AlreadyRecorded };

// Records the code as a diagnosis of the admission, stamped with the user and the server's
// time, unless the admission has it already; then reloads the diagnoses.
DiagnosisAdded addDiagnosis(Tdm_1& dm, qint64 admissionId, const IcdCode& code, qint64 userId);

// Marks the diagnosis removed ("Y", with the user and the server's time) and reloads the
// admission's diagnoses. False, with nothing written, when the row is not one of the
// admission's live diagnoses (removed meanwhile elsewhere, say).
bool removeDiagnosis(Tdm_1& dm, qint64 admissionId, qint64 recordId, qint64 userId);

} // namespace qor
