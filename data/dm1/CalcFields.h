#pragma once
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace qor {

class Dataset;

// The rules behind the data module's calculation handlers, as plain functions: each reads
// the stored columns of one row (column name -> value) and returns the calculated fields it
// sets. A calculated field it leaves out stays empty.
namespace calc {

using CalcRow = QVariantMap;

// The patient list's calculation, run for every listed row: DISPOSITION, ADRESS, PATNAME,
// TRANSYES/TRANSNO, DATE, ADMITTED, MEDABSDISCHARGE and CF4POSTED. The fields are resolved
// once, for the dataset it is made for; dates repeat from row to row, so their texts are kept
// and shared.
class IpdListCalc {
public:
    explicit IpdListCalc(const Dataset& list);
    // Calculates the row being calculated. CF4POSTED is the admission's state in the status
    // look-up (brw_RFAStatus or any dataset with HOSPITALRECORDID and CF4POSTED, first row
    // first); returns it, or an empty text while the look-up is closed.
    QString calculate(Dataset& list, const Dataset& status);

private:
    const QString& dateText(const QDate& date);
    QString stateOf(const Dataset& status, const QVariant& admissionId);

    int id_, last_, first_, middle_, admitted_, discharged_, transReason_, dispositionId_;
    int street_, barangay_, city_, province_, zip_;
    int patName_, transYes_, transNo_, date_, admittedText_, medAbs_, state_, disposition_, address_;
    const Dataset* status_ = nullptr;
    int statusKey_ = -1, statusPosted_ = -1;
    QHash<qint64, QString> dates_;
};

// Adds one listed admission's state to the counters of the list.
void countState(const QString& state, int& posted, int& draft, int& empty);

// The same rules for one row given as column name -> value (CF4POSTED left out).
CalcRow brw_IpdListCalcFields(const CalcRow& row);
// "Y" posted, "N" draft, "E" no summary, from the first (lowest CF4.ID) row of the admission
// in a status look-up; empty while the look-up is closed.
QString summaryState(const Dataset& status, const QVariant& admissionId);
QString dispositionName(const QVariant& dispositionId);

// Printed-form boxes of the admission: date and time digits, markers, MI, time texts.
CalcRow brw_PatientCalcFields(const CalcRow& row);
// "hh:nn AM" on the 12-hour clock (midnight is 12).
QString timeText12(const QTime& t);

// ADDRESS from the non-empty parts, upper-cased, ", " between them (none after PROVINCE).
QString composeAddress(const QString& street, const QString& barangay, const QString& city,
                       const QString& province);
CalcRow brw_HCICalcFields(const CalcRow& row);    // ADDRESS, ACC1 ... ACC9
CalcRow qry_HospRecCalcFields(const CalcRow& row); // ADDRESS, GENDER

CalcRow qry_RFACalcFields(const CalcRow& row); // OBGYN_NAY

// NAME of the qry_User row with that ID; empty when the list is closed, the id null or unknown.
QString createdByName(const Dataset& qry_User, const QVariant& userId);
CalcRow qry_DisSumCalcFields(const CalcRow& row, const Dataset& qry_User); // by CREATEDBYID
CalcRow qry_PCRCalcFields(const CalcRow& row, const Dataset& qry_User);    // by CREATEDBY
// DATE: the creation date, or the server's date for a row not created yet.
CalcRow qry_MedAbsCalcFields(const CalcRow& row, const std::function<QDateTime()>& serverNow);

CalcRow brw_DocOrderCalcFields(const CalcRow& row); // ORDEREDON

// The workstation's number format, thousands separators always shown.
QLocale workstationLocale();
// DQTY, TOTALCOST, DOSAGEDESC of a medicine line; DOSAGEDESC leaves out blank parts.
CalcRow tb_DrugsCalcFields(const CalcRow& row, const QLocale& locale = workstationLocale());

CalcRow qry_UserCalcFields(const CalcRow& row); // ISDOCTOR

} // namespace calc
} // namespace qor
