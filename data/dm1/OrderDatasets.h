#pragma once
#include "MemTable.h"
#include "Query.h"

namespace qor::dm1 {

// Doctor's orders, the medicine record and the memory tables the orders and prints fill.
struct OrderDatasets {
    explicit OrderDatasets(Database* db);

    // Every dataset of this area, in declaration order.
    QList<Dataset*> datasets();

    Query qry_DocOrder;
    Query brw_DocOrder;
    Query brw_docorders;
    MemTable tb_DocOrders;
    MemTable tb_DocOrdersCont;
    MemTable tb_OrderType;
    Query qry_Drugs;
    Query brw_Drugs;
    MemTable tb_Drugs;
    MemTable tb_Meds;
    MemTable tb_Meds2;
    MemTable tb_Charges;
};

} // namespace qor::dm1
