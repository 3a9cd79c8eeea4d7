/*
 * Loads, saves and tracks changes for the Cf4 summary page, whose data lives in two rows: the
 * summary (qry_RFA) and the admission row (qry_HospRec). The constructor builds the four tabs and
 * then binds their controls. remember snapshots the admission row after each load and save, and
 * hasUnsavedChanges compares against that snapshot as well as the base page's own check.
 * applyLocks and tabArrived run the entry rules that enable or lock controls.
 */
#include "Cf4Page.h"

#include "ConcurrentEditDialog.h"

#include "Binding.h"
#include "Shell.h"
#include "dm1/DatasetOperations.h"
#include "dm1/SummaryActions.h"
#include "dm1/Tdm_1.h"

using namespace qor;

namespace {

// Collects the row's non-calculated values in field order; a closed dataset gives an empty list.
QVector<QVariant> storedValues(const Dataset& dataset)
{
    QVector<QVariant> values;
    if (!dataset.isOpen())
        return values;
    for (const FieldDef& f : dataset.fields())
        if (!f.calculated)
            values << dataset.value(f.name);
    return values;
}

// Compares null-ness first and then the values. When the field counts disagree, for example
// because one snapshot came from a closed dataset, it reports no difference.
bool differs(const QVector<QVariant>& stored, const Dataset& dataset)
{
    const QVector<QVariant> now = storedValues(dataset);
    if (now.size() != stored.size())
        return false;
    for (int i = 0; i < now.size(); ++i)
        if (now[i].isNull() != stored[i].isNull() || (!now[i].isNull() && now[i] != stored[i]))
            return true;
    return false;
}

} // namespace

Cf4Page::Cf4Page(QObject* parent) : DocumentPage(Document::Cf4, parent)
{
    addTab(buildReasonForAdmissionTab(), QStringLiteral("Reason for Admission"));
    addTab(buildSignsAndSymptomsTab(), QStringLiteral("Pertinent Signs and Symptoms / ROS"));
    addTab(buildPhysicalExamTab(2), QStringLiteral("Physical Examination A"));
    addTab(buildPhysicalExamTab(3), QStringLiteral("Physical Examination B"));
    bindControls();
}

void Cf4Page::load(qint64 admissionId, bool newSummary)
{
    setAdmissionId(admissionId);
    Tdm_1& dm = *dm_1;
    Query& rfa = dm.qry_RFA;
    if (newSummary) {
        // A new summary starts from an empty result set, appends a row and sets OBAPPLICABLE to
        // "Y".
        retarget(rfa, conditions::noRows());
        rfa.append();
        rfa.setValue(QStringLiteral("OBAPPLICABLE"), QStringLiteral("Y"));
    } else {
        retarget(rfa, conditions::byId(dm.brw_RFA.valueAt(0, QStringLiteral("ID")).toLongLong()));
        rfa.edit();
    }
    // Taken after positioning, so the freshly loaded or seeded row counts as unchanged.
    remember();
}

void Cf4Page::save()
{
    for (QWidget* tab : tabs())
        commitPendingEdits(tab);
    Query& rfa = dm_1->qry_RFA;
    if (!rfa.isEditing())
        rfa.edit();
    // Puts the summary row into edit mode and recomposes the past medical history before the save,
    // so the composed text is stored with it.
    PastMedsExecute();
    const bool draft = !posted();
    // The first tab's window is passed as the parent for conflict decisions, or null when there
    // are no tabs.
    saveDecidingConflicts(tabs().isEmpty() ? nullptr : tabs().first()->window(), tabs(),
                          [&] { actions::saveSummary(*dm_1, admissionId(), shell()->session(), draft); });
    // The snapshot is retaken after the save, so the stored rows count as clean.
    remember();
}

void Cf4Page::remember()
{
    DocumentPage::remember();
    admissionStored_ = storedValues(dm_1->qry_HospRec);
}

bool Cf4Page::admissionRowDiffers() const { return differs(admissionStored_, dm_1->qry_HospRec); }

bool Cf4Page::hasUnsavedChanges() const
{
    // A posted summary has nothing left to save.
    return !posted() && (DocumentPage::hasUnsavedChanges() || admissionRowDiffers());
}

void Cf4Page::discardChanges()
{
    for (Query* q : {&dm_1->qry_RFA, &dm_1->qry_HospRec})
        if (q->isEditing())
            q->cancel();
}

// Runs the entry rule for the tab by its index; any other tab runs nothing.
void Cf4Page::tabArrived(QWidget* tab)
{
    switch (section(tab)) {
    case 0: UIRFAExecute(); break;
    case 1: UIROSExecute(); break;
    case 2: physicalExamArrival(2); break;
    case 3: physicalExamArrival(3); break;
    default: break;
    }
}

void Cf4Page::applyLocks()
{
    UIRFAExecute();
    UIROSExecute();
    UIPEExecute();
    // The examination boxes lock as they do on arriving at their tabs.
    physicalExamArrival(2);
    physicalExamArrival(3);
}

DocumentPage* makeCf4Page(QObject* parent) { return new Cf4Page(parent); }
