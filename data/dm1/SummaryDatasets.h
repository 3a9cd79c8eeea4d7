#pragma once
#include "MemTable.h"
#include "Query.h"

namespace qor::dm1 {

// The clinical summary (HIS_PHICCF4), its record-holder stamp and its print image.
struct SummaryDatasets {
    explicit SummaryDatasets(Database* db);

    // Every dataset of this area, in declaration order.
    QList<Dataset*> datasets();

    Query qry_RFA;
    Query brw_RFA;
    // The patient list's status look-up: the same rows as brw_RFA under the list's condition,
    // in the same order (lowest CF4.ID first), with only the two columns that decide an
    // admission's summary state.
    Query brw_RFAStatus;
    Query qry_RecordHolder;
    MemTable tb_RFA;
};

QueryDef summaryStatusQuery();

// The print image's fields: 89 flags, the copied texts, then the columns it declares but
// never fills.
FieldList printImageFields();

} // namespace qor::dm1
