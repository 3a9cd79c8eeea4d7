/*
 * Builds a small pharmacy around one admission for the aggregate queries: library generics, forms
 * and medicines, inventory items with separate stock rows, sale and return headers, and their
 * lines. SetUp fills the tables in an order where ids returned by insert feed later rows, such as
 * the route id, the admission ids and the header ids. Sale and return lines point at stock rows,
 * not items, by adding 100 to the item id, so a join that skips the stock table finds nothing.
 * rows() turns a query into a sorted vector of Row, so results are compared without depending on
 * the engine's row order.
 */
#pragma once
// A small pharmacy around one admission: coded and uncoded items, a sale at two prices,
// returns, and sales and returns that were cancelled.
#include "DataModuleFixture.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace qor::test {

// One aggregated line: item id, summed quantity and unit cost, with cost left at 0 when not
// compared.
struct Row {
    qlonglong invId;
    double qty;
    double cost;
};

inline bool operator==(const Row& a, const Row& b)
{
    // Exact double comparison; every value in these fixtures is a small exact number.
    return a.invId == b.invId && a.qty == b.qty && a.cost == b.cost;
}

// Lets gtest print a Row readably in failure messages.
inline void PrintTo(const Row& r, std::ostream* os)
{
    *os << "{" << r.invId << ", qty " << r.qty << ", cost " << r.cost << "}";
}

class PharmacyOnEngine : public DataModuleOnEngine {
protected:
    void SetUp() override
    {
        DataModuleOnEngine::SetUp();
        insert("LIB_GENERIC", {{"GENERICCODE", "G1"}, {"GENERICDESCRIPTION", "PARACETAMOL"}});
        insert("LIB_GENERIC", {{"GENERICCODE", "G2"}, {"GENERICDESCRIPTION", "AMOXICILLIN"}});
        insert("LIB_FORM", {{"FORMCODE", "F1"}, {"FORMDESCRIPTION", "TABLET"}});
        // PARA500 is linked to generic G1 and form F1; AMOX500 gets a generic only.
        insert("LIB_MEDICINE", {{"DRUGCODE", "PARA500"}, {"DRUGDESCRIPTION", "BIOGESIC"}, {"GENCODE", "G1"},
                                {"FORMCODE", "F1"}, {"ISMANUAL", "N"}});
        insert("LIB_MEDICINE", {{"DRUGCODE", "AMOX500"}, {"GENCODE", "G2"}});
        insert("INV_GENERIC", {{"ID", 1}, {"NAME", "PARACETAMOL"}});
        insert("INV_GENERIC", {{"ID", 2}, {"NAME", "COTTON BALLS"}});
        insert("INV_GENERIC", {{"ID", 3}, {"NAME", "AMOXICILLIN"}});
        insert("INV_ITEMUNIT", {{"ID", 1}, {"NAME", "TAB"}});
        insert("INV_ITEMUNIT", {{"ID", 2}, {"NAME", "PACK"}});
        // The route id comes from the insert and is used by the coded items below.
        oral = insert("INV_ROUTE", {{"NAME", "ORAL"}, {"CANCELLED", "N"}});
        item(paracetamol, "PARA500", 1, 1, oral, "BIOGESIC 500MG");
        // Cotton has no medicine code and no route, which makes it the uncoded item.
        item(cotton, QVariant(), 2, 2, QVariant(), "COTTON BALLS 100S");
        item(amoxicillin, "AMOX500", 3, 1, oral, "AMOXIL 500MG");

        // The admission ids come from the inserts and are what the queries filter on.
        admission = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"CANCELLED", "N"}});
        allCancelled = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}});

        const qlonglong sale = header("HIS_SALES", admission, "N", 1);
        saleLine(sale, paracetamol, 10, 5.0);
        saleLine(sale, paracetamol, 5, 6.0);  // a second price: a second row
        saleLine(sale, paracetamol, 0, 7.0);  // quantity 0: left out
        saleLine(sale, cotton, 3, 2.0);
        const qlonglong cancelledSale = header("HIS_SALES", admission, "Y", 2);
        saleLine(cancelledSale, amoxicillin, 4, 9.0);
        // Every sale of this admission is cancelled, so it has lines but no aggregates.
        const qlonglong otherSale = header("HIS_SALES", allCancelled, "Y", 1);
        saleLine(otherSale, paracetamol, 2, 5.0);
        saleLine(otherSale, cotton, 2, 2.0);

        const qlonglong ret = header("HIS_SALESRETURN", admission, "N", 0);
        returnLine(ret, paracetamol, 2, 5.0);
        returnLine(ret, amoxicillin, 0, 9.0); // counted whatever its quantity
        returnLine(ret, cotton, 1, 2.0);
        // A cancelled return must not be counted with the live one.
        const qlonglong cancelledReturn = header("HIS_SALESRETURN", admission, "Y", 0);
        returnLine(cancelledReturn, paracetamol, 7, 5.0);
    }

    void item(qlonglong id, const QVariant& code, int generic, int unit, const QVariant& route, const char* name)
    {
        // PRICE1 is the same 1.0 for every item, so the costs compared come from the sale lines.
        insert("INV_DESCRIPTION", {{"ID", id}, {"MEDICINECODE", code}, {"GENERICID", generic}, {"INVUNITID", unit},
                                   {"ROUTEID", route}, {"DESCRIPTION", name}, {"PRICE1", 1.0}, {"CANCELLED", "N"}});
        // Stock rows are numbered apart from the items so a wrong join shows.
        insert("INV_INVENTORY", {{"ID", id + 100}, {"INVDESCRIPTIONID", id}});
    }

    qlonglong header(const char* table, qlonglong admissionId, const char* cancelled, int transType)
    {
        // Sales get a sale date and a transaction type, and returns get a return date; every
        // header carries the admission and its cancelled flag.
        QVariantMap v{{"REFID", admissionId}, {"CANCELLED", cancelled}};
        if (QLatin1String(table) == QLatin1String("HIS_SALES")) {
            v.insert("SALESDATE", at(2024, 3, 2, 10, 0));
            v.insert("TRANSTYPEID", transType);
        } else {
            v.insert("RETURNDATE", at(2024, 3, 3, 10, 0));
        }
        return insert(table, v);
    }

    void saleLine(qlonglong header, qlonglong itemId, double qty, double price)
    {
        // ITEMINVID points at the stock row (item id + 100), and AMOUNT is qty × price, for
        // example 10 × 5.0 = 50.
        insert("HIS_SALESDETAIL", {{"HEADERID", header}, {"ITEMINVID", itemId + 100}, {"DESCRIPTION", "LINE"},
                                   {"QTY", qty}, {"PRICE", price}, {"AMOUNT", qty * price}, {"FREQ", "TID"},
                                   {"SOAID", 4}});
    }

    // A return line carries qty * price as its amount unless told it has none.
    void returnLine(qlonglong header, qlonglong itemId, double qty, double price, bool withAmount = true)
    {
        insert("HIS_SALESRETURNDETAIL", {{"HEADERID", header}, {"ITEMINVID", itemId + 100}, {"QTY", qty},
                                         {"PRICE", price}, {"AMOUNT", withAmount ? QVariant(qty * price) : QVariant()},
                                         {"SOAID", 4}});
    }

    // Reads INVID, QTY and optionally COST from every record, then sorts by item id and cost;
    // without cost, rows of one item keep their query order.
    static std::vector<Row> rows(Query& q, bool withCost)
    {
        std::vector<Row> out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.push_back({q.valueAt(r, "INVID").toLongLong(), q.valueAt(r, "QTY").toDouble(),
                           withCost ? q.valueAt(r, "COST").toDouble() : 0.0});
        std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
            return std::tie(a.invId, a.cost) < std::tie(b.invId, b.cost);
        });
        return out;
    }

    // Item ids 11, 12 and 13; their stock rows are 111, 112 and 113.
    const qlonglong paracetamol = 11, cotton = 12, amoxicillin = 13;
    // Filled by SetUp from the ids the inserts return.
    qlonglong admission = 0, allCancelled = 0, oral = 0;
};


} // namespace qor::test
