/*
 * Writes pharmacy sales, sales returns and the stored medicine record for the planned admissions.
 * writePharmacy creates one Pharmacy, whose counters number sale and return headers from 1 in call
 * order. For each admission that is not cancelled, it runs either the fixed showcase or the
 * regular path: an admission sale from medicinesFor, a discharge sale, an occasional return and,
 * for some summary states, the medicine record. Items are 1-based ids into kStock, and frequency
 * and route ids are 1-based into their tables, with 0 meaning none.
 */
#include "DemoPlan.h"
#include "DemoReference.h"

#include <QHash>

namespace qor::hisdb::demo {

namespace {

// Written to SOAID on each detail row. Line defaults to this section unless a line sets kSupplies.
constexpr int kMedicines = 4; // the pharmacy's section code for medicines
constexpr int kSupplies = 5;

// A zero inventory falls back to inventoryId(item), a zero price falls back to the stock price,
// and a zero frequency leaves FREQ and FREQID empty. The three-value brace form {item, qty,
// frequency} therefore takes the defaults for everything else.
struct Line { int item; double qty; int frequency; int inventory = 0; double price = 0; int section = kMedicines; };

// Item ids are 1-based, so item 1 is kStock[0]. Callers must pass an id within kStock.
const StockItem& stock(int item) { return kStock[item - 1]; }

class Pharmacy {
public:
    explicit Pharmacy(RowWriter& w) : w_(w) {}

    // Writes one header row and then one detail row per line, and returns the header id. AMOUNT is
    // qty times the effective price; for example, 4 units at an override of 3.00 give 12.00.
    int sale(int admission, const QDateTime& at, int transType, bool cancelled, const QVector<Line>& lines)
    {
        // Pre-increment makes the first sale id 1. Ids rise in the order sale is called across all
        // admissions.
        const int id = ++sales_;
        w_.insert("HIS_SALES", {{"ID", id}, {"REFID", admission}, {"SALESDATE", at},
                                {"CANCELLED", cancelled ? "Y" : "N"}, {"TRANSTYPEID", transType}});
        for (const Line& l : lines) {
            const double price = l.price > 0 ? l.price : stock(l.item).price;
            w_.insert("HIS_SALESDETAIL",
                      {{"HEADERID", id}, {"ITEMINVID", l.inventory ? l.inventory : inventoryId(l.item)},
                       {"DESCRIPTION", stock(l.item).description}, {"QTY", l.qty}, {"PRICE", price},
                       {"AMOUNT", l.qty * price}, {"FREQ", l.frequency ? QVariant(kFrequencies[l.frequency - 1]) : QVariant()},
                       {"FREQID", l.frequency ? QVariant(l.frequency) : QVariant()}, {"SOAID", l.section}});
        }
        return id;
    }

    // Mirrors sale, with its own counter starting at 1. The detail rows carry no description or
    // frequency.
    void salesReturn(int admission, const QDateTime& at, bool cancelled, const QVector<Line>& lines)
    {
        const int id = ++returns_;
        w_.insert("HIS_SALESRETURN", {{"ID", id}, {"REFID", admission}, {"RETURNDATE", at},
                                      {"CANCELLED", cancelled ? "Y" : "N"}});
        for (const Line& l : lines) {
            const double price = l.price > 0 ? l.price : stock(l.item).price;
            w_.insert("HIS_SALESRETURNDETAIL",
                      {{"HEADERID", id}, {"ITEMINVID", l.inventory ? l.inventory : inventoryId(l.item)},
                       {"QTY", l.qty}, {"PRICE", price}, {"AMOUNT", l.qty * price}, {"SOAID", l.section}});
        }
    }

private:
    RowWriter& w_;
    int sales_ = 0;
    int returns_ = 0;
};

// Always starts with item 1, then adds items by ICD prefix, exact ICD code, age and index. For
// example, A09.0 at age 30 with index 4 adds items 4 and 10 for the 'A' prefix and items 14 and 12
// for the exact code. Because 4 % 3 is not 0, that gives five lines.
QVector<Line> medicinesFor(const Admission& a)
{
    const QString icd = QLatin1String(a.clinical->icd);
    QVector<Line> lines{{1, 6, 5}};
    if (icd.startsWith('J') || icd.startsWith('A'))
        lines << Line{4, 4, 0} << Line{10, 2, 0};
    if (icd == QLatin1String("A09.0"))
        lines << Line{14, 6, 8} << Line{12, 9, 3};
    if (icd.startsWith('I') || a.age > 40)
        lines << Line{7, 5, 1} << Line{8, 5, 1};
    if (icd.startsWith('E'))
        lines << Line{6, 10, 2};
    if (icd.startsWith('O'))
        lines << Line{11, 1, 10} << Line{13, 10, 1};
    if (icd == QLatin1String("J45.9"))
        lines << Line{9, 6, 6};
    if (a.index % 3 == 0)
        lines << Line{16, 5, 1}; // an item the drug library does not know
    return lines;
}

// Every case the medicine record has to get right, on one admission.
void showcase(Pharmacy& p, const Admission& a)
{
    // day2 is 26 hours after admission, the next calendar day one hour later in the day than day1.
    const QDateTime day1 = a.admitted.addSecs(2 * 3600), day2 = a.admitted.addSecs(26 * 3600);
    // The supply line sets section kSupplies through the full initializer. Item 5 is given with
    // quantity 0.
    p.sale(a.id, day1, 1, false,
           {{1, 10, 5}, {2, 21, 3}, {15, 10, 1}, {17, 6, 3},
            {kSupplyItem, 1, 0, 0, 0, kSupplies}, {5, 0, 1}});
    p.sale(a.id, day2, 2, false,
           {{1, 4, 5, kSecondLotOfItem1, 3.00}, // the same medicine from another lot, at another price
            {4, 2, 0}});
    p.sale(a.id, day2.addSecs(3600), 1, true, {{9, 4, 6}});
    // Two returns, 30 and 15 minutes before discharge; only the second is cancelled.
    p.salesReturn(a.id, a.discharged.addSecs(-1800), false, {{4, 2, 0}, {1, 2, 0}});
    p.salesReturn(a.id, a.discharged.addSecs(-900), true, {{2, 5, 0}});
}

// Quantities are summed per item, so an item on several lines is written once with its total; for
// example, lines of 6 and 4 of item 1 give one row with QTY 10. take() removes the item's entry
// once its row is written, so later lines for that item are skipped by the contains() check.
void storeMedicineRecord(RowWriter& w, const Admission& a, const QVector<Line>& lines)
{
    QHash<int, double> given;
    for (const Line& l : lines)
        given[l.item] += l.qty;
    int n = 0;
    for (const Line& l : lines) {
        if (!given.contains(l.item))
            continue;
        const StockItem& s = stock(l.item);
        // n counts only rows actually written. The third written row is marked cancelled, by the
        // pharmacy user at the discharge time, when the admission index is even.
        const bool cancelled = ++n == 3 && a.index % 2 == 0;
        w.insert("HIS_PHICDRUGS",
                 {{"HOSPID", a.id}, {"INVID", s.id}, {"DRUGCODE", s.medicineCode ? QVariant(s.medicineCode) : QVariant()},
                  {"GENERIC", s.generic}, {"DRUGDESCRIPTION", s.description}, {"QTY", given.take(l.item)},
                  {"COST", s.price}, {"DOSSAGE", "1 " + QString::fromLatin1(kItemUnits[s.unitId - 1])},
                  {"FREQUENCYID", l.frequency ? QVariant(l.frequency) : QVariant()},
                  {"FREQNAME", l.frequency ? QVariant(kFrequencies[l.frequency - 1]) : QVariant()},
                  {"ROUTEID", s.routeId ? QVariant(s.routeId) : QVariant()},
                  {"ROUTENAME", s.routeId ? QVariant(kRoutes[s.routeId - 1]) : QVariant()},
                  {"ISMANUAL", "N"}, {"CANCELLED", cancelled ? "Y" : "N"},
                  {"CANCELLEDBY", cancelled ? QVariant(kPharmacyUser) : QVariant()},
                  {"CANCELLEDDATETIME", cancelled ? QVariant(a.discharged) : QVariant()}});
    }
}

} // namespace

void writePharmacy(RowWriter& w, const QVector<Admission>& plan)
{
    Pharmacy p(w);
    for (const Admission& a : plan) {
        if (a.cancelled)
            continue;
        // The showcase admission gets only the fixed showcase records, and never the regular sales
        // or medicine record.
        if (a.id == kPharmacyShowcase) {
            showcase(p, a);
            continue;
        }
        const QVector<Line> lines = medicinesFor(a);
        // Transaction type 1 is used for the sale one hour after admission, and type 2 for the
        // discharge sale.
        p.sale(a.id, a.admitted.addSecs(3600), 1, false, lines);
        if (a.discharged.isValid()) {
            p.sale(a.id, a.discharged.addSecs(-4 * 3600), 2, false, {{1, 4, 5}});
            // Every fifth index also returns two units of item 1, one hour before discharge.
            if (a.index % 5 == 0)
                p.salesReturn(a.id, a.discharged.addSecs(-3600), false, {{1, 2, 0}});
            // The medicine record is built from the admission-day lines, not the discharge sale,
            // and only for discharged admissions with a Posted or TwoRows summary.
            if (a.summary == SummaryState::Posted || a.summary == SummaryState::TwoRows)
                storeMedicineRecord(w, a, lines);
        }
    }
}

} // namespace qor::hisdb::demo
