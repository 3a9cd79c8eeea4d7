#pragma once
#include <QString>
#include <QtGlobal>

namespace qor {

class Database;

// Drugs the medicine library lacks are filed in it under a code this program makes: the
// first five characters of the description, blanks trimmed first, in upper case, followed by
// a number of at least five digits.
QString manualDrugPrefix(const QString& description);
QString manualDrugCode(const QString& prefix, qint64 number);

// The next free number after the prefix: one more than the highest number of the library's
// codes that are the prefix followed by digits only; 0 when there is none.
qint64 nextManualDrugNumber(Database& db, const QString& prefix);

// Files the drug in LIB_MEDICINE (its trimmed description as description and generic name,
// ISMANUAL "Y") under the next free code and returns the code; empty text, and nothing
// filed, for a blank description. When another workstation takes the same code first, the
// next number is tried, each attempt in a transaction of its own.
QString fileManualDrug(Database& db, const QString& description);

} // namespace qor
