#pragma once
#include "DatasetOperations.h"

#include <QList>
#include <QStringList>

class Tdm_1;

namespace qor {

class Query;

// The documents of an admission, numbered from 1 in the order of Documents.def.
enum class Document {
    None_ = 0,
#define QOR_DOCUMENT(name, ...) name,
#include "Documents.def"
#undef QOR_DOCUMENT
};

// One document: what navigation, saving, closing and printing need to know of it.
struct DocumentDef {
    Document id;
    const char* title;         // as the user knows it ("Discharge Summary")
    const char* buttonCaption; // its button in the editor; empty when reached through a menu
    const char* menu;          // the button whose menu holds it, or empty
    const char* buttonName;    // that button's component name (objectName), shared with its menu
    const char* printCaption;  // the "Print" button's caption while it is shown
    const char* exportName;    // its name for the headless export ("discharge")
    const char* templateName;  // the print template ("frp_DS")
    Query Tdm_1::*row;         // its row of the admission
    const char* admissionKey;  // the row's column holding the admission id
    StampColumns created;
    StampColumns updated;
    QStringList reportDatasets; // the report datasets its template reads

    int number() const { return int(id); }
    // The document's row in the data module.
    Query& dataset(Tdm_1& dm) const;
};

// Every document in number order.
const QList<DocumentDef>& documentTable();
// The document with this number, or null.
const DocumentDef* findDocument(int number);
const DocumentDef& documentDef(Document id);

} // namespace qor
