#pragma once
#include "Query.h"

namespace qor::dm1 {

// What the pharmacy sold to and took back from an admission, per item; and the medicine,
// frequency and route libraries.
struct PharmacyDatasets {
    explicit PharmacyDatasets(Database* db);

    // Every dataset of this area, in declaration order.
    QList<Dataset*> datasets();

    Query brw_Items;
    Query brw_NoGeneric;
    Query brw_ReturnItems;
    Query brw_RetNoGeneric;
    Query brw_Charges;
    Query brw_Return;
    Query brw_Cost;
    Query brw_Medicine;
    Query qry_Medicine;
    Query brw_MaxCode;
    Query brw_DrugCode;
    Query brw_Unit;
    Query brw_Generic;
    Query brw_Form;
    Query brw_Strength;
    Query brw_Package;
    Query brw_Salt;
    Query brw_Frequency;
    Query brw_Route;
    Query qry_Freq;
    Query qry_Route;
};

} // namespace qor::dm1
