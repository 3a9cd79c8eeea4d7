/*
 * Loads, converts and saves an admission's medicine record. loadStoredMedicineRecord fills
 * tb_Drugs from brw_Drugs through storedMedicineLine and discards pending cancellations.
 * saveMedicineRecord writes tb_Drugs back through qry_Drugs inside one transaction. It first
 * cancels the queued IDs, then appends or edits each storable line, passing values through fitted.
 * Lines whose stored row is no longer live are collected by name instead of rewritten.
 */
#include "MedicineRecord.h"

#include "Tdm_1.h"
#include "Transaction.h"

#include <cmath>

namespace qor {

// HOSPID becomes REFID and the stored DOSSAGE column becomes DOSAGE. Every stored line counts as
// coded, NOGENERIC "N". Example: COST 12.5 and QTY 4 give TOTAL 50.
QVariantMap storedMedicineLine(const Dataset& stored, int row)
{
    const auto column = [&](const char* name) { return stored.valueAt(row, QLatin1String(name)); };
    // A missing quantity or cost counts as nought, so the line still shows with a zero total.
    const double total = column("COST").toDouble() * column("QTY").toDouble();
    return {{QStringLiteral("REFID"), column("HOSPID").toLongLong()},
            {QStringLiteral("QTY"), column("QTY")},
            {QStringLiteral("UNITDESCRIPTION"), column("UNIT")},
            {QStringLiteral("COST"), column("COST")},
            {QStringLiteral("DRUGCODE"), column("DRUGCODE")},
            {QStringLiteral("DRUGDESCRIPTION"), column("DRUGDESCRIPTION")},
            {QStringLiteral("GENERICDESCRIPTION"), column("GENERIC")},
            {QStringLiteral("STRENGTHDESCRIPTION"), column("STRENGTH")},
            {QStringLiteral("FORMDESCRIPTION"), column("FORM")},
            {QStringLiteral("PACKAGEDESCRIPTION"), column("PACKAGE")},
            {QStringLiteral("FREQ"), column("FREQNAME")},
            {QStringLiteral("ROUTE"), column("ROUTENAME")},
            {QStringLiteral("FREQID"), column("FREQUENCYID")},
            {QStringLiteral("ROUTEID"), column("ROUTEID")},
            {QStringLiteral("ID"), column("ID")},
            {QStringLiteral("TOTAL"), total},
            {QStringLiteral("DOSAGE"), column("DOSSAGE")},
            {QStringLiteral("ISMANUAL"), column("ISMANUAL")},
            {QStringLiteral("INVID"), column("INVID")},
            {QStringLiteral("NOGENERIC"), QStringLiteral("N")}};
}

void loadStoredMedicineRecord(Tdm_1& dm, qint64 admissionId, const MedicineLoadProgress& progress)
{
    Query& stored = dm.brw_Drugs;
    retarget(stored, conditions::liveDrugs(admissionId));
    dm.tb_Drugs.emptyTable();
    // Reloading throws away drops queued by an earlier generation, together with the lines they
    // came from.
    dm.tb_DrugsToCancel.clear();
    const int count = stored.recordCount();
    for (int row = 0; row < count; ++row) {
        dm.tb_Drugs.appendRow(storedMedicineLine(stored, row));
        if (progress)
            progress(row + 1, count);
    }
    dm.tb_Drugs.first();
}

namespace {

// Stored column <- tb_Drugs field.
constexpr std::pair<const char*, const char*> kStoredFromLine[] = {
    {"QTY", "QTY"},
    {"DOSSAGE", "DOSAGE"},
    {"FREQUENCYID", "FREQID"},
    {"ROUTEID", "ROUTEID"},
    {"FREQNAME", "FREQ"},
    {"ROUTENAME", "ROUTE"},
    {"COST", "COST"},
    {"UNIT", "UNITDESCRIPTION"},
    {"STRENGTH", "STRENGTHDESCRIPTION"},
    {"FORM", "FORMDESCRIPTION"},
    {"PACKAGE", "PACKAGEDESCRIPTION"},
    {"DRUGCODE", "DRUGCODE"},
    {"GENERIC", "GENERICDESCRIPTION"},
    {"DRUGDESCRIPTION", "DRUGDESCRIPTION"},
    {"INVID", "INVID"},
};

} // namespace

// Null passes through, so a null stays null rather than becoming an empty text or 0. Example:
// "PARACETAMOL" into a String of size 5 gives "PARAC", and 3.14159 into a Decimal gives 3.14. A
// size of 0 or less leaves the text whole.
QVariant fitted(const FieldDef& column, const QVariant& value)
{
    if (value.isNull())
        return value;
    switch (column.type) {
    case FieldType::String:
    case FieldType::FixedString:
        return column.size > 0 ? QVariant(value.toString().left(column.size)) : value;
    case FieldType::Decimal:
        return std::round(value.toDouble() * 100.0) / 100.0;
    default:
        return value;
    }
}

// A code of blanks counts as empty. Uncoded lines carry "0" as their code, so the NOGENERIC test
// is what keeps them out.
bool isStorableDrugLine(const QString& drugCode, const QString& noGeneric)
{
    return !drugCode.trimmed().isEmpty() && noGeneric != QLatin1String("Y");
}

int saveMedicineRecord(Tdm_1& dm, qint64 admissionId, qint64 userId, QStringList* removedElsewhere)
{
    const MemTable& lines = dm.tb_Drugs;
    Query& stored = dm.qry_Drugs;
    Transaction transaction(dm.db_1);
    // One read of the admission's stored lines, cancelled ones included, so every line finds
    // its row by ID without a statement of its own, and a row cancelled elsewhere is seen so.
    retarget(stored, conditions::byAdmission(QStringLiteral("HOSPID"), admissionId));
    // locate moves qry_Drugs onto the matching row, and the edit() that follows works on that row.
    // Nothing may move the cursor between the two calls.
    const auto liveRow = [&stored](const QVariant& id) {
        return stored.locate(QStringLiteral("ID"), id) && stored.text(QStringLiteral("CANCELLED")) != QLatin1String("Y");
    };

    if (!dm.tb_DrugsToCancel.isEmpty()) {
        // One server time stamps every cancellation of this save.
        const QDateTime now = dm.serverNow();
        for (qint64 id : dm.tb_DrugsToCancel) {
            if (!liveRow(id))
                continue; // already cancelled: its stamps say who did it and when
            stored.edit();
            stored.setValue(QStringLiteral("CANCELLED"), QStringLiteral("Y"));
            stored.setValue(QStringLiteral("CANCELLEDBY"), userId);
            stored.setValue(QStringLiteral("CANCELLEDDATETIME"), now);
            stored.post();
        }
    }

    int written = 0;
    QStringList gone;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const auto at = [&](const char* field) { return lines.valueAt(row, QLatin1String(field)); };
        if (!isStorableDrugLine(at("DRUGCODE").toString(), at("NOGENERIC").toString()))
            continue;
        const QVariant id = at("ID");
        // A line without ID is new and is appended. One whose row is found live is edited in
        // place.
        if (id.isNull()) {
            stored.append();
        } else if (liveRow(id)) {
            stored.edit();
        } else {
            // Removed meanwhile: storing it anew would bring back what another user took off.
            gone << at("GENERICDESCRIPTION").toString().trimmed();
            continue;
        }
        for (const auto& [column, field] : kStoredFromLine)
            stored.setValue(QLatin1String(column), fitted(stored.field(QLatin1String(column)), at(field)));
        // The admission and "N" are set on every written line, so an edited row stays live and
        // attached to this admission.
        stored.setValue(QStringLiteral("HOSPID"), QVariant::fromValue<qlonglong>(admissionId));
        stored.setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
        stored.post();
        ++written;
    }
    // Posted rows are sent with applyUpdates before the commit.
    stored.applyUpdates();
    transaction.commit();
    // Reached only after the commit, so queued cancellations survive a save that fails before it.
    dm.tb_DrugsToCancel.clear();
    // The caller's list is replaced, not added to.
    if (removedElsewhere)
        *removedElsewhere = gone;
    return written;
}

QString removedElsewhereNotice(const QStringList& generics)
{
    // Each name is on its own CRLF-ended line, after a blank line.
    return QStringLiteral("These medicines were removed from the record on another workstation and stay removed:"
                          "\r\n\r\n%1")
        .arg(generics.join(QStringLiteral("\r\n")));
}

} // namespace qor
