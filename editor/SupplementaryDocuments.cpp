// The fill routines of the supplementary documents: each page does the work.
#include "Tf_RFA.h"

#include "documents/Pages.h"

void Tf_RFA::SaveToDS(bool overwrite) { pgDisSum->fill(overwrite); }
void Tf_RFA::SaveToMedAbstract(bool overwrite) { pgMedAbs->fill(overwrite); }
void Tf_RFA::SaveToPCR(bool overwrite) { pgPCR->fill(overwrite); }
void Tf_RFA::SaveToOB(bool overwrite) { pgOB->fill(overwrite); }
void Tf_RFA::SaveCF3(bool overwrite) { pgCF3->fill(overwrite); }

