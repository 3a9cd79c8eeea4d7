#pragma once
#include <QtGlobal>

class Tdm_1;

namespace qor {

// Fills tb_Charges with every sale of one pharmacy item to the admission and every return
// of it (quantity and amount negative, so the sums are what stays charged), sales first.
// Returns false, with tb_Charges empty, when the item has no sale to the admission.
bool fillMedicineCharges(Tdm_1& dm, qint64 admissionId, qint64 itemId);

} // namespace qor
