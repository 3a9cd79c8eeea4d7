#pragma once
#include "DatasetOperations.h"

#include <QList>

class Tdm_1;

namespace qor {

class Query;

// The eight documents of an admission, numbered as the editor's `report` numbers them.
enum class Document {
    Cf4 = 1,
    DischargeSummary,
    MedicalAbstract,
    ClinicalRecord,
    ObHistory,
    Cf3,
    ReferralForm,
    ReferralLetter,
};

// One document: what navigation, saving, closing and printing need to know of it.
struct DocumentDef {
    Document id;
    const char* title;        // as the user knows it ("Discharge Summary")
    const char* printCaption; // the "Print" button's caption while it is shown
    const char* exportName;   // its name for the headless export ("discharge")
    const char* templateName; // the print template ("frp_DS")
    QList<int> tabs;          // editor tabs, the first one shown active
    Query* (*dataset)(Tdm_1& dm); // its row of the admission; null for the summary itself
    StampColumns created;
    StampColumns updated;

    int number() const { return int(id); }
};

// Every document in number order.
const QList<DocumentDef>& documentTable();
// The document with this `report` number, or null.
const DocumentDef* findDocument(int report);
const DocumentDef& documentDef(Document id);

} // namespace qor
