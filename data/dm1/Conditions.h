#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace qor {

class Dialect;

// A complete WHERE clause for a query's condition line, with every value bound by name.
struct Condition {
    QString text;
    QVariantMap params;
};

// The conditions callers put on the data module's queries. Ids are bound as whole numbers;
// searched text is bound with the surrounding "%" so the user's own wildcards keep working.
namespace conditions {

Condition none();                 // empty condition line: the whole table
Condition noRows();               // opens an editing query empty, ready to append
Condition byId(qint64 id);
// keyColumn is one of the admission-key columns (HOSPRECID, HOSPITALRECORDID, HOSP.ID, ...);
// anything else throws DbError, since it becomes part of the SQL text.
Condition byAdmission(const QString& keyColumn, qint64 admissionId);

// Clinical summary
Condition postedSummary(qint64 admissionId);
Condition heldByOtherUser(qint64 admissionId, qint64 userId);

// Admission
Condition liveAdmission(qint64 admissionId); // qry_HospRec, alias H
Condition companyRow();                      // SYS_COMPANYLIST, the hospital's own row

// Users and physicians
Condition notCancelled();
Condition userNameLike(const QString& text);
Condition userLogin(const QString& login, const QString& password);   // qry_User, active users only
Condition signIn(const QString& login, const QString& password);      // brw_User
Condition physicianUsers();                                           // brw_QOR
// Any user but exceptId (0 for a new one) signing in with this name, cancelled or not,
// ignoring case and trailing blanks.
Condition loginNameInUse(const QString& login, qint64 exceptId);      // brw_LoginName

// ICD codes and an admission's diagnoses
Condition liveDiagnoses(qint64 admissionId);
Condition icdCodeLike(const QString& text);
Condition icdDescriptionLike(const QString& text);

// Orders and medicine record
Condition liveDocOrders(qint64 admissionId);
Condition validatedDocOrders(qint64 admissionId);
// USERADMIN: the users who created the admission's live orders, cancelled users too.
Condition orderCreators(qint64 admissionId);
Condition liveDrugs(qint64 admissionId);

// Pharmacy aggregates and lines
Condition codedItemsSold(qint64 admissionId);    // brw_Items
Condition uncodedItemsSold(qint64 admissionId);  // brw_NoGeneric
Condition codedItemsReturned(qint64 admissionId);   // brw_ReturnItems
Condition uncodedItemsReturned(qint64 admissionId); // brw_RetNoGeneric
Condition itemSales(qint64 admissionId, qint64 itemId);   // brw_Charges
Condition itemReturns(qint64 admissionId, qint64 itemId); // brw_Return

// Libraries
Condition liveStockItems();  // brw_Cost
Condition manualMedicines(); // brw_MaxCode
Condition liveNamedEntries(); // brw_Frequency, brw_Route

} // namespace conditions

// The patient list: admissions admitted (admittedMode, still in the ward) or discharged
// between from 00:00 and to 23:59:00, whose last name (filterIndex 0), first name (1) or
// admission number (anything else) contains searchText. alias is the admission table's
// alias in the query the condition goes to ("D" for brw_IpdList, "HOSP" for brw_RFA).
Condition ipdListCondition(bool admittedMode, const QDate& from, const QDate& to, int filterIndex,
                           const QString& searchText, const QString& alias, const Dialect& dialect);

} // namespace qor
