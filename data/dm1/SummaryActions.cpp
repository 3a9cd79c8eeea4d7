#include "SummaryActions.h"

#include "ConcurrentEdits.h"
#include "DatasetOperations.h"
#include "DbError.h"
#include "Tdm_1.h"
#include "Transaction.h"

#include <initializer_list>

namespace qor::actions {

namespace {

// Text for a column of limited width: a longer user name must not make every save fail.
QString fitted(const Dataset& dataset, const QString& column, const QString& text)
{
    const int size = dataset.field(column).size;
    return size > 0 ? text.left(size) : text;
}

// Whether the stored summary was posted by another workstation since this editor read it.
// Asked after this save's own update, which holds the row until the end of the transaction,
// so a posting cannot slip in between the question and the write.
bool postedElsewhere(Tdm_1& dm, const QVariant& summaryId)
{
    if (summaryId.isNull())
        return false;
    Query& stored = dm.qry_RecordHolder;
    retarget(stored, conditions::byId(summaryId.toLongLong()));
    return !stored.isEmpty() && stored.valueAt(0, QStringLiteral("CF4POSTED")).toString() == QLatin1String("Y");
}

// After a refused write the rows stay editable with what the user typed.
void keepEditing(std::initializer_list<Query*> datasets)
{
    for (Query* q : datasets)
        if (q->isOpen() && !q->isEditing())
            q->edit();
}

} // namespace

SummarySaved saveSummary(Tdm_1& dm, qint64 admissionId, const Session& session, bool readAsDraft)
{
    Query& rfa = dm.qry_RFA;
    Query& admission = dm.qry_HospRec;
    if (!rfa.isEditing())
        rfa.edit();
    const auto user = QVariant::fromValue<qlonglong>(session.userId);
    const auto admissionKey = QVariant::fromValue<qlonglong>(admissionId);

    const bool creating = rfa.state() == Dataset::State::Insert;
    const QDateTime now = dm.serverNow();
    if (creating) {
        rfa.setValue(QStringLiteral("CREATEDBY"), user);
        rfa.setValue(QStringLiteral("CREATEDDATETIME"), now);
    } else {
        rfa.setValue(QStringLiteral("UPDATEDBY"), user);
        rfa.setValue(QStringLiteral("UPDATEDDATETIME"), now);
    }
    const std::pair<const char*, const char*> mirrors[] = {
        {"SYSTOLIC", "SYSTOLICBP"}, {"DIALOTIC", "DIASTOLICBP"}, {"PAIN_SITE", "PAINOTH"}, {"SKINMUSCLES", "SKINDECMO"}};
    for (const auto& [from, to] : mirrors)
        rfa.setValue(QLatin1String(to), rfa.value(QLatin1String(from)));
    rfa.setValue(QStringLiteral("HOSPITALRECORDID"), admissionKey);

    rfa.setValue(QStringLiteral("RECORDHOLDERID"), user);
    rfa.setValue(QStringLiteral("RECORDHOLDERNAME"), fitted(rfa, QStringLiteral("RECORDHOLDERNAME"), session.userName));
    rfa.setValue(QStringLiteral("RECORDHOLDERIP"), fitted(rfa, QStringLiteral("RECORDHOLDERIP"), session.workstation));
    rfa.setValue(QStringLiteral("RECORDHOLDERTIME"), now);
    // Another workstation may have saved since this one read the row: the stamps must name
    // this save even where this copy already held the same user.
    rfa.writeAlways({QStringLiteral("UPDATEDBY"), QStringLiteral("RECORDHOLDERID"), QStringLiteral("RECORDHOLDERNAME"),
                     QStringLiteral("RECORDHOLDERIP"), QStringLiteral("RECORDHOLDERTIME")});

    bool admissionWritten = false;
    try {
        Transaction transaction(dm.db_1);
        rfa.post();
        admission.post();
        // Nothing is written over a text another workstation saved since this one read it.
        QVector<ConcurrentEdit> edits;
        QStringList mirrored;
        for (const auto& mirror : mirrors)
            mirrored << QLatin1String(mirror.second);
        collectConcurrentEdits(dm, rfa, stamps::updated, &edits, mirrored);
        if (admission.isOpen() && !admission.isEmpty())
            collectConcurrentEdits(dm, admission, {}, &edits);
        if (!edits.isEmpty())
            throw EditConflict(edits);
        rfa.applyUpdates();
        if (!creating && readAsDraft && postedElsewhere(dm, rfa.value(QStringLiteral("ID"))))
            throw DbError(QStringLiteral("It was posted on another workstation meanwhile, and a posted summary can no"
                                         " longer be changed. Close the editor and open the patient again."));
        admissionWritten = admission.hasPendingChanges();
        admission.applyUpdates();
        copyPostingToAdmission(dm, admissionId);
        transaction.commit();
    } catch (const EditConflict&) {
        keepEditing({&rfa, &admission});
        throw;
    } catch (const DbError& e) {
        keepEditing({&rfa, &admission});
        throw DbError(QStringLiteral("The clinical summary was not saved.\n\n%1").arg(e.message()));
    } catch (...) {
        keepEditing({&rfa, &admission});
        throw;
    }

    // An admission row that was not written is still the one stored: no need to read it again.
    if (admissionWritten || !admission.isOpen() || admission.isEmpty())
        retarget(admission, conditions::byAdmission(QStringLiteral("H.ID"), admissionId));
    admission.edit();
    retarget(rfa, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), admissionId));
    rfa.edit();
    return SummarySaved{creating};
}

void postSummary(Tdm_1& dm, qint64 userId)
{
    Query& rfa = dm.qry_RFA;
    const QDateTime now = dm.serverNow();
    const char* const columns[] = {"CF4POSTED", "CF4POSTEDBY", "CF4POSTEDDATETIME"};
    QVariant before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = rfa.value(QLatin1String(columns[i]));
    rfa.setValue(QStringLiteral("CF4POSTED"), QStringLiteral("Y"));
    rfa.setValue(QStringLiteral("CF4POSTEDBY"), QVariant::fromValue<qlonglong>(userId));
    rfa.setValue(QStringLiteral("CF4POSTEDDATETIME"), now);
    try {
        Transaction transaction(dm.db_1);
        rfa.post();
        rfa.applyUpdates();
        transaction.commit();
    } catch (...) {
        // Not posted: the row must not keep a posting the server refused, or the next save
        // would store it without the question.
        if (rfa.isOpen()) {
            rfa.edit();
            for (int i = 0; i < 3; ++i)
                rfa.setValue(QLatin1String(columns[i]), before[i]);
        }
        throw;
    }
    rfa.edit();
}

void copyPostingToAdmission(Tdm_1& dm, qint64 admissionId)
{
    // Read and written in one transaction, from the summary as stored (the lowest id first),
    // never from the editor's copy: another workstation may have unposted it meanwhile.
    Transaction transaction(dm.db_1);
    Query& summary = dm.qry_RecordHolder;
    retarget(summary, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), admissionId));
    const auto stored = [&summary](const char* column) {
        return summary.isEmpty() ? QVariant() : summary.valueAt(0, QLatin1String(column));
    };
    Query& patient = dm.qry_PatRec;
    retarget(patient, conditions::byId(admissionId));
    if (!patient.isEmpty()) {
        patient.edit();
        patient.setValue(QStringLiteral("CF4POSTED"), stored("CF4POSTED"));
        const QVariant by = stored("CF4POSTEDBY");
        patient.setValue(QStringLiteral("CF4POSTEDBY"), by.isNull() ? QVariant(0) : by);
        const QVariant at = stored("CF4POSTEDDATETIME");
        if (!at.isNull())
            patient.setValue(QStringLiteral("CF4POSTEDDATETIME"), at);
        patient.post();
        patient.applyUpdates();
    }
    transaction.commit();
}

void releaseAdmission(Tdm_1& dm, qint64 admissionId)
{
    // The stamp and the admission's copy of the posting state change together or not at all;
    // the copy is taken from the summary as stored at this moment, which another workstation
    // may have unposted while the editor was open.
    Transaction transaction(dm.db_1);
    Query& holder = dm.qry_RecordHolder;
    retarget(holder, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), admissionId));
    // Without a summary row there is no stamp to release, and no row may be started here.
    if (!holder.isEmpty()) {
        holder.edit();
        for (const char* column : {"RECORDHOLDERID", "RECORDHOLDERNAME", "RECORDHOLDERIP", "RECORDHOLDERTIME"})
            holder.setValue(QLatin1String(column), QVariant());
        holder.post();
        holder.applyUpdates();
    }
    copyPostingToAdmission(dm, admissionId);
    transaction.commit();
}

void setQorPhysician(Tdm_1& dm, const QVariant& name)
{
    Query& rfa = dm.qry_RFA;
    rfa.setValue(QStringLiteral("QORNAME"), name);
    try {
        Transaction transaction(dm.db_1);
        rfa.post();
        rfa.applyUpdates();
        transaction.commit();
    } catch (...) {
        keepEditing({&rfa});
        throw;
    }
    rfa.edit();
}

void cancelMedicineLine(Tdm_1& dm, qint64 lineId, qint64 userId)
{
    Transaction transaction(dm.db_1);
    Query& drugs = dm.qry_Drugs;
    retarget(drugs, conditions::byId(lineId));
    if (!drugs.isEmpty()) {
        drugs.edit();
        drugs.setValue(QStringLiteral("CANCELLED"), QStringLiteral("Y"));
        dm.stampWith(drugs, userId, stamps::cancelled);
        drugs.post();
        drugs.applyUpdates();
    }
    transaction.commit();
}

void saveDocument(Tdm_1& dm, const DocumentDef& document, qint64 admissionId, qint64 userId)
{
    Query& q = document.dataset(dm);
    const QString key = QLatin1String(document.admissionKey);
    q.setValue(key, QVariant::fromValue<qlonglong>(admissionId));
    try {
        Transaction transaction(dm.db_1);
        dm.stamp(q, userId, document.created, document.updated);
        q.post();
        QVector<ConcurrentEdit> edits;
        collectConcurrentEdits(dm, q, document.updated, &edits);
        if (!edits.isEmpty())
            throw EditConflict(edits);
        saveAndReread(q, key, admissionId);
        transaction.commit();
    } catch (...) {
        keepEditing({&q});
        throw;
    }
}

} // namespace qor::actions
