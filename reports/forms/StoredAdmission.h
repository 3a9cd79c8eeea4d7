#pragma once
#include <QtGlobal>

class Tdm_1;

namespace qor::forms {

// Opens, for one admission, what the editor holds open while it shows that admission, as
// stored: the admission as the patient list lists it and as the forms print it, its summary
// (the first stored one, as the editor picks it) and its stored medicine record. False when
// there is no such admission or it was cancelled.
bool openStoredAdmission(Tdm_1& dm, qint64 admissionId);

// Opens the admission's documents, its row and rooms, its diagnoses and the hospital's own
// row as stored. With keepOpen, a dataset already open is left as it is: the editor holds
// this admission's rows there, unsaved edits included.
void openAdmissionDocuments(Tdm_1& dm, qint64 admissionId, bool keepOpen);

} // namespace qor::forms
