#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Tdm_1;

namespace qor {
class MemTable;
class Query;
} // namespace qor

namespace qor::report {
class Report;
}

// What the templates of the documents besides the CF4 read and the editor's datasets do not
// hold, filled with no window involved, so that the Print button and the headless export
// prepare alike.
namespace qor::forms {

// A date as the form's digit boxes: M1 M2 D1 D2 Y1 Y2 Y3 Y4; empty when there is no date.
QStringList dateDigits(const QDate& date);

// The print image tb_CF3 of the claim-form-3 row in qry_CF3; selects the hospital's own row
// first, so the accreditation boxes are always this hospital's.
void cf3(Tdm_1& dm);

// The seven numbered sections of the medical abstract in qry_MedAbs into tb_MedAbs, each
// text whole.
void MedAbs(Tdm_1& dm);

// The one-row print image of the referral form: qry_refForm's row as the editor holds it and
// the admission's diagnoses (qry_icdrecord), codes and descriptions line by line.
void refForm(Tdm_1& dm, MemTable& tb_refForm);

// The letter of the admission as stored, into the report container's own query.
void refLetter(Query& brw_refLetter, qint64 admissionId);

// The discharge summary's page 1 holds this many lines of the course in the ward; more go to
// page 2.
inline constexpr int kCourseLinesOnPage1 = 4;

// How many lines the course in the ward takes in its page-1 box of frp_DS.
int courseLinesOnPage1(const report::Report& frp_DS, const QString& course);

// Page 1 of the discharge summary, and page 2 only when the course in the ward does not fit
// on page 1; the page numbers and the date of printing follow. Sets every page each time.
void dischargeContinuation(report::Report& frp_DS, const QString& course, const QDate& printed);

} // namespace qor::forms
