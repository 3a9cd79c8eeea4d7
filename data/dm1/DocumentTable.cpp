#include "DocumentTable.h"

#include "Tdm_1.h"

namespace qor {

namespace {

Query* disSum(Tdm_1& dm) { return &dm.qry_DisSum; }
Query* medAbs(Tdm_1& dm) { return &dm.qry_MedAbs; }
Query* pcr(Tdm_1& dm) { return &dm.qry_PCR; }
Query* ob(Tdm_1& dm) { return &dm.qry_OB; }
Query* cf3(Tdm_1& dm) { return &dm.qry_CF3; }
Query* refForm(Tdm_1& dm) { return &dm.qry_refForm; }
Query* refLetter(Tdm_1& dm) { return &dm.qry_refLetter; }

} // namespace

const QList<DocumentDef>& documentTable()
{
    using namespace stamps;
    static const QList<DocumentDef> table = {
        {Document::Cf4, "CF4", "Print CF4", "cf4", "frp_CF4", {0, 1, 2, 3, 4, 5}, nullptr, created, updated},
        {Document::DischargeSummary, "Discharge Summary", "Print Discharge Summary", "discharge", "frp_DS", {6},
         disSum, createdById, updatedById},
        {Document::MedicalAbstract, "Medical Abstract", "Print Medical Abstract", "abstract", "frp_MedAbs", {8},
         medAbs, createdById, updatedById},
        {Document::ClinicalRecord, "Patient's Clinical Record", "Print PCR", "pcr", "frp_PCR", {9, 10}, pcr, created,
         updated},
        {Document::ObHistory, "OB History and PE", "Print OB History && PE", "ob", "frp_OB", {7}, ob, createdById,
         updatedById},
        {Document::Cf3, "CF3", "Print CF3", "cf3", "frp_CF3", {11, 12}, cf3, created, updated},
        {Document::ReferralForm, "Refferal Form", "Print Refferal Form", "referral-form", "frp_RefForm", {13},
         refForm, created, updated},
        {Document::ReferralLetter, "Refferal Letter", "Print Refferal Letter", "referral-letter", "frp_RefLetter",
         {14}, refLetter, created, updated},
    };
    return table;
}

const DocumentDef* findDocument(int report)
{
    for (const DocumentDef& d : documentTable())
        if (d.number() == report)
            return &d;
    return nullptr;
}

const DocumentDef& documentDef(Document id) { return *findDocument(int(id)); }

} // namespace qor
