#include "MemTable.h"

namespace qor {

MemTable::MemTable(const QString& name, FieldList fields, bool openNow, QObject* parent)
    : Dataset(name, std::move(fields), parent)
{
    commitOnPost_ = true;
    if (openNow)
        open();
}

void MemTable::emptyTable()
{
    if (!isOpen()) {
        open();
        return;
    }
    if (isEditing())
        cancel();
    rows_.clear();
    invalidateIndex();
    // Reopen to reset the cursor and tell bound views.
    close();
    open();
}

void MemTable::appendRow(const QVariantMap& values)
{
    append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValue(it.key(), it.value());
    post();
}

} // namespace qor
