#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

class Tdm_1;

namespace qor {

// Reads the libraries afresh (medicines with their generic, salt, strength, form, unit and
// package tables, live frequencies and routes, stock prices) and starts the dialog's row in
// qry_Drugs with a quantity of 1.
void openManualMedicineEntry(Tdm_1& dm);
// After a line was stored: a fresh row for the next one, its quantity empty.
void nextManualMedicineEntry(Tdm_1& dm);

// What the medicine library says of a drug, for the add-medicine dialog's boxes.
struct LibraryDescription {
    bool found = false;  // the code is in brw_Medicine
    QVariant generic;    // GENERICDESCRIPTION of its generic; null without one
    QVariant saltCode, strengthCode, formCode, unitCode, packageCode; // null when the library has none
    QVariant cost;       // PRICE1 of its live stock item; null when it has none
};

// Reads brw_Medicine, brw_Generic and brw_Cost, which the dialog opened.
LibraryDescription describeFromLibrary(const Tdm_1& dm, const QVariant& drugCode);

// The texts the dialog's boxes show (empty for a box without a value).
struct DescriptiveTexts {
    QString strength, form, unit, package;
};

enum class ManualMedicineOutcome {
    NoDrug,              // no drug chosen: nothing stored
    QuantityNotPositive, // quantity empty, zero or less
    CostNotPositive,     // cost empty, zero or less
    AlreadyInRecord,     // the record already has a line with this drug code
    Stored,
};

// Stores the row the add-medicine dialog edits in qry_Drugs as a line of the admission's
// record and adds that line to tb_Drugs, leaving the record's other lines (and the user's
// unsaved work on them) as they are. The quantity is kept as given, fractions included; the
// line gets the ids of its frequency and route and counts as live ("N"), like a generated
// line; a hand-filed drug, or one without a generic, is named by its description.
ManualMedicineOutcome addManualMedicine(Tdm_1& dm, qint64 admissionId, const DescriptiveTexts& boxes);

} // namespace qor
