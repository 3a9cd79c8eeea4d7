/*
 * Adds one long admission carrying a heavy pharmacy load: its own stock items, ten daily sale
 * headers with many lines spread over those items, and one return with its lines. Each ID is the
 * table's maximum plus one, read inside a single transaction that also seeds the demo reference
 * data when it is missing. The rows are written one by one through RowWriter, and the new
 * admission's ID is returned so the caller can print it.
 */
#include "DbError.h"
#include "DemoReference.h"
#include "HisDb.h"
#include "RowWriter.h"

namespace qor::hisdb {

namespace {

qint64 nextId(const SqlRunner& sql, const char* table)
{
    // COALESCE makes an empty table start at ID 1.
    return sql.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM %1").arg(QLatin1String(table))).toLongLong();
}

} // namespace

qint64 addPharmacyLoad(QSqlDatabase& db, Engine engine, const PharmacyLoad& load, const QDate& today)
{
    if (engine == Engine::MsSql)
        throw DbError(QStringLiteral("hisdb writes to SQLite or PostgreSQL only"));
    // Line n sells item n % items, so saleLines must be at least items for every item to be sold
    // once. A returnLines of zero leaves the return header with no lines.
    if (load.items < 1 || load.saleLines < load.items || load.returnLines < 0)
        throw DbError(QStringLiteral("A pharmacy load needs at least one sale line for each of its items"));
    RowWriter w(db, engine);
    const SqlRunner& sql = w.sql();
    qint64 admission = 0;
    sql.inTransaction([&] {
        // The admission starts ten days before today at 08:00 and is discharged nine days later,
        // so its stay covers sale days 0 to 9.
        const QDateTime admitted(today.addDays(-10), QTime(8, 0));
        if (!demo::hasReference(sql))
            demo::seedReference(w, admitted.addYears(-1));
        admission = nextId(sql, "HIS_HOSPITALRECORD");
        w.insert("HIS_HOSPITALRECORD", {{"ID", admission}, {"CASENO", QStringLiteral("PH%1").arg(admission)},
                                        {"LASTNAME", "FARMACIA"}, {"FIRSTNAME", "LONG STAY"}, {"SEX", "FEMALE"},
                                        {"DATETIMEADMITTED", admitted}, {"DATETIMEDISCHARGED", admitted.addDays(9)},
                                        {"CANCELLED", "N"}});
        // Items of their own, every one known to the insurer's library but one in ten.
        const qint64 firstItem = nextId(sql, "INV_DESCRIPTION");
        const qint64 firstStock = nextId(sql, "INV_INVENTORY");
        for (int i = 0; i < load.items; ++i) {
            const qint64 item = firstItem + i;
            const QString code = QStringLiteral("SYNTH%1").arg(i, 5, 10, QLatin1Char('0'));
            const QString generic = QStringLiteral("SYNTHETIC GENERIC %1").arg(i, 3, 10, QLatin1Char('0'));
            // Every tenth item (i = 9, 19, ...) gets no library rows and a null medicine code.
            const bool coded = i % 10 != 9;
            if (coded) {
                w.insert("LIB_GENERIC", {{"GENERICCODE", code}, {"GENERICDESCRIPTION", generic}});
                w.insert("LIB_MEDICINE", {{"DRUGCODE", code}, {"DRUGDESCRIPTION", generic + QStringLiteral(" 500 MG TABLET")},
                                          {"GENCODE", code}, {"FORMCODE", "TAB"}, {"STRENGTHCODE", "500MG"},
                                          {"UNITCODE", 1}, {"PACKAGECODE", "BOX100"}, {"ISMANUAL", "N"}});
            }
            w.insert("INV_GENERIC", {{"ID", item}, {"NAME", generic}});
            w.insert("INV_DESCRIPTION", {{"ID", item}, {"MEDICINECODE", coded ? QVariant(code) : QVariant()},
                                         {"GENERICID", item}, {"INVUNITID", 1}, {"ROUTEID", 1},
                                         {"DESCRIPTION", generic}, {"PRICE1", 1.0 + i % 50}, {"CANCELLED", "N"}});
            w.insert("INV_INVENTORY", {{"ID", firstStock + i}, {"INVDESCRIPTIONID", item}});
        }
        // One sale header a day; lines spread over the items, a few at a second price.
        const qint64 firstSale = nextId(sql, "HIS_SALES");
        const int days = 10;
        for (int d = 0; d < days; ++d)
            w.insert("HIS_SALES", {{"ID", firstSale + d}, {"REFID", admission}, {"SALESDATE", admitted.addDays(d)},
                                   {"CANCELLED", "N"}, {"TRANSTYPEID", 1 + d % 2}});
        for (int n = 0; n < load.saleLines; ++n) {
            const int i = n % load.items;
            // Example with more than 14 items: n = 14 sells item 14 at (1 + 14) × 1.1 = 16.5,
            // quantity 1 + 14 % 4 = 3, on header firstSale + 14 % 10 = firstSale + 4.
            const double price = (1.0 + i % 50) * (n % 7 == 0 ? 1.1 : 1.0);
            const double qty = 1 + n % 4;
            w.insert("HIS_SALESDETAIL", {{"HEADERID", firstSale + n % days}, {"ITEMINVID", firstStock + i},
                                         {"DESCRIPTION", QStringLiteral("ITEM %1").arg(i)}, {"QTY", qty},
                                         {"PRICE", price}, {"AMOUNT", qty * price}, {"FREQ", "TID"},
                                         {"FREQID", 3}, {"SOAID", 4}});
        }
        const qint64 firstReturn = nextId(sql, "HIS_SALESRETURN");
        w.insert("HIS_SALESRETURN", {{"ID", firstReturn}, {"REFID", admission}, {"RETURNDATE", admitted.addDays(9)},
                                     {"CANCELLED", "N"}});
        for (int n = 0; n < load.returnLines; ++n) {
            const int i = (n * 7) % load.items;
            w.insert("HIS_SALESRETURNDETAIL", {{"HEADERID", firstReturn}, {"ITEMINVID", firstStock + i}, {"QTY", 1.0},
                                               {"PRICE", 1.0 + i % 50}, {"AMOUNT", 1.0 + i % 50}, {"SOAID", 4}});
        }
        w.resyncIdentities();
    });
    return admission;
}

} // namespace qor::hisdb
