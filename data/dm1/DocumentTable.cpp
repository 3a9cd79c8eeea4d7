/*
 * Builds the document table once from Documents.def through QOR_DOCUMENT, so the table's order and
 * the Document enum's numbers come from the same list; findDocument scans the table in order.
 */
#include "DocumentTable.h"

#include "Tdm_1.h"

namespace qor {

// Applies the stored member pointer to this data module, giving the document's Query.
Query& DocumentDef::dataset(Tdm_1& dm) const { return dm.*row; }

const QList<DocumentDef>& documentTable()
{
    using namespace stamps;
    static const QList<DocumentDef> table = {
#define QOR_DOCUMENT(name, title, button, menu, buttonName, print, exportName, templateName, row, key, created,   \
                     updated, ...)                                                                             \
    {Document::name, title, button, menu, buttonName, print, exportName, templateName, row, key, created, updated, \
     {__VA_ARGS__}},
#include "Documents.def"
#undef QOR_DOCUMENT
    };
    return table;
}

const DocumentDef* findDocument(int number)
{
    for (const DocumentDef& d : documentTable())
        if (d.number() == number)
            return &d;
    return nullptr;
}

const DocumentDef& documentDef(Document id) { return *findDocument(int(id)); }

} // namespace qor
