#pragma once
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

class Tdm_1;

namespace qor {

class Dataset;
struct FieldDef;

// Told after each loaded line (1-based) with the line count, so that a window can show its
// progress; the data module itself shows none.
using MedicineLoadProgress = std::function<void(int line, int count)>;

// Replaces tb_Drugs with the medicine record stored for the admission: its HIS_PHICDRUGS
// lines that are not cancelled, in ID order, each with the total its quantity and unit cost
// make. The editor's view of the record and the headless print both read it this way.
void loadStoredMedicineRecord(Tdm_1& dm, qint64 admissionId, const MedicineLoadProgress& progress = {});

// The tb_Drugs line of one stored HIS_PHICDRUGS row (of brw_Drugs or qry_Drugs).
QVariantMap storedMedicineLine(const Dataset& stored, int row);

// A value as its column can hold it: text cut to the column's width, money to cents.
QVariant fitted(const FieldDef& column, const QVariant& value);

// Whether a line of tb_Drugs is one the record stores: it has a drug code and its pharmacy
// item is tagged with one.
bool isStorableDrugLine(const QString& drugCode, const QString& noGeneric);

// Stores the lines of tb_Drugs that carry a drug code into HIS_PHICDRUGS and cancels the
// stored lines generation took off (tb_DrugsToCancel), all in one transaction: on any error
// nothing of it is stored and tb_Drugs keeps the user's lines as they were. Texts longer
// than their columns are cut to fit. A line whose stored row has vanished, or was cancelled
// meanwhile (removed on another workstation), is not stored again: it stays removed, and its
// generic name is added to removedElsewhere when given. Returns how many lines were written.
// The caller reloads the record afterwards.
int saveMedicineRecord(Tdm_1& dm, qint64 admissionId, qint64 userId, QStringList* removedElsewhere = nullptr);

// The warning naming the lines another workstation removed while they were open here.
QString removedElsewhereNotice(const QStringList& generics);

} // namespace qor
