// The medicine record of the admission: loaded into tb_Drugs, stored into HIS_PHICDRUGS.
#include "Tf_RFA.h"

#include "dm1/DatasetOperations.h"
#include "MessageService.h"
#include "Shell.h"
#include "SummaryRules.h"
#include "dm1/MedicineRecord.h"
#include "dm1/Tdm_1.h"

using namespace qor;

namespace {

// Stored column <- tb_Drugs field, as the record is stored.
constexpr std::pair<const char*, const char*> kStoredFromLine[] = {
    {"QTY", "QTY"},
    {"DOSSAGE", "DOSAGE"},
    {"FREQUENCYID", "FREQID"},
    {"ROUTEID", "ROUTEID"},
    {"FREQNAME", "FREQ"},
    {"ROUTENAME", "ROUTE"},
    {"COST", "COST"},
    {"UNIT", "UNITDESCRIPTION"},
    {"STRENGTH", "STRENGTHDESCRIPTION"},
    {"FORM", "FORMDESCRIPTION"},
    {"PACKAGE", "PACKAGEDESCRIPTION"},
    {"DRUGCODE", "DRUGCODE"},
    {"GENERIC", "GENERICDESCRIPTION"},
    {"DRUGDESCRIPTION", "DRUGDESCRIPTION"},
    {"INVID", "INVID"},
};

QString col(const char* name) { return QLatin1String(name); }

} // namespace

void Tf_RFA::viewDrugs()
{
    loadStoredMedicineRecord(*dm_1, refid);
}

void Tf_RFA::UpdateExecute()
{
    Tdm_1& dm = *dm_1;
    MemTable& lines = dm.tb_Drugs;
    if (!lines.isOpen() || lines.isEmpty()) {
        if (dm.promptSaveDrugs)
            messages().warning(QStringLiteral("No medicine record to save!"));
        return;
    }
    bool uncoded = false;
    for (int row = 0; row < lines.recordCount(); ++row)
        uncoded = uncoded || lines.valueAt(row, QStringLiteral("NOGENERIC")).toString() == QLatin1String("Y");
    if (dm.promptSaveDrugs && uncoded)
        messages().warning(
            QStringLiteral("Some item(s) has/have no generic code indicated and cannot be saved at the moment!"));

    Query& drugs = dm.qry_Drugs;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const auto at = [&](const char* field) { return lines.valueAt(row, col(field)); };
        if (at("DRUGCODE").toString().trimmed().isEmpty() || at("NOGENERIC").toString() == QLatin1String("Y"))
            continue;
        const QVariant id = at("ID");
        if (id.isNull()) {
            retarget(drugs, conditions::noRows());
            drugs.append();
        } else {
            retarget(drugs, conditions::byId(id.toLongLong()));
            drugs.edit();
        }
        for (const auto& [column, field] : kStoredFromLine)
            drugs.setValue(col(column), at(field));
        drugs.setValue(QStringLiteral("HOSPID"), QVariant::fromValue<qlonglong>(refid));
        drugs.setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
        drugs.post();
        drugs.applyUpdates();
    }
    if (dm.promptSaveDrugs)
        messages().information(QStringLiteral("Updating medicine record complete."));
    viewDrugs();
}

void Tf_RFA::DeleteMedsClick()
{
    Tdm_1& dm = *dm_1;
    MemTable& lines = dm.tb_Drugs;
    if (!lines.isOpen() || lines.recNo() < 0)
        return;
    const QVariant id = lines.value(QStringLiteral("ID"));
    if (!id.isNull()) {
        Query& drugs = dm.qry_Drugs;
        retarget(drugs, conditions::byId(id.toLongLong()));
        if (!drugs.isEmpty()) {
            drugs.edit();
            drugs.setValue(QStringLiteral("CANCELLED"), QStringLiteral("Y"));
            dm.stampWith(drugs, shell()->userid(), stamps::cancelled);
            drugs.post();
            drugs.applyUpdates();
        }
    }
    lines.deleteCurrent();
}

void Tf_RFA::NOMEDSClick()
{
    Dataset& rfa = dm_1->qry_RFA;
    using qor::editor::isSet;
    if (!isSet(rfa, "OPD") && !isSet(rfa, "NB") && !isSet(rfa, "WB"))
        return;
    // Generating the record from the pharmacy's charges first comes with the medicine dialogs.
    if (dm_1->tb_Drugs.isEmpty())
        return;
    messages().information(QStringLiteral("Patient has drugs and medicine charges found. Cannot perform this function!"));
    for (const char* category : {"OPD", "NB", "WB"})
        rfa.setValue(col(category), QStringLiteral("N"));
}
