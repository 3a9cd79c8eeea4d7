#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

class Tdm_1;

namespace qor {

// Told when a pass begins (its caption and row count) and after each row (1-based), so a
// window can show the progress; the data module itself shows none.
struct MedicineProgress {
    std::function<void(const QString& caption, int count)> start;
    std::function<void(int row, int count)> step;
};

enum class GenerationOutcome {
    NoCharges, // the pharmacy sold nothing to the admission; the record is unchanged
    Generated,
};

// Merges the pharmacy's sales to the admission, less its returns, into tb_Drugs. Lines
// already there keep their identity and what the user gave them (dosage, frequency, route);
// only quantity, unit price and total are refreshed. Several sale rows of one item (several
// prices) make one line carrying their sums, priced at the weighted average. An item whose
// returns cancel its sales leaves the record: a stored line of it is put on
// tb_DrugsToCancel for the next save.
GenerationOutcome generateMedicineRecord(Tdm_1& dm, qint64 admissionId, const MedicineProgress& progress = {});

// A pharmacy name as the claim form can carry it: "&" becomes " AND ", and "<", the double
// quote and the apostrophe become blanks.
QString cleanMedicineName(QString name);

} // namespace qor
