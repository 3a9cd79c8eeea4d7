#pragma once
#include "Query.h"

namespace qor::dm1 {

// Admissions, the patient list, the hospital's identity and the server clock.
struct HospitalDatasets {
    explicit HospitalDatasets(Database* db);

    // Every dataset of this area, in declaration order.
    QList<Dataset*> datasets();

    Query brw_IpdList;
    // The admission the editor holds, as the patient list lists it: the editor, its posting
    // and its prints read this one, so the list may move on while the editor is open.
    Query brw_IpdAdmission;
    Query brw_Patient;
    Query qry_HospRec;
    Query qry_PatRec;
    Query qry_RoomRec;
    Query brw_HCI;
    Query brw_CompanyInfo;
    Query brw_syscompanylist;
    Query brw_ServerDateTime;
    Query brw_ST;
};

// The patient list's definition, for the data module and for a search on a connection of its own.
QueryDef ipdListQuery();

} // namespace qor::dm1
