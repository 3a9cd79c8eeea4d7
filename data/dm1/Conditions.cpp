/*
 * Builds the WHERE clauses for the data module's queries as Condition values: text with named
 * placeholders plus the map of their values. Most admission filters go through admissionAnd, which
 * writes "WHERE <column> = :ADMISSIONID" and binds the id as a 64-bit whole number. The rest are
 * written out by hand. retarget then puts a Condition into a query's condition line, and several
 * functions here reuse or extend another's result.
 */
#include "Conditions.h"

#include "DbError.h"
#include "Dialect.h"

#include <QDateTime>
#include <QSet>

namespace qor {

namespace {

// qlonglong makes the driver bind an integer, not a double or a text.
QVariant idValue(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// Bound with the surrounding "%" only: wildcards typed by the user stay wildcards.
QVariant containing(const QString& text) { return QString(QLatin1Char('%') + text + QLatin1Char('%')); }

// rest is glued right after the placeholder, so it must start with a blank. With column "HOSPID"
// and rest " and CANCELLED ='N'", the text is "WHERE HOSPID = :ADMISSIONID and CANCELLED ='N'".
Condition admissionAnd(const QString& column, const QString& rest, qint64 admissionId)
{
    return {QStringLiteral("WHERE %1 = :ADMISSIONID%2").arg(column, rest),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}}};
}

} // namespace

namespace conditions {

Condition none() { return {}; }

// Opens the query with no rows only while no stored row has ID 0.
Condition noRows() { return {QStringLiteral("WHERE ID = 0"), {}}; }

Condition byId(qint64 id)
{
    return {QStringLiteral("WHERE ID = :ID"), {{QStringLiteral("ID"), idValue(id)}}};
}

Condition byAdmission(const QString& keyColumn, qint64 admissionId)
{
    // The column name is written into the statement, so only known key columns pass.
    static const QSet<QString> keys = {
        QStringLiteral("HOSPITALRECORDID"), QStringLiteral("HOSPRECID"),
        QStringLiteral("HOSPITALRECNO"),    QStringLiteral("HOSPID"),
        QStringLiteral("REFID"),            QStringLiteral("HOSP.ID"),
        QStringLiteral("D.ID"),             QStringLiteral("H.ID"),
        QStringLiteral("HIS_ROOMRECORD.HOSPITALRECORDID"),
    };
    // The key is trimmed and upper-cased before the check, so " hosp.id" passes and is written as
    // "HOSP.ID". Any other name throws before any text is built.
    const QString key = keyColumn.trimmed().toUpper();
    if (!keys.contains(key))
        throw DbError(QStringLiteral("'%1' is not an admission key column").arg(keyColumn));
    return admissionAnd(key, QString(), admissionId);
}

Condition postedSummary(qint64 admissionId)
{
    return admissionAnd(QStringLiteral("HOSPITALRECORDID"), QStringLiteral(" AND CF4POSTED = 'Y'"), admissionId);
}

// Matches the admission's unposted summary (CF4POSTED 'N' or null) whose holder is set and is not
// userId. A row with no holder, or held by this user, does not match. The second placeholder is
// added to the map admissionAnd returns.
Condition heldByOtherUser(qint64 admissionId, qint64 userId)
{
    Condition c = admissionAnd(QStringLiteral("HOSPITALRECORDID"),
                               QStringLiteral(" AND (RECORDHOLDERID <> :USERID AND RECORDHOLDERID IS NOT NULL)"
                                              " AND (CF4POSTED = 'N' OR CF4POSTED IS NULL)"),
                               admissionId);
    c.params.insert(QStringLiteral("USERID"), idValue(userId));
    return c;
}

Condition liveAdmission(qint64 admissionId)
{
    return admissionAnd(QStringLiteral("H.ID"), QStringLiteral(" AND H.CANCELLED = 'N'"), admissionId);
}

Condition companyRow() { return {QStringLiteral("WHERE ID = 1"), {}}; }

Condition notCancelled() { return {QStringLiteral("WHERE CANCELLED = 'N'"), {}}; }

Condition userNameLike(const QString& text)
{
    // Only active users. For example, text "ann" is bound as "%ann%".
    return {QStringLiteral("WHERE NAME LIKE :TEXT AND CANCELLED = 'N'"),
            {{QStringLiteral("TEXT"), containing(text)}}};
}

// The hospital's server ignores trailing blanks when it compares text (and stores these
// columns blank-padded); the other engines do not, so the blanks go before binding.
static QString withoutTrailingBlanks(const QString& s)
{
    // Only spaces are cut, and only at the end: "ana  " becomes "ana", while leading blanks and
    // tabs stay.
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Login and password both lose trailing blanks, so "secret " and "secret" sign in alike.
Condition userLogin(const QString& login, const QString& password)
{
    // A cancelled user can do nothing, changing the password included.
    return {QStringLiteral("where LOGINNAME = :LOGIN and LOGINPASSWORD = :PASSWORD and CANCELLED = 'N'"),
            {{QStringLiteral("LOGIN"), withoutTrailingBlanks(login)},
             {QStringLiteral("PASSWORD"), withoutTrailingBlanks(password)}}};
}

// The stored name is cut by RTRIM and upper-cased in SQL, and the bound name is cut and
// upper-cased here. "Admin " therefore binds as "ADMIN" and matches a stored "admin   ".
Condition loginNameInUse(const QString& login, qint64 exceptId)
{
    // Upper-cased on both sides: the column ignores case on some engines only once trimmed.
    return {QStringLiteral("WHERE UPPER(RTRIM(LOGINNAME)) = :LOGIN AND ID <> :ID"),
            {{QStringLiteral("LOGIN"), withoutTrailingBlanks(login).toUpper()},
             {QStringLiteral("ID"), idValue(exceptId)}}};
}

Condition signIn(const QString& login, const QString& password)
{
    // The same test as userLogin, with the columns qualified by USERADMIN for a query that joins
    // other tables.
    return {QStringLiteral("where USERADMIN.LOGINNAME = :LOGIN and USERADMIN.LOGINPASSWORD = :PASSWORD"
                           " and USERADMIN.Cancelled = 'N'"),
            {{QStringLiteral("LOGIN"), withoutTrailingBlanks(login)},
             {QStringLiteral("PASSWORD"), withoutTrailingBlanks(password)}}};
}

Condition physicianUsers() { return {QStringLiteral("WHERE PFID > 0 AND CANCELLED = 'N'"), {}}; }

// The admission key of this table is a single-precision column: the id is bound as a whole
// number, never passed through a float or text, so the comparison cannot round it.
Condition liveDiagnoses(qint64 admissionId)
{
    // A null CANCELLED counts as live here, unlike in notCancelled.
    return admissionAnd(QStringLiteral("HOSPITALRECORDID"), QStringLiteral(" AND (CANCELLED = 'N' OR CANCELLED IS NULL)"),
                        admissionId);
}

Condition icdCodeLike(const QString& text)
{
    // Only the column is upper-cased in SQL. searchIcdCodes upper-cases the text before calling,
    // which makes the search ignore case.
    return {QStringLiteral("WHERE UPPER(Code) Like :TEXT AND CANCELLED ='N'"),
            {{QStringLiteral("TEXT"), containing(text)}}};
}

Condition icdDescriptionLike(const QString& text)
{
    return {QStringLiteral("WHERE UPPER(Description) Like :TEXT AND CANCELLED ='N'"),
            {{QStringLiteral("TEXT"), containing(text)}}};
}

Condition liveDocOrders(qint64 admissionId)
{
    // Written by hand because the admission test comes last. validatedDocOrders extends this text,
    // so the two stay in step.
    return {QStringLiteral("where CANCELLED = 'N' and HOSPITALRECNO = :ADMISSIONID"),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}}};
}

Condition validatedDocOrders(qint64 admissionId)
{
    Condition c = liveDocOrders(admissionId);
    // No new placeholder is added, so the parameter map is left as it is.
    c.text += QStringLiteral(" AND VALIDATE = 'Y'");
    return c;
}

Condition orderCreators(qint64 admissionId)
{
    // The outer clause has no CANCELLED test, so users cancelled since they wrote an order are
    // still listed.
    return {QStringLiteral("WHERE ID IN (SELECT CREATEDBY FROM HIS_DOCTORSORDER"
                           " WHERE CANCELLED = 'N' AND HOSPITALRECNO = :ADMISSIONID)"),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}}};
}

Condition liveDrugs(qint64 admissionId)
{
    return admissionAnd(QStringLiteral("HOSPID"), QStringLiteral(" and (CANCELLED ='N' or CANCELLED is null)"),
                        admissionId);
}

Condition codedItemsSold(qint64 admissionId)
{
    // The four pharmacy conditions pair up. Sold and returned lines are each split by whether
    // INV_DESCRIPTION.MEDICINECODE is set. Sales also need a positive QTY and one of the listed
    // transaction types; returns do not.
    return {QStringLiteral("where INV_DESCRIPTION.MEDICINECODE IS NOT NULL AND  HIS_SALES.REFID = :ADMISSIONID"
                           " AND HIS_SALES.CANCELLED = 'N' AND HIS_SALESDETAIL.SOAID = 4"
                           " AND HIS_SALESDETAIL.QTY > 0 AND HIS_SALES.TRANSTYPEID IN (1,2)"),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}}};
}

Condition uncodedItemsSold(qint64 admissionId)
{
    return {QStringLiteral("where INV_DESCRIPTION.MEDICINECODE IS NULL AND  HIS_SALES.REFID = :ADMISSIONID"
                           " AND HIS_SALES.CANCELLED = 'N' AND HIS_SALESDETAIL.SOAID = 4"
                           " AND HIS_SALESDETAIL.QTY > 0 AND HIS_SALES.TRANSTYPEID IN (1,2)"),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}}};
}

Condition codedItemsReturned(qint64 admissionId)
{
    return {QStringLiteral("WHERE HIS_SALESRETURN.REFID = :ADMISSIONID AND INV_DESCRIPTION.MEDICINECODE IS NOT NULL"
                           " AND HIS_SALESRETURN.CANCELLED = 'N' AND HIS_SALESRETURNDETAIL.SOAID = 4"),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}}};
}

Condition uncodedItemsReturned(qint64 admissionId)
{
    return {QStringLiteral("WHERE HIS_SALESRETURN.REFID = :ADMISSIONID AND INV_DESCRIPTION.MEDICINECODE IS NULL"
                           " AND HIS_SALESRETURN.CANCELLED = 'N' AND HIS_SALESRETURNDETAIL.SOAID = 4"),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}}};
}

Condition itemSales(qint64 admissionId, qint64 itemId)
{
    // Both ids are bound as whole numbers. Unlike the aggregates, there is no SOAID or quantity
    // filter, so every live line of the item counts.
    return {QStringLiteral("WHERE HIS_SALES.REFID = :ADMISSIONID AND HIS_SALES.CANCELLED = 'N'"
                           " AND INV_DESCRIPTION.ID = :ITEMID"),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}, {QStringLiteral("ITEMID"), idValue(itemId)}}};
}

Condition itemReturns(qint64 admissionId, qint64 itemId)
{
    return {QStringLiteral("WHERE HIS_SALESRETURN.REFID = :ADMISSIONID AND HIS_SALESRETURN.CANCELLED = 'N'"
                           " AND INV_DESCRIPTION.ID = :ITEMID"),
            {{QStringLiteral("ADMISSIONID"), idValue(admissionId)}, {QStringLiteral("ITEMID"), idValue(itemId)}}};
}

Condition liveStockItems() { return notCancelled(); }

Condition manualMedicines() { return {QStringLiteral("WHERE ISMANUAL = 'Y'"), {}}; }

Condition liveNamedEntries()
{
    // Both a null and an empty NAME are left out.
    return {QStringLiteral("WHERE CANCELLED = 'N' AND (NAME IS NOT NULL AND  NAME <> '')"), {}};
}

} // namespace conditions

Condition ipdListCondition(bool admittedMode, const QDate& from, const QDate& to, int filterIndex,
                           const QString& searchText, const QString& alias, const Dialect& dialect)
{
    // Alias "D" gives columns such as "D.DATETIMEADMITTED", while an empty alias leaves them bare.
    // For example, admittedMode, alias "D", filterIndex 0 and search "cruz" give "WHERE
    // D.DATETIMEADMITTED BETWEEN :DATEFROM AND :DATETO AND D.CANCELLED = 'N' AND D.LASTNAME LIKE
    // :SEARCH AND D.DATETIMEDISCHARGED IS NULL", with SEARCH bound as "%cruz%".
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    const QString dateColumn = a + (admittedMode ? QStringLiteral("DATETIMEADMITTED")
                                                 : QStringLiteral("DATETIMEDISCHARGED"));
    QString nameColumn;
    switch (filterIndex) {
    case 0: nameColumn = a + QStringLiteral("LASTNAME"); break;
    case 1: nameColumn = a + QStringLiteral("FIRSTNAME"); break;
    // The ID column goes through the dialect so that this engine can apply LIKE to it.
    default: nameColumn = dialect.likeOperand(a + QStringLiteral("ID"), true); break;
    }
    QString text = QStringLiteral("WHERE %1 BETWEEN :DATEFROM AND :DATETO AND %2CANCELLED = 'N' AND %3 LIKE :SEARCH")
                       .arg(dateColumn, a, nameColumn);
    // Only admitted mode excludes discharged patients; discharged mode adds no test.
    if (admittedMode)
        text += QStringLiteral(" AND %1DATETIMEDISCHARGED IS NULL").arg(a);
    // The upper bound has minute precision: 23:59:30 on the last day lies outside.
    return {text,
            {{QStringLiteral("DATEFROM"), QDateTime(from, QTime(0, 0))},
             {QStringLiteral("DATETO"), QDateTime(to, QTime(23, 59))},
             {QStringLiteral("SEARCH"), containing(searchText)}}};
}

} // namespace qor
