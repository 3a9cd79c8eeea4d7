#pragma once
#include "CalcFields.h"
#include "Conditions.h"
#include "Database.h"
#include "DatasetOperations.h"
#include "DocumentDatasets.h"
#include "HospitalDatasets.h"
#include "OrderDatasets.h"
#include "PharmacyDatasets.h"
#include "SummaryDatasets.h"
#include "UserDatasets.h"

#include <QElapsedTimer>

namespace qor::dm1 {

// Comes first among the data module's parts so the connection exists before any query.
struct DataModuleConnection {
    DataModuleConnection();
    Database db_1;
};

} // namespace qor::dm1

// The data module: the one connection, every dataset of the catalogue and the calculation
// handlers. Windows drive these datasets; they never build queries of their own.
class Tdm_1 : public qor::dm1::DataModuleConnection,
              public qor::dm1::SummaryDatasets,
              public qor::dm1::DocumentDatasets,
              public qor::dm1::HospitalDatasets,
              public qor::dm1::OrderDatasets,
              public qor::dm1::PharmacyDatasets,
              public qor::dm1::UserDatasets {
public:
    Tdm_1();
    Tdm_1(const Tdm_1&) = delete;
    Tdm_1& operator=(const Tdm_1&) = delete;

    // Patient-list counters of the last search.
    int posted = 0;
    int draft = 0;
    int empty = 0;
    bool promptSaveDrugs = false; // the next medicine-record save reports its outcome
    // Stored medicine lines that generation took off the record (everything of the item was
    // returned); the next save of the record cancels them.
    QVector<qint64> tb_DrugsToCancel;

    void resetCounters() { posted = draft = empty = 0; }

    // Every dataset of the module, and one by its name (null when unknown): what the report
    // set and tools that work by name use.
    const QList<qor::Dataset*>& datasets() const { return all_; }
    qor::Dataset* dataset(const QString& name) const;

    // The server's clock: closes and reopens brw_ServerDateTime and returns its NOW.
    QDateTime serverNow();
    // The same through another clock query (the doctor's orders read brw_ST).
    QDateTime readClock(qor::Query& clock);
    // The server's time for what is only shown (the date of a new abstract): the last reading
    // carried forward by the time elapsed here since, read afresh when older than some minutes.
    QDateTime shownServerNow();

    // Stamps the row being edited: a new row gets the created pair, a changed row the updated
    // pair, with userId and one reading of the server clock.
    void stamp(qor::Dataset& dataset, qint64 userId, const qor::StampColumns& created,
               const qor::StampColumns& updated, qor::Query* clock = nullptr);
    // Writes one stamp whatever the row's state (posting, record holder, validation, cancel).
    void stampWith(qor::Dataset& dataset, qint64 userId, const qor::StampColumns& columns,
                   qor::Query* clock = nullptr);

    // Reads the admission into brw_IpdAdmission afresh, its summary state included (brw_RFA
    // is narrowed to the admission's summaries for that).
    void openIpdAdmission(qint64 admissionId);

    // The patient-list condition with this connection's dialect.
    qor::Condition ipdListCondition(bool admittedMode, const QDate& from, const QDate& to, int filterIndex,
                                    const QString& searchText, const QString& alias) const;

    // Calculation handlers, wired to their datasets at construction.
    void brw_IpdListCalcFields(qor::Dataset& DataSet);
    void brw_IpdAdmissionCalcFields(qor::Dataset& DataSet); // as the list's, counting nothing
    void brw_PatientCalcFields(qor::Dataset& DataSet);
    void brw_HCICalcFields(qor::Dataset& DataSet);
    void qry_HospRecCalcFields(qor::Dataset& DataSet);
    void qry_RFACalcFields(qor::Dataset& DataSet);
    void qry_DisSumCalcFields(qor::Dataset& DataSet);
    void qry_PCRCalcFields(qor::Dataset& DataSet);
    void qry_MedAbsCalcFields(qor::Dataset& DataSet);
    void brw_DocOrderCalcFields(qor::Dataset& DataSet);
    void tb_DrugsCalcFields(qor::Dataset& DataSet);
    void qry_UserCalcFields(qor::Dataset& DataSet);

private:
    QList<qor::Dataset*> all_;
    QDateTime lastClock_;
    QElapsedTimer sinceClock_;
    qor::calc::IpdListCalc ipdListCalc_{brw_IpdList};
};

// The single instance, created first at start-up.
extern Tdm_1* dm_1;
