/*
 * Drives manual medicine entry on the data module: it opens the library lists, starts a blank
 * qry_Drugs row, describes a chosen drug from the loaded libraries and stores the row.
 * addManualMedicine validates the row and fills its derived columns from the boxes and libraries.
 * It then posts and applies the row inside a transaction on db_1, and only after the commit
 * appends the stored line to tb_Drugs. Every look-up scans rows already loaded, and a look-up
 * against a closed list finds nothing; openManualMedicineEntry opens the lists.
 */
#include "ManualMedicine.h"

#include "MedicineRecord.h"
#include "Tdm_1.h"
#include "Transaction.h"

namespace qor {

namespace {

QVariant nonEmpty(const QVariant& v)
{
    // Blank or whitespace-only values become null, so describeFromLibrary reports an empty code as
    // missing.
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}

bool positive(const QVariant& v) { return !v.isNull() && v.toDouble() > 0; }

// The id of a live list entry by its name, ignoring case; null when it is not on the list.
QVariant idOfName(const Query& list, const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty() || !list.isOpen())
        return {};
    // When names repeat, the first matching row wins.
    for (int r = 0; r < list.recordCount(); ++r)
        if (list.valueAt(r, QStringLiteral("NAME")).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return list.valueAt(r, QStringLiteral("ID"));
    return {};
}

bool inRecord(const MemTable& lines, const QString& drugCode)
{
    if (!lines.isOpen())
        return false;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (lines.valueAt(r, QStringLiteral("DRUGCODE")).toString().trimmed().compare(drugCode, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void openManualMedicineEntry(Tdm_1& dm)
{
    for (Query* library : {&dm.brw_Generic, &dm.brw_Unit, &dm.brw_Strength, &dm.brw_Form, &dm.brw_Package,
                           &dm.brw_Salt, &dm.brw_Medicine})
        retarget(*library, conditions::none());
    retarget(dm.brw_Frequency, conditions::liveNamedEntries());
    retarget(dm.brw_Route, conditions::liveNamedEntries());
    retarget(dm.brw_Cost, conditions::liveStockItems());
    // QTY starts at 1 only here; nextManualMedicineEntry leaves it as the fresh row has it.
    nextManualMedicineEntry(dm);
    dm.qry_Drugs.setValue(QStringLiteral("QTY"), 1);
}

void nextManualMedicineEntry(Tdm_1& dm)
{
    // Re-targeting to no rows clears any earlier entry before the blank row is appended.
    retarget(dm.qry_Drugs, conditions::noRows());
    dm.qry_Drugs.append();
}

LibraryDescription describeFromLibrary(const Tdm_1& dm, const QVariant& drugCode)
{
    LibraryDescription d;
    const Query& medicines = dm.brw_Medicine;
    // m stays -1 for a null code or a closed medicine list, and the result then has found false
    // and every value null.
    const int m = drugCode.isNull() || !medicines.isOpen() ? -1 : medicines.findRow(QStringLiteral("DRUGCODE"), drugCode);
    if (m < 0)
        return d;
    d.found = true;
    const auto code = [&](const char* column) { return nonEmpty(medicines.valueAt(m, QLatin1String(column))); };
    if (const QVariant generic = code("GENCODE"); !generic.isNull() && dm.brw_Generic.isOpen()) {
        const int g = dm.brw_Generic.findRow(QStringLiteral("GENERICCODE"), generic);
        if (g >= 0)
            d.generic = dm.brw_Generic.valueAt(g, QStringLiteral("GENERICDESCRIPTION"));
    }
    d.saltCode = code("SALTCODE");
    d.strengthCode = code("STRENGTHCODE");
    d.formCode = code("FORMCODE");
    d.unitCode = code("UNITCODE");
    d.packageCode = code("PACKAGECODE");
    if (dm.brw_Cost.isOpen()) {
        // Cost is matched on MEDICINECODE with the drug code exactly as passed.
        const int c = dm.brw_Cost.findRow(QStringLiteral("MEDICINECODE"), drugCode);
        if (c >= 0)
            d.cost = dm.brw_Cost.valueAt(c, QStringLiteral("PRICE1"));
    }
    return d;
}

ManualMedicineOutcome addManualMedicine(Tdm_1& dm, qint64 admissionId, const DescriptiveTexts& boxes)
{
    Query& row = dm.qry_Drugs;
    if (!row.isOpen())
        return ManualMedicineOutcome::NoDrug;
    if (!row.isEditing())
        row.edit(); // a save that failed left its row posted in the cache: carry on with it
    // The checks run in this order, and each returns before anything is written. A row with no
    // code therefore reports NoDrug even when its quantity is also zero.
    const QString code = row.text(QStringLiteral("DRUGCODE")).trimmed();
    if (code.isEmpty())
        return ManualMedicineOutcome::NoDrug;
    if (!positive(row.value(QStringLiteral("QTY"))))
        return ManualMedicineOutcome::QuantityNotPositive;
    if (!positive(row.value(QStringLiteral("COST"))))
        return ManualMedicineOutcome::CostNotPositive;
    if (inRecord(dm.tb_Drugs, code))
        return ManualMedicineOutcome::AlreadyInRecord;

    const auto put = [&row](const char* column, const QString& text) {
        if (!text.isEmpty())
            row.setValue(QLatin1String(column), text);
    };
    // A blank box leaves the row's value as it was.
    put("STRENGTH", boxes.strength);
    put("FORM", boxes.form);
    put("UNIT", boxes.unit);
    put("PACKAGE", boxes.package);
    // STRENGTH "500 mg" with an empty FORM gives "500 mg"; when both are empty, DOSSAGE is null.
    const QString dosage = (row.text(QStringLiteral("STRENGTH")) + QLatin1Char(' ') + row.text(QStringLiteral("FORM")))
                               .trimmed();
    row.setValue(QStringLiteral("DOSSAGE"), dosage.isEmpty() ? QVariant() : QVariant(dosage));
    row.setValue(QStringLiteral("HOSPID"), QVariant::fromValue<qlonglong>(admissionId));
    const Query& medicines = dm.brw_Medicine;
    if (const int m = medicines.isOpen() ? medicines.findRow(QStringLiteral("DRUGCODE"), code) : -1; m >= 0) {
        row.setValue(QStringLiteral("ISMANUAL"), medicines.valueAt(m, QStringLiteral("ISMANUAL")));
        row.setValue(QStringLiteral("DRUGDESCRIPTION"), medicines.valueAt(m, QStringLiteral("DRUGDESCRIPTION")));
    }
    // A drug filed by hand has no generic: its description names it, as one without a
    // generic is named when the record is generated.
    if (row.text(QStringLiteral("ISMANUAL")) == QLatin1String("Y")
        || row.text(QStringLiteral("GENERIC")).trimmed().isEmpty())
        row.setValue(QStringLiteral("GENERIC"), row.value(QStringLiteral("DRUGDESCRIPTION")));
    row.setValue(QStringLiteral("FREQUENCYID"), idOfName(dm.brw_Frequency, row.text(QStringLiteral("FREQNAME"))));
    row.setValue(QStringLiteral("ROUTEID"), idOfName(dm.brw_Route, row.text(QStringLiteral("ROUTENAME"))));
    row.setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
    // Each stored field's value goes through fitted before the post; key, read-only and calculated
    // fields are left alone.
    for (const FieldDef& f : row.fields())
        if (!f.calculated && !f.readOnly && !f.key)
            row.setValue(f.name, fitted(f, row.value(f.name)));

    // If post or applyUpdates throws, the commit is skipped and tb_Drugs gets no line.
    Transaction transaction(dm.db_1);
    row.post();
    row.applyUpdates();
    transaction.commit();

    MemTable& lines = dm.tb_Drugs;
    if (!lines.isOpen())
        lines.open();
    // The line is built from the posted row, and last() moves tb_Drugs onto it.
    lines.appendRow(storedMedicineLine(row, row.recNo()));
    lines.last();
    return ManualMedicineOutcome::Stored;
}

} // namespace qor
