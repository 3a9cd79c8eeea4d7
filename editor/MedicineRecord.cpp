// The medicine record of the admission: loaded into tb_Drugs, generated from the pharmacy's
// charges, completed in the grid and stored into HIS_PHICDRUGS.
#include "Tf_RFA.h"

#include "DatasetGrid.h"
#include "MessageService.h"
#include "Shell.h"
#include "dm1/SummaryRules.h"
#include "ModalService.h"
#include "Tf_Charges.h"
#include "Tf_Freq.h"
#include "Tf_Meds.h"
#include "Tf_Route.h"
#include "dm1/DatasetOperations.h"
#include "dm1/MedicineCharges.h"
#include "dm1/MedicineGeneration.h"
#include "dm1/ManualMedicine.h"
#include "dm1/MedicineRecord.h"
#include "dm1/NamedEntries.h"
#include "dm1/SummaryActions.h"
#include "dm1/Tdm_1.h"

using namespace qor;

namespace {

// Closes the shared progress window however the loop ends.
class ProgressWindow {
public:
    ProgressWindow() = default;
    ~ProgressWindow()
    {
        if (shown_)
            shell()->progressClose();
    }
    MedicineProgress callbacks()
    {
        return {[this](const QString& caption, int count) {
                    shown_ = true;
                    shell()->progressStart(caption, count);
                },
                [](int row, int count) { shell()->progressStep(row, count); }};
    }

private:
    bool shown_ = false;
};

} // namespace

void Tf_RFA::viewDrugs()
{
    ProgressWindow window;
    const MedicineProgress progress = window.callbacks();
    bool started = false;
    loadStoredMedicineRecord(*dm_1, refid, [&](int line, int count) {
        if (!started) {
            progress.start(QStringLiteral("Loading Medicine Record"), count);
            started = true;
        }
        progress.step(line, count);
    });
}

void Tf_RFA::GenerateExecute()
{
    GenerationOutcome outcome;
    {
        ProgressWindow window;
        outcome = generateMedicineRecord(*dm_1, refid, window.callbacks());
    }
    if (outcome == GenerationOutcome::NoCharges)
        messages().information(QStringLiteral("No medicine charges found."));
    else
        messages().information(QStringLiteral("Generating medicine record complete."));
}

void Tf_RFA::UpdateExecute()
{
    Tdm_1& dm = *dm_1;
    MemTable& lines = dm.tb_Drugs;
    // The grid may still hold a cell being typed: it belongs to the record being saved.
    cxGrid2DBBandedTableView1->commitEdits();
    // Generation may have emptied the record: its stored lines still have to be cancelled.
    if ((!lines.isOpen() || lines.isEmpty()) && dm.tb_DrugsToCancel.isEmpty()) {
        if (dm.promptSaveDrugs)
            messages().warning(QStringLiteral("No medicine record to save!"));
        return;
    }
    bool uncoded = false;
    for (int row = 0; row < lines.recordCount() && !uncoded; ++row)
        uncoded = lines.valueAt(row, QStringLiteral("NOGENERIC")).toString() == QLatin1String("Y");
    if (dm.promptSaveDrugs && uncoded)
        messages().warning(
            QStringLiteral("Some item(s) has/have no generic code indicated and cannot be saved at the moment!"));

    // On an error nothing is stored and the lines stay on screen as the user left them.
    QStringList removedElsewhere;
    saveMedicineRecord(dm, refid, shell()->userid(), &removedElsewhere);
    if (!removedElsewhere.isEmpty())
        messages().warning(removedElsewhereNotice(removedElsewhere));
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
    if (!id.isNull())
        actions::cancelMedicineLine(dm, id.toLongLong(), shell()->userid());
    lines.deleteCurrent();
}

void Tf_RFA::NOMEDSClick()
{
    Dataset& rfa = dm_1->qry_RFA;
    using qor::summary::isSet;
    if (!isSet(rfa, "OPD") && !isSet(rfa, "NB") && !isSet(rfa, "WB"))
        return;
    // A claim may declare no medicines only when the pharmacy charged none.
    GenerateExecute();
    if (dm_1->tb_Drugs.isEmpty())
        return;
    messages().information(QStringLiteral("Patient has drugs and medicine charges found. Cannot perform this function!"));
    for (const char* category : {"OPD", "NB", "WB"})
        rfa.setValue(QLatin1String(category), QStringLiteral("N"));
}

void Tf_RFA::ChargesExecute()
{
    const MemTable& lines = dm_1->tb_Drugs;
    if (!lines.isOpen() || lines.recNo() < 0)
        return;
    const QVariant item = lines.value(QStringLiteral("INVID"));
    if (item.isNull() || !fillMedicineCharges(*dm_1, refid, item.toLongLong()))
        return;
    f_Charges->showCharges(lines.text(QStringLiteral("GENERICDESCRIPTION")));
}

void Tf_RFA::cxGrid2DBBandedTableView1DblClick() { ChargesExecute(); }

void Tf_RFA::AddMedsExecute()
{
    // What is still being typed in the grid belongs to the record the new line joins.
    cxGrid2DBBandedTableView1->commitEdits();
    openManualMedicineEntry(*dm_1);
    f_Meds->refid = refid;
    f_Meds->addFrequency = [this] { AddFreqExecute(); };
    f_Meds->addRoute = [this] { AddRouteExecute(); };
    f_Meds->showForEntry();
}

namespace {

// Adds a frequency or route through its dialog and puts it on the line being worked on.
void addToList(NamedList list, Query& row, QDialog& dialog)
{
    retarget(row, conditions::noRows());
    row.append();
    if (showModal(dialog) != QDialog::Accepted) {
        if (row.isEditing())
            row.cancel();
        return;
    }
    const std::optional<NamedEntry> entry = storeNamedEntry(*dm_1, list, shell()->userid());
    // Added from beside the add-medicine dialog's box, it goes on that dialog's row.
    if (entry && f_Meds && f_Meds->isVisible())
        putOnLine(*dm_1, list, *entry);
}

} // namespace

void Tf_RFA::AddFreqExecute()
{
    cxGrid2DBBandedTableView1->commitEdits();
    addToList(NamedList::Frequency, dm_1->qry_Freq, *f_Freq);
}

void Tf_RFA::AddRouteExecute()
{
    cxGrid2DBBandedTableView1->commitEdits();
    addToList(NamedList::Route, dm_1->qry_Route, *f_Route);
}
