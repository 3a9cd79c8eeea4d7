#pragma once
#include "Conditions.h"
#include "Dataset.h"

class Tdm_1;

namespace qor {
class Database;
}

namespace qor::dm1 {

// What the patient list is asked for.
struct ListSearch {
    bool admitted = true; // "Admitted" (still in the ward) or "Discharged"
    QDate from, to;
    int filter = 0;       // 0 LASTNAME, 1 FIRSTNAME, anything else HOSPNO
    QString text;
    bool signedIn = false; // the list itself is read only for a signed-in user
};

// A search's outcome: the summary-state look-up, the list rows with their calculated
// fields, and the counters, ready to be put into the data module.
struct ListFound {
    Condition statusCondition;
    Dataset::RowSet status;
    Condition listCondition;
    Dataset::RowSet list;
    bool listed = false; // the list was read (a user was signed in)
    int posted = 0, draft = 0, empty = 0;
};

// Runs the search's two statements on `db` with datasets of its own, made like the data
// module's: safe in any thread that owns `db` (the list search runs on a worker's connection).
ListFound findList(Database& db, const ListSearch& search);

// Puts what was found into the data module, as if its own brw_RFAStatus and brw_IpdList had
// just been re-targeted and opened, and sets the counters. Returns the list rows it replaced.
Dataset::RowSet showFound(Tdm_1& dm, ListFound found);

} // namespace qor::dm1
