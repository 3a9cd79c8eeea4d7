#pragma once
#include <QString>
#include <QVector>

namespace qor {
class Dataset;
}

// The rules of the clinical summary that need no window: the composed past medical history
// and the required-field checks of the six CF4 tabs. Each reads the datasets as they are.
namespace qor::summary {

// A flag counts only when it holds "Y"; null and "N" are unchecked.
bool isSet(const Dataset& dataset, const char* column);
// Null, empty and blanks alike.
bool isBlank(const Dataset& dataset, const char* column);

// PERTINENTMEDHISTORY: the composed caption and "; " of every checked past-history column in
// vocabulary order, then the trimmed "Others" text when "Others" is checked.
QString composePastHistory(const Dataset& summary, const QString& othersText);

// A system of the physical examination passes with its free text or any of its boxes ticked;
// columns the form shows no box for do not count.
bool examSystemPasses(const Dataset& summary, int system);

struct Warning {
    QString text;
    QString caption;
};

struct PageCheck {
    bool passes = true;
    QVector<Warning> warnings; // in the order they are shown
};

PageCheck checkReasonForAdmission(const Dataset& summary, const Dataset& hospitalRecord); // page 0
PageCheck checkSignsAndSymptoms(const Dataset& summary);                                 // page 1
PageCheck checkPhysicalExam(const Dataset& summary, int page);                           // pages 2, 3
// Page 4; only while the orders are loaded. Leaves the cursor on the first order.
PageCheck checkDoctorsOrders(Dataset& orders);
// Page 5; only while the medicine record is loaded. Leaves the cursor on the first line.
// The first line of the medicine record without a dosage, frequency or route; -1 when none.
int firstIncompleteDrugLine(const Dataset& drugs);
PageCheck checkMedicineRecord(Dataset& drugs, const Dataset& summary);

} // namespace qor::summary
