#pragma once
#include "MemTable.h"
#include "Query.h"

namespace qor::dm1 {

// Supplementary documents, referral documents and ICD diagnoses of an admission.
struct DocumentDatasets {
    explicit DocumentDatasets(Database* db);

    // Every dataset of this area, in declaration order.
    QList<Dataset*> datasets();

    Query qry_DisSum;
    Query qry_OB;
    Query qry_MedAbs;
    MemTable tb_MedAbs;
    Query qry_PCR;
    Query qry_CF3;
    MemTable tb_CF3;
    Query qry_refLetter;
    Query brw_refLetter;
    Query qry_refForm;
    Query brw_refForm;
    Query qry_icdrecord;
    Query brw_icdrecord;
    Query brw_icdcode;
    MemTable tb_icdcode;
    MemTable tb_gender;
};

FieldList cf3PrintImageFields();

} // namespace qor::dm1
