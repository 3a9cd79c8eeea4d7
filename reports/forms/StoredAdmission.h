#pragma once
#include <QtGlobal>

class Tdm_1;

namespace qor::forms {

// Opens, for one admission, what the editor holds open while it shows that admission, as
// stored: the admission as the patient list lists it and as the forms print it, its summary
// (the first stored one, as the editor picks it) and its stored medicine record. False when
// there is no such admission or it was cancelled.
bool openStoredAdmission(Tdm_1& dm, qint64 admissionId);

} // namespace qor::forms
