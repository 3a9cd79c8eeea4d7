#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

class Tdm_1;

namespace qor {

// The hospital's frequency and route lists, which medicine lines pick their names from.
enum class NamedList { Frequency, Route };

// The longest name the list's entry dialog takes.
int namedEntryWidth(NamedList list);

// A name as its list keeps it: blanks around it trimmed, a route in upper case, a frequency
// as typed.
QString namedEntryName(NamedList list, const QString& typed);

struct NamedEntry {
    qint64 id = 0;
    QString name;
    bool added = false; // false: the list already had an entry of that name
};

// Stores the name typed into the row being added to qry_Freq (qry_Route): an entry of the
// same name, ignoring case, is reused instead of a second one; otherwise the row is written
// live ("N") with the user and the server's time. Either way the list (brw_Frequency,
// brw_Route) is reopened so the entry is offered at once. A blank name stores nothing and
// gives no entry.
std::optional<NamedEntry> storeNamedEntry(Tdm_1& dm, NamedList list, qint64 userId);

// Puts the entry, name and id, on the add-medicine dialog's row (qry_Drugs, in edit): the
// editor calls it only while that dialog is open, where the user added it from beside that
// row's box. No line of the medicine record is touched: a line takes the new entry only when
// the user picks it for that line.
void putOnLine(Tdm_1& dm, NamedList list, const NamedEntry& entry);

} // namespace qor
