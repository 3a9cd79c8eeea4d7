/*
 * Finds, inside a save, the fields another workstation stored since this one read the row, and
 * lets the user settle each one. collectConcurrentEdits asks the Query for its changed columns,
 * names the other saver through USERADMIN and appends one ConcurrentEdit to the caller's list,
 * which an EditConflict can carry. decide() then settles one field before the next save.
 */
#include "ConcurrentEdits.h"

#include "Database.h"
#include "Tdm_1.h"

#include <QSqlQuery>

namespace qor::actions {

EditConflict::EditConflict(QVector<ConcurrentEdit> edits)
    : DbError(QStringLiteral("Another workstation changed the same text meanwhile; nothing was saved.")),
      edits_(std::move(edits))
{
}

namespace {

// A null id gives an empty name without a query. An id with no USERADMIN row also gives an empty
// name. Only the first row is read, trimmed.
QString userName(Tdm_1& dm, const QVariant& id)
{
    if (id.isNull())
        return {};
    QString name;
    dm.db_1.run(QStringLiteral("SELECT NAME FROM USERADMIN WHERE ID = :id"), {{QStringLiteral("id"), id}},
                [&name](QSqlQuery& q) {
                    if (q.next())
                        name = q.value(0).toString().trimmed();
                });
    return name;
}

} // namespace

void collectConcurrentEdits(Tdm_1& dm, Query& dataset, const StampColumns& updated, QVector<ConcurrentEdit>* found,
                            const QStringList& derived)
{
    // Only stamp columns that are named and that the dataset has are kept. The stamp, together
    // with the derived columns, goes into the first list, and the stamp alone into the second. Its
    // stored values come back in stored for savedBy and savedAt.
    QStringList stamp;
    for (const QString& column : {updated.who, updated.when})
        if (!column.isEmpty() && dataset.hasField(column))
            stamp << column;
    QVariantMap stored;
    QVector<ConcurrentChange> changes = dataset.concurrentChanges(stamp + derived, stamp, &stored);
    if (changes.isEmpty())
        return;
    ConcurrentEdit edit;
    edit.dataset = &dataset;
    edit.changes = std::move(changes);
    // An absent key in stored yields a null QVariant, which userName turns into an empty name.
    if (!updated.who.isEmpty())
        edit.savedBy = userName(dm, stored.value(updated.who));
    if (!updated.when.isEmpty())
        edit.savedAt = stored.value(updated.when).toDateTime();
    found->append(std::move(edit));
}

void decide(Query& dataset, const ConcurrentChange& change, const QVariant& chosen)
{
    // The stored value is taken as read before the chosen one is set. The next save then compares
    // against what is stored now, and the row still carries the user's choice.
    dataset.takeAsRead(change.column, change.stored);
    dataset.edit();
    dataset.setValue(change.column, chosen);
}

} // namespace qor::actions
