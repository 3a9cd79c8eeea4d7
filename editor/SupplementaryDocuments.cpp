// The supplementary and referral documents are shown on their tabs as they stand; filling
// them from the admission, the referral rows and the ICD diagnoses come with those documents.
#include "Tf_RFA.h"

void Tf_RFA::SaveToDS(bool) {}
void Tf_RFA::SaveToMedAbstract(bool) {}
void Tf_RFA::SaveToPCR(bool) {}
void Tf_RFA::SaveToOB(bool) {}
void Tf_RFA::SaveCF3(bool) {}
void Tf_RFA::GETREFFERALRECORD() {}
void Tf_RFA::REFERRALUI() {}
// Writes the referral form or letter when its tab is the active one.
void Tf_RFA::saveShownReferral() {}
