#pragma once
#include "ReportDocument.h"

#include <QHash>

namespace qor::report {

class ReportData;

// Where an item's value comes from while a band row or a page is laid out.
struct ValueContext {
    const ReportData& data;
    const QHash<QString, QString>& boxes;
    QString bandDataset; // the dataset whose rows the band repeats over, if any
    int bandRow = -1;
};

// A band (or part of one) measured for one row: its height and its items relative to its top.
struct BandCut {
    double height = 0;
    QVector<Placed> items;
};

QString itemText(const ItemDef& item, const ValueContext& ctx);

// The item with its value; a stretching text grows to the height of its lines.
Placed placeItem(const ItemDef& item, const ValueContext& ctx);

BandCut measureBand(const BandDef& band, const ValueContext& ctx);

// Cuts a band at most `at` millimetres below its top, between text lines and never through
// another item. False when nothing can go above the cut.
bool splitBand(const BandCut& band, double at, BandCut& head, BandCut& tail);

} // namespace qor::report
