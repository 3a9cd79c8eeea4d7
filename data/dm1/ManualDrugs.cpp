/*
 * Makes codes for drugs filed by hand and inserts them into LIB_MEDICINE. fileManualDrug derives
 * the prefix and asks nextManualDrugNumber for the first unused number, which it finds by scanning
 * existing codes with an escaped LIKE. The insert runs in a transaction, and a failed insert whose
 * code now exists is retried with a fresh number, up to twenty attempts.
 */
#include "ManualDrugs.h"

#include "Database.h"
#include "DbError.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace qor {

namespace {

constexpr int kPrefixLength = 5;
constexpr int kDigits = 5;
constexpr int kAttempts = 20;
// The widths of the library's columns.
constexpr int kDescriptionWidth = 255;
constexpr int kGenericWidth = 500;

// A LIKE pattern for "starts with text", whatever the text holds; '[' is special to SQL Server.
QString startsWithPattern(const QString& text)
{
    // Each of ! % _ [ gets a '!' in front, matching the query's ESCAPE '!'; for example, "A_B"
    // becomes "A!_B%".
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

bool codeExists(Database& db, const QString& code)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM LIB_MEDICINE WHERE DRUGCODE = :CODE"),
                          {{QStringLiteral("CODE"), code}});
    return q.next() && q.value(0).toInt() > 0;
}

} // namespace

QString manualDrugPrefix(const QString& description)
{
    // A description shorter than five characters gives a shorter prefix: " ab " yields "AB".
    return description.trimmed().left(kPrefixLength).toUpper();
}

QString manualDrugCode(const QString& prefix, qint64 number)
{
    // Pads with zeros to at least five digits: prefix PARAC with 42 gives PARAC00042, and with
    // 123456 gives PARAC123456.
    return prefix + QStringLiteral("%1").arg(number, kDigits, 10, QLatin1Char('0'));
}

qint64 nextManualDrugNumber(Database& db, const QString& prefix)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT DRUGCODE FROM LIB_MEDICINE WHERE DRUGCODE LIKE :PATTERN ESCAPE '!'"),
                          {{QStringLiteral("PATTERN"), startsWithPattern(prefix)}});
    qint64 next = 0;
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        // The hospital's server compares codes without regard to case.
        if (!code.startsWith(prefix, Qt::CaseInsensitive) || code.size() == prefix.size())
            continue;
        // Only ASCII digits count, since isDigit also accepts digits of other scripts. A tail too
        // long for qint64 fails toLongLong and is skipped. With PARAC00007, PARAC00012 and PARACX
        // in the library, the result is 13.
        bool digitsOnly = true;
        const QStringView rest = QStringView(code).mid(prefix.size());
        for (const QChar c : rest)
            digitsOnly = digitsOnly && c.isDigit() && c.unicode() < 128;
        bool ok = false;
        const qint64 number = digitsOnly ? rest.toLongLong(&ok) : -1;
        if (ok && number >= next)
            next = number + 1;
    }
    return next;
}

QString fileManualDrug(Database& db, const QString& description)
{
    const QString text = description.trimmed();
    if (text.isEmpty())
        return {};
    const QString prefix = manualDrugPrefix(text);
    for (int attempt = 1;; ++attempt) {
        // Read outside the transaction: the key decides who gets a number, not a lock.
        const QString code = manualDrugCode(prefix, nextManualDrugNumber(db, prefix));
        try {
            Transaction transaction(db);
            db.exec(QStringLiteral("INSERT INTO LIB_MEDICINE (DRUGCODE, DRUGDESCRIPTION, GENERICNAME, ISMANUAL) "
                                   "VALUES (:CODE, :DESCRIPTION, :GENERIC, 'Y')"),
                    {{QStringLiteral("CODE"), code},
                     {QStringLiteral("DESCRIPTION"), text.left(kDescriptionWidth)},
                     {QStringLiteral("GENERIC"), text.left(kGenericWidth)}});
            transaction.commit();
            return code;
        } catch (const DbError&) {
            // Another workstation filed a drug under this code meanwhile: take the next number.
            if (attempt >= kAttempts || !codeExists(db, code))
                throw;
        }
    }
}

} // namespace qor
