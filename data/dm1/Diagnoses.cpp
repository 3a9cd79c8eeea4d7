/*
 * Keeps qry_icdrecord showing one admission's live diagnoses, and adds or cancels single diagnoses
 * through that same query. Each write retargets it to no rows or to one row, posts and applies
 * inside a transaction, then reloads the admission's list. restoringList reloads the list when a
 * write throws and rethrows the original error. searchIcdCodes fills brw_icdcode separately.
 */
#include "Diagnoses.h"

#include "Tdm_1.h"
#include "Transaction.h"

namespace qor {

namespace {

// Blanks around the codes and case are ignored, so " a01.0" equals "A01.0 ".
bool sameCode(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Leaves the admission's list showing, whatever a write did to qry_icdrecord before it failed:
// the referral form prints from it.
template <typename Write>
auto restoringList(Tdm_1& dm, qint64 admissionId, Write write)
{
    try {
        return write();
    } catch (...) {
        // A failed reload is swallowed so that the rethrow below still carries the write's own
        // error.
        try {
            loadDiagnoses(dm, admissionId);
        } catch (...) {
            // the first error is the one to report
        }
        throw;
    }
}

} // namespace

void loadDiagnoses(Tdm_1& dm, qint64 admissionId)
{
    retarget(dm.qry_icdrecord, conditions::liveDiagnoses(admissionId));
}

void searchIcdCodes(Tdm_1& dm, IcdSearchMode mode, const QString& text)
{
    // The conditions upper-case the column, so upper-casing the text makes the search ignore case.
    const QString upper = text.toUpper();
    switch (mode) {
    case IcdSearchMode::Code: retarget(dm.brw_icdcode, conditions::icdCodeLike(upper)); break;
    case IcdSearchMode::Description: retarget(dm.brw_icdcode, conditions::icdDescriptionLike(upper)); break;
    case IcdSearchMode::None: break;
    }
}

DiagnosisAdded addDiagnosis(Tdm_1& dm, qint64 admissionId, const IcdCode& code, qint64 userId)
{
    Query& diagnoses = dm.qry_icdrecord;
    // Reloading first lets the duplicate check see rows other workstations saved.
    loadDiagnoses(dm, admissionId); // what another workstation recorded counts too
    // Only the code is compared. A match returns before the query is retargeted or anything is
    // written.
    for (int r = 0; r < diagnoses.recordCount(); ++r)
        if (sameCode(diagnoses.valueAt(r, QStringLiteral("CODE")).toString(), code.code))
            return DiagnosisAdded::AlreadyRecorded;
    return restoringList(dm, admissionId, [&] {
        // The query is emptied so the appended row is the only one the post writes.
        retarget(diagnoses, conditions::noRows());
        diagnoses.append();
        diagnoses.setValue(QStringLiteral("HOSPITALRECORDID"), QVariant::fromValue<qlonglong>(admissionId));
        diagnoses.setValue(QStringLiteral("ICDID"), QVariant::fromValue<qlonglong>(code.id));
        diagnoses.setValue(QStringLiteral("CODE"), code.code.trimmed());
        diagnoses.setValue(QStringLiteral("DESCRIPTION"), code.description.trimmed());
        dm.stampWith(diagnoses, userId, stamps::created);
        diagnoses.setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
        Transaction transaction(dm.db_1);
        diagnoses.post();
        diagnoses.applyUpdates();
        // commit is reached only when both post and applyUpdates return.
        transaction.commit();
        loadDiagnoses(dm, admissionId);
        return DiagnosisAdded::Added;
    });
}

bool removeDiagnosis(Tdm_1& dm, qint64 admissionId, qint64 recordId, qint64 userId)
{
    Query& diagnoses = dm.qry_icdrecord;
    return restoringList(dm, admissionId, [&] {
        retarget(diagnoses, conditions::byId(recordId));
        // A row is cancelled only if it exists, is not already 'Y' and belongs to this admission.
        // A record id from another admission is left untouched and returns false.
        const bool live = !diagnoses.isEmpty() && diagnoses.text(QStringLiteral("CANCELLED")) != QLatin1String("Y")
                          && diagnoses.value(QStringLiteral("HOSPITALRECORDID")).toLongLong() == admissionId;
        if (live) {
            diagnoses.edit();
            diagnoses.setValue(QStringLiteral("CANCELLED"), QStringLiteral("Y"));
            dm.stampWith(diagnoses, userId, stamps::cancelled);
            Transaction transaction(dm.db_1);
            diagnoses.post();
            diagnoses.applyUpdates();
            transaction.commit();
        }
        // Reloaded whether or not anything changed, so the query shows the admission's list again
        // rather than the single row.
        loadDiagnoses(dm, admissionId);
        return live;
    });
}

} // namespace qor
