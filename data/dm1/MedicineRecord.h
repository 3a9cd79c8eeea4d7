#pragma once
#include <QtGlobal>
#include <functional>

class Tdm_1;

namespace qor {

// Told after each loaded line (1-based) with the line count, so that a window can show its
// progress; the data module itself shows none.
using MedicineLoadProgress = std::function<void(int line, int count)>;

// Replaces tb_Drugs with the medicine record stored for the admission: its HIS_PHICDRUGS
// lines that are not cancelled, in ID order, each with the total its quantity and unit cost
// make. The editor's view of the record and the headless print both read it this way.
void loadStoredMedicineRecord(Tdm_1& dm, qint64 admissionId, const MedicineLoadProgress& progress = {});

} // namespace qor
