#include "DatasetOperations.h"

#include "Query.h"

namespace qor {

void retarget(Query& query, const Condition& condition)
{
    query.retarget(condition.text, condition.params);
}

void openForAdmission(Query& query, const QString& keyColumn, qint64 admissionId)
{
    retarget(query, conditions::byAdmission(keyColumn, admissionId));
    query.edit();
}

void saveAndReread(Query& query, const QString& keyColumn, qint64 admissionId)
{
    // Checked before anything is written, so a wrong key cannot leave a half-done save.
    const Condition reread = conditions::byAdmission(keyColumn, admissionId);
    query.post();
    if (!query.hasPendingChanges() && query.isOpen() && !query.isEmpty()) {
        // Nothing was written: the rows in hand are the stored ones, no need to read them again.
        query.edit();
        return;
    }
    query.applyUpdates();
    retarget(query, reread);
    query.edit();
}

} // namespace qor
