/*
 * Takes back a posted summary. unpostSummary checks for one through hasPostedSummary, which points
 * qry_RFA at the posted summaries. It then edits the current row and clears the admission's
 * posting in qry_PatRec, all under one Transaction committed only at the end.
 */
#include "PostingActions.h"

#include "Tdm_1.h"
#include "Transaction.h"

namespace qor::dm1 {

bool hasPostedSummary(Tdm_1& dm, qint64 admissionId)
{
    retarget(dm.qry_RFA, conditions::postedSummary(admissionId));
    return !dm.qry_RFA.isEmpty();
}

bool unpostSummary(Tdm_1& dm, qint64 admissionId, const QString& remark)
{
    // A summary left unposted under an admission that still says posted would mislead the list.
    Transaction transaction(dm.db_1);
    // Returning here skips commit, so nothing is written.
    if (!hasPostedSummary(dm, admissionId))
        return false;
    Query& summary = dm.qry_RFA;
    summary.edit();
    summary.setValue(QStringLiteral("CF4POSTED"), QStringLiteral("N"));
    summary.setValue(QStringLiteral("UNPOSTREMARKS"), remark);
    summary.post();
    summary.applyUpdates();
    Query& admission = dm.qry_PatRec;
    retarget(admission, conditions::byId(admissionId));
    // When no admission row matches, only the summary is changed before the commit.
    if (!admission.isEmpty()) {
        admission.edit();
        admission.setValue(QStringLiteral("CF4POSTED"), QStringLiteral("N"));
        admission.setValue(QStringLiteral("CF4POSTEDBY"), QVariant());
        admission.setValue(QStringLiteral("CF4POSTEDDATETIME"), QVariant());
        admission.post();
        admission.applyUpdates();
    }
    transaction.commit();
    return true;
}

} // namespace qor::dm1
