#pragma once
#include <QtGlobal>

class Tdm_1;
class Tf_Report;

namespace qor::report {
class Report;
}

namespace qor::forms {

// What a document's print preparation works on: the data module, the template being run and
// the report container with its own datasets, for one admission.
struct PrintJob {
    Tdm_1& dm;
    report::Report& form;
    Tf_Report& container;
    qint64 admissionId;
};

// Each document of the table fills its print image with prepare<Name>Print (its own file, or
// DocumentPrints.cpp for the first eight).
#define QOR_DOCUMENT(name, ...) void prepare##name##Print(const PrintJob& job);
#include "dm1/Documents.def"
#undef QOR_DOCUMENT

} // namespace qor::forms
