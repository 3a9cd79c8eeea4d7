#pragma once
#include "RowWriter.h"

#include <QDateTime>
#include <QVector>

// What the demo admissions are, decided once and then written by area.
namespace qor::hisdb::demo {

enum class SummaryState { None, Draft, Posted, Unposted, TwoRows, HeldElsewhere };

struct Clinical {
    const char* diagnosis;      // admitting and principal diagnosis
    const char* complaint;      // chief complaint
    const char* history;        // history of present illness
    const char* icd;            // code of HIS_ICDCODE for the diagnosis record
    int caseRate;               // HIS_PHICCASELIST.ID
    bool female, obstetric, newborn;
};

struct Admission {
    int id = 0;
    int index = 0;
    QDateTime admitted, discharged; // discharged null while admitted
    int disposition = 0;            // 0: none
    bool cancelled = false;
    bool male = true;
    int age = 0;
    QString lastName, firstName, middleName;
    int physician = 1;              // HIS_PHYSICIANSLIST.ID of the attending physician
    const Clinical* clinical = nullptr;
    SummaryState summary = SummaryState::None;
    QDateTime postedAt;             // for posted and unposted summaries
};

QVector<Admission> planAdmissions(const QDate& today);
void writeAdmissions(RowWriter& w, const QVector<Admission>& plan);
void writeSummaries(RowWriter& w, const QVector<Admission>& plan);
void writeOrdersAndDiagnoses(RowWriter& w, const QVector<Admission>& plan);
void writeSupplementaryDocuments(RowWriter& w, const QVector<Admission>& plan);
void writePharmacy(RowWriter& w, const QVector<Admission>& plan);

// The admission whose pharmacy record shows every case the medicine record must handle.
inline constexpr int kPharmacyShowcase = 1014;

} // namespace qor::hisdb::demo
