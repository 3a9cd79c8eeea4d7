#pragma once
#include "DatasetOperations.h"
#include "DbError.h"
#include "Query.h"

#include <QDateTime>
#include <QVector>

class Tdm_1;

namespace qor::actions {

// What another workstation stored, since this one read the row, into fields that this save
// would change too.
struct ConcurrentEdit {
    Query* dataset = nullptr;
    QVector<ConcurrentChange> changes;
    QString savedBy; // who saved last, as the users' list names them; empty when unknown
    QDateTime savedAt;
};

// A save that would have overwritten another workstation's text: nothing was written, and the
// rows are still in edit with what this user typed.
class EditConflict : public DbError {
public:
    explicit EditConflict(QVector<ConcurrentEdit> edits);
    const QVector<ConcurrentEdit>& edits() const { return edits_; }

private:
    QVector<ConcurrentEdit> edits_;
};

// Inside the save's transaction, once the row is posted and before it is written: adds to
// *found the fields of the dataset's current row that another workstation changed meanwhile.
// The update stamp itself is not compared; it names who saved the other value, and when.
// Columns this save derives from others (`derived`) are left to the ones they come from.
void collectConcurrentEdits(Tdm_1& dm, Query& dataset, const StampColumns& updated, QVector<ConcurrentEdit>* found,
                            const QStringList& derived = {});

// The user's decision on one field: the value now stored counts as the one read, and the row
// carries the chosen value for the next save.
void decide(Query& dataset, const ConcurrentChange& change, const QVariant& chosen);

} // namespace qor::actions
