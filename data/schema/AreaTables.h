#pragma once
#include "Schema.h"

// The tables of each area of the hospital system, gathered by tables().
namespace qor::schema::area {

QList<Table> hospitalTables();  // admissions, their look-ups, the hospital itself
QList<Table> summaryTables();   // the clinical summary
QList<Table> documentTables();  // supplementary documents, referrals, diagnoses
QList<Table> orderTables();     // doctor's orders, medicine record, library, pharmacy
QList<Table> userTables();      // users, physicians, professional-fee records

} // namespace qor::schema::area
