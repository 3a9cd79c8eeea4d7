/*
 * Adds frequency and route entries and puts them on the add-medicine row. parts selects, for each
 * list, the query holding the new row, the browse query the pick lists show, and the qry_Drugs
 * columns the entry fills. storeNamedEntry checks the typed name and re-reads the list. It reuses
 * an existing match, or else stamps and writes the new row in its own transaction and reopens the
 * list. putOnLine copies the entry's name and id onto qry_Drugs.
 */
#include "NamedEntries.h"

#include "Tdm_1.h"
#include "Transaction.h"

namespace qor {

namespace {

struct ListParts {
    Query& row;     // the entry being added
    Query& offered; // what the pick lists show
    const char* storedName;  // HIS_PHICDRUGS, the add-medicine dialog's row
    const char* storedId;
};

ListParts parts(Tdm_1& dm, NamedList list)
{
    if (list == NamedList::Frequency)
        return {dm.qry_Freq, dm.brw_Frequency, "FREQNAME", "FREQUENCYID"};
    return {dm.qry_Route, dm.brw_Route, "ROUTENAME", "ROUTEID"};
}

} // namespace

// Frequencies take up to 30 characters, routes up to 100.
int namedEntryWidth(NamedList list) { return list == NamedList::Frequency ? 30 : 100; }

QString namedEntryName(NamedList list, const QString& typed)
{
    const QString name = typed.trimmed().left(namedEntryWidth(list));
    return list == NamedList::Route ? name.toUpper() : name;
}

std::optional<NamedEntry> storeNamedEntry(Tdm_1& dm, NamedList list, qint64 userId)
{
    const ListParts p = parts(dm, list);
    // A row not in edit yields an empty name, so nothing is stored and nothing is cancelled.
    const QString name = p.row.isEditing() ? namedEntryName(list, p.row.text(QStringLiteral("NAME"))) : QString();
    if (name.isEmpty()) {
        if (p.row.isEditing())
            p.row.cancel();
        return std::nullopt;
    }
    // Read afresh: another workstation may have added the name since the list was opened.
    retarget(p.offered, conditions::liveNamedEntries());
    for (int r = 0; r < p.offered.recordCount(); ++r) {
        const QString existing = p.offered.valueAt(r, QStringLiteral("NAME")).toString().trimmed();
        // Stored names are trimmed before the case-blind comparison. The entry returned carries
        // the stored spelling, so typed "bid" matching "BID" gives "BID".
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            p.row.cancel();
            return NamedEntry{p.offered.valueAt(r, QStringLiteral("ID")).toLongLong(), existing, false};
        }
    }
    p.row.setValue(QStringLiteral("NAME"), name);
    p.row.setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
    dm.stampWith(p.row, userId, stamps::created);
    {
        Transaction transaction(dm.db_1);
        p.row.post();
        p.row.applyUpdates();
        transaction.commit();
    }
    // The ID is read from the row after it was written and applied.
    const qint64 id = p.row.value(QStringLiteral("ID")).toLongLong();
    retarget(p.offered, conditions::liveNamedEntries());
    return NamedEntry{id, name, true};
}

void putOnLine(Tdm_1& dm, NamedList list, const NamedEntry& entry)
{
    Query& row = dm.qry_Drugs;
    // Outside edit mode the call does nothing.
    if (!row.isEditing())
        return;
    const ListParts p = parts(dm, list);
    row.setValue(QLatin1String(p.storedName), entry.name);
    row.setValue(QLatin1String(p.storedId), QVariant::fromValue<qlonglong>(entry.id));
}

} // namespace qor
