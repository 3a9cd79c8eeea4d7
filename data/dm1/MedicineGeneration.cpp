/*
 * Merges the pharmacy's sales to an admission, less its returns, into the lines of tb_Drugs.
 * generateMedicineRecord points four browse queries at coded and uncoded sales and returns, and
 * copies tb_Drugs into value maps. It then runs two passes over one Merge: coded items first,
 * uncoded second. Each line is keyed by item id and kind, so one item id can hold one line of each
 * kind. Per item, salesPerItem and returnsPerItem sum the rows and claimed works out what stays
 * charged. The line is then updated, appended, or dropped with its stored ID queued on
 * tb_DrugsToCancel. The memory table is refilled once, at the end.
 */
#include "MedicineGeneration.h"

#include "Tdm_1.h"

#include <QHash>
#include <QVector>

namespace qor {

namespace {

// The same field name keys the sale rows, the return rows and the record's lines, so all three are
// matched on it.
const QString kInvId = QStringLiteral("INVID");
const QString kNoGeneric = QStringLiteral("NOGENERIC");

// One pharmacy item's sales to the admission, summed over its sale rows.
struct ItemSales {
    // Descriptive columns are read from this first row of the item only. Later rows of the same
    // item add to the sums, but their descriptions are ignored.
    int firstRow = 0; // the row that describes the item
    double qty = 0;
    double total = 0;
};

// What came back of one item.
struct ItemReturns {
    double qty = 0;
    double amount = 0;
    double unpricedQty = 0; // returned on lines that carry no amount
};

// Sale rows per item, in the order the query lists them.
QVector<QPair<qint64, ItemSales>> salesPerItem(const Query& sales)
{
    QVector<QPair<qint64, ItemSales>> items;
    QHash<qint64, int> at;
    for (int row = 0; row < sales.recordCount(); ++row) {
        // A null INVID converts to 0, so sale rows without one are all summed as item 0.
        const qint64 item = sales.valueAt(row, kInvId).toLongLong();
        auto found = at.constFind(item);
        if (found == at.constEnd()) {
            // The index is stored before the append, so it equals the position the new entry
            // takes.
            found = at.insert(item, items.size());
            items.append({item, ItemSales{row, 0, 0}});
        }
        ItemSales& s = items[*found].second;
        s.qty += sales.valueAt(row, QStringLiteral("QTY")).toDouble();
        s.total += sales.valueAt(row, QStringLiteral("TOTAL")).toDouble();
    }
    return items;
}

QHash<qint64, ItemReturns> returnsPerItem(const Query& returns)
{
    QHash<qint64, ItemReturns> out;
    for (int row = 0; row < returns.recordCount(); ++row) {
        // operator[] creates a zeroed entry the first time an item is seen, so sums start from
        // nought.
        ItemReturns& r = out[returns.valueAt(row, kInvId).toLongLong()];
        r.qty += returns.valueAt(row, QStringLiteral("QTY")).toDouble();
        r.amount += returns.valueAt(row, QStringLiteral("AMOUNT")).toDouble();
        r.unpricedQty += returns.valueAt(row, QStringLiteral("UNPRICEDQTY")).toDouble();
    }
    return out;
}

// Quantity, unit price and total of what stays claimed of an item.
struct Claimed {
    double qty = 0;
    double cost = 0;
    double total = 0;
};

// Example: sold 10 for 120 (average 12), back.qty 3, back.amount 12, back.unpricedQty 2. That
// gives qty 7 and total 120 - 12 - 2 × 12 = 84, so cost is 12. Returns that carry no amount are
// valued at the average sale price.
Claimed claimed(const ItemSales& sold, const ItemReturns& back)
{
    Claimed c;
    c.qty = sold.qty - back.qty;
    // When nothing stays claimed, cost and total stay 0, and both callers drop the line instead of
    // using them.
    if (c.qty <= 0)
        return c;
    // The guard keeps the division off a zero sold quantity.
    const double soldPrice = sold.qty > 0 ? sold.total / sold.qty : 0;
    c.total = sold.total - back.amount - soldPrice * back.unpricedQty;
    c.cost = c.total / c.qty;
    return c;
}

// Prints up to 15 significant digits without trailing zeros: 7 gives "7", 2.5 gives "2.5".
QString quantityText(double qty) { return QString::number(qty, 'g', 15); }

// The lines of tb_Drugs as value maps, so a merge works on plain data and the memory table
// is refilled once.
QVector<QVariantMap> linesOf(const MemTable& table)
{
    // Calculated fields are left out of the maps, so only the fields the table stores travel
    // through the merge.
    QVector<QVariantMap> lines;
    lines.reserve(table.recordCount());
    for (int row = 0; row < table.recordCount(); ++row) {
        QVariantMap line;
        for (const FieldDef& f : table.fields())
            if (!f.calculated)
                line.insert(f.name, table.valueAt(row, f.name));
        lines.append(line);
    }
    return lines;
}

// The lines of the record keyed by item and kind, so that merging is one look-up per item.
class Merge {
public:
    // When two existing lines share an item and kind, the later one replaces the earlier in the
    // index. Only that later line is then found or dropped. Lines without INVID index as item 0.
    Merge(QVector<QVariantMap>& lines, QVector<qint64>& toCancel) : lines_(lines), toCancel_(toCancel)
    {
        for (int i = 0; i < lines_.size(); ++i)
            at_.insert(key(lines_[i].value(kInvId).toLongLong(),
                           lines_[i].value(kNoGeneric).toString() == QLatin1String("Y")),
                       i);
    }

    // The line of this item and kind, or -1.
    int find(qint64 item, bool uncoded) const { return at_.value(key(item, uncoded), -1); }

    // lines_ is the caller's own vector, so the returned index is valid for the lines the caller
    // edits directly.
    int add(QVariantMap line, qint64 item, bool uncoded)
    {
        lines_.append(std::move(line));
        at_.insert(key(item, uncoded), lines_.size() - 1);
        return lines_.size() - 1;
    }

    // Nothing of the item stays claimed: its line goes, and a stored line is cancelled.
    void drop(qint64 item, bool uncoded)
    {
        const auto found = at_.find(key(item, uncoded));
        if (found == at_.end())
            return;
        const int i = *found;
        at_.erase(found);
        // A line without ID was never stored, so it simply disappears. A stored one is queued, and
        // saveMedicineRecord cancels it.
        const QVariant id = lines_[i].value(QStringLiteral("ID"));
        if (!id.isNull())
            toCancel_.append(id.toLongLong());
        // The map is cleared rather than erased, so every index held in at_ or by a caller stays
        // valid.
        lines_[i].clear(); // taken out when the merge is done
    }

    // The merged lines, in the record's order.
    QVector<QVariantMap> result() const
    {
        // Drops the maps that drop cleared, keeping every other line in its original order, with
        // appended lines last.
        QVector<QVariantMap> out;
        out.reserve(lines_.size());
        for (const QVariantMap& line : lines_)
            if (!line.isEmpty())
                out.append(line);
        return out;
    }

private:
    static QPair<qint64, bool> key(qint64 item, bool uncoded) { return {item, uncoded}; }

    QVector<QVariantMap>& lines_;
    QVector<qint64>& toCancel_;
    QHash<QPair<qint64, bool>, int> at_;
};

// Coded pass: a new line takes its descriptive columns, frequency and route from the item's first
// sale row. An existing line keeps all of those, and only NOGENERIC, QTY, COST, TOTAL and INVID
// are set on it.
void mergeCoded(Tdm_1& dm, QVector<QVariantMap>& lines, Merge& merge, const MedicineProgress& progress)
{
    const Query& sales = dm.brw_Items;
    const auto items = salesPerItem(sales);
    const auto returns = returnsPerItem(dm.brw_ReturnItems);
    const QString caption = QStringLiteral("Loading Medicine Record");
    if (progress.start)
        progress.start(caption, items.size());
    for (int n = 0; n < items.size(); ++n) {
        const auto& [item, sold] = items[n];
        const Claimed c = claimed(sold, returns.value(item));
        // A structured binding cannot be captured before C++20 (Clang refuses it): the row goes by value.
        const auto column = [&sales, firstRow = sold.firstRow](const char* name) {
            return sales.valueAt(firstRow, QLatin1String(name));
        };
        if (c.qty <= 0) {
            merge.drop(item, false);
        } else {
            int i = merge.find(item, false);
            if (i < 0) {
                QVariantMap line;
                for (const char* name : {"FREQ", "ROUTE", "FREQID", "ROUTEID", "DRUGCODE", "DRUGDESCRIPTION", "ISMANUAL",
                                         "STRENGTHDESCRIPTION", "FORMDESCRIPTION", "UNITDESCRIPTION",
                                         "PACKAGEDESCRIPTION"})
                    line.insert(QLatin1String(name), column(name));
                // Without a generic, the line is named by its drug description. With a generic,
                // the name is cleaned either way.
                const QVariant generic = column("GENERICDESCRIPTION");
                line.insert(QStringLiteral("GENERICDESCRIPTION"),
                            cleanMedicineName((generic.isNull() ? column("DRUGDESCRIPTION") : generic).toString()));
                // Without a generic, the dosage is the claimed quantity and item unit (7 and "TAB"
                // give "7 TAB(s)"). With one, it is strength and form ("500mg" and "CAPSULE" give
                // "500mg CAPSULE(s)").
                line.insert(QStringLiteral("DOSAGE"),
                            generic.isNull()
                                ? quantityText(c.qty) + QLatin1Char(' ') + column("ITEMUNIT").toString() + QStringLiteral("(s)")
                                : column("STRENGTHDESCRIPTION").toString() + QLatin1Char(' ')
                                      + column("FORMDESCRIPTION").toString() + QStringLiteral("(s)"));
                i = merge.add(std::move(line), item, false);
            }
            QVariantMap& line = lines[i];
            // The kind is written as "N" even on an existing line, so a blank NOGENERIC becomes
            // explicit.
            line.insert(kNoGeneric, QStringLiteral("N"));
            line.insert(QStringLiteral("QTY"), c.qty);
            line.insert(QStringLiteral("COST"), c.cost);
            line.insert(QStringLiteral("TOTAL"), c.total);
            line.insert(kInvId, item);
        }
        if (progress.step)
            progress.step(n + 1, items.size());
    }
}

// Uncoded pass, run after the coded one. A new line is named "*" plus the cleaned item name and
// gets DRUGCODE "0". An existing line has its name cleaned again and its dosage rebuilt from the
// new quantity and its own form, without the "(s)" suffix. NOGENERIC "Y" keeps these lines out of
// saveMedicineRecord even though "0" is a non-empty code.
void mergeUncoded(Tdm_1& dm, QVector<QVariantMap>& lines, Merge& merge, const MedicineProgress& progress)
{
    const Query& sales = dm.brw_NoGeneric;
    const auto items = salesPerItem(sales);
    const auto returns = returnsPerItem(dm.brw_RetNoGeneric);
    if (progress.start)
        progress.start(QStringLiteral("Loading Drugs and Medicine Record 2"), items.size());
    for (int n = 0; n < items.size(); ++n) {
        const auto& [item, sold] = items[n];
        const Claimed c = claimed(sold, returns.value(item));
        // A structured binding cannot be captured before C++20 (Clang refuses it): the row goes by value.
        const auto column = [&sales, firstRow = sold.firstRow](const char* name) {
            return sales.valueAt(firstRow, QLatin1String(name));
        };
        if (c.qty <= 0) {
            merge.drop(item, true);
        } else {
            int i = merge.find(item, true);
            if (i >= 0) {
                QVariantMap& line = lines[i];
                line.insert(QStringLiteral("GENERICDESCRIPTION"),
                            cleanMedicineName(line.value(QStringLiteral("GENERICDESCRIPTION")).toString()));
                line.insert(QStringLiteral("DOSAGE"), quantityText(c.qty) + QLatin1Char(' ')
                                                          + line.value(QStringLiteral("FORMDESCRIPTION")).toString());
            } else {
                QVariantMap line;
                for (const char* name : {"FREQ", "ROUTE", "FREQID", "ROUTEID", "FORMDESCRIPTION"})
                    line.insert(QLatin1String(name), column(name));
                line.insert(QStringLiteral("GENERICDESCRIPTION"),
                            QLatin1Char('*') + cleanMedicineName(column("NAME").toString()));
                line.insert(QStringLiteral("DRUGCODE"), QStringLiteral("0"));
                line.insert(QStringLiteral("DOSAGE"), quantityText(c.qty) + QLatin1Char(' ')
                                                          + column("FORMDESCRIPTION").toString() + QStringLiteral("(s)"));
                i = merge.add(std::move(line), item, true);
            }
            QVariantMap& line = lines[i];
            line.insert(QStringLiteral("QTY"), c.qty);
            line.insert(QStringLiteral("COST"), c.cost);
            line.insert(QStringLiteral("TOTAL"), c.total);
            line.insert(kNoGeneric, QStringLiteral("Y"));
            line.insert(kInvId, item);
        }
        if (progress.step)
            progress.step(n + 1, items.size());
    }
}

} // namespace

// Spaces around an ampersand are kept, so "SALT & SUGAR" becomes "SALT  AND  SUGAR" with doubled
// blanks. Cleaning an already cleaned name changes nothing.
QString cleanMedicineName(QString name)
{
    name.replace(QLatin1Char('&'), QStringLiteral(" AND "));
    for (QChar c : {QLatin1Char('<'), QLatin1Char('"'), QLatin1Char('\'')})
        name.replace(c, QLatin1Char(' '));
    return name;
}

GenerationOutcome generateMedicineRecord(Tdm_1& dm, qint64 admissionId, const MedicineProgress& progress)
{
    // All four queries are pointed at the admission first, because both passes read them.
    retarget(dm.brw_Items, conditions::codedItemsSold(admissionId));
    retarget(dm.brw_NoGeneric, conditions::uncodedItemsSold(admissionId));
    retarget(dm.brw_ReturnItems, conditions::codedItemsReturned(admissionId));
    retarget(dm.brw_RetNoGeneric, conditions::uncodedItemsReturned(admissionId));
    // Only sales decide. An admission with returns but no sales gets NoCharges, and its stored
    // lines are neither changed nor cancelled.
    if (dm.brw_Items.isEmpty() && dm.brw_NoGeneric.isEmpty())
        return GenerationOutcome::NoCharges;

    MemTable& table = dm.tb_Drugs;
    if (!table.isOpen())
        table.open();
    QVector<QVariantMap> lines = linesOf(table);
    // Dropped IDs are appended to what tb_DrugsToCancel already holds, so repeated generations
    // before a save add to it.
    Merge merge(lines, dm.tb_DrugsToCancel);
    // Coded before uncoded. Each pass restarts the progress with its own caption and count.
    mergeCoded(dm, lines, merge, progress);
    mergeUncoded(dm, lines, merge, progress);

    table.replaceRows(merge.result());
    return GenerationOutcome::Generated;
}

} // namespace qor
