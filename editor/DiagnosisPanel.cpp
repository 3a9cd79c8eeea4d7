/*
 * Builds the diagnosis group box: two icon buttons above a grid bound to the shared
 * dm_1->qry_icdrecord dataset, which shows CODE and DESCRIPTION. Clicks reach btnAddClick and
 * btnDeleteClick through qor::guard, and these write for admission_ through the Diagnoses
 * functions. admission_ starts at 0, so setAdmission has to be called before the buttons or
 * GETICDRECORD act on a real admission.
 */
#include "DiagnosisPanel.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "Guard.h"
#include "Marks.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Shell.h"
#include "Tf_brwICD.h"
#include "dm1/Diagnoses.h"
#include "dm1/Tdm_1.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* pictureButton(const char* name, const QIcon& icon, const QString& accessibleName, QWidget* parent)
{
    // The single accessibleName text is used both as the tooltip and, through nameControl, as the
    // control's name, so the two always agree; name only sets the object name.
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setToolTip(accessibleName);
    qor::nameControl(b, accessibleName);
    return b;
}

} // namespace

DiagnosisPanel::DiagnosisPanel(QWidget* parent) : QGroupBox(QStringLiteral("Diagnosis / ICD 10 Code"), parent)
{
    setObjectName(QStringLiteral("grpDiagnosis"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    btnAdd = pictureButton("btnAdd", qor::plusMark(), QStringLiteral("Add Diagnosis"), this);
    btnDelete = pictureButton("btnDelete", qor::minusMark(), QStringLiteral("Remove Diagnosis"), this);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    cxGridDBTableView2 = new qor::DatasetGrid(this);
    cxGridDBTableView2->setObjectName(QStringLiteral("cxGridDBTableView2"));
    // Both the grid widget and its inner view take the group box title as their name.
    qor::nameControl(cxGridDBTableView2, title());
    qor::nameControl(cxGridDBTableView2->view(), title());
    qor::GridColumn code(QStringLiteral("CODE"), QStringLiteral("CODE"));
    code.width = 90;
    qor::GridColumn description(QStringLiteral("DESCRIPTION"), QStringLiteral("DESCRIPTION"));
    description.width = 400;
    description.wordWrap = true; // an admission has a few diagnoses; each shows whole
    cxGridDBTableView2->setDataset(dm_1->qry_icdrecord, {code, description});
    layout->addWidget(cxGridDBTableView2, 1);

    connect(btnAdd, &QToolButton::clicked, this, qor::guard([this] { btnAddClick(); }));
    connect(btnDelete, &QToolButton::clicked, this, qor::guard([this] { btnDeleteClick(); }));
}

void DiagnosisPanel::GETICDRECORD() { qor::loadDiagnoses(*dm_1, admission_); }

void DiagnosisPanel::btnAddClick()
{
    f_brwICD->setWindowTitle(QStringLiteral("Select ICD"));
    if (qor::showModal(*f_brwICD) != QDialog::Accepted)
        return;
    // The dialog can be accepted with nothing chosen, so the optional is checked before the code
    // is used.
    const std::optional<qor::IcdCode> code = f_brwICD->selectedCode();
    if (!code)
        return; // nothing was picked: nothing to add, and nothing to refuse
    // addDiagnosis reports a duplicate through its result. Only the AlreadyRecorded outcome shows
    // a message, and every other result returns silently.
    if (qor::addDiagnosis(*dm_1, admission_, *code, qor::shell()->userid()) == qor::DiagnosisAdded::AlreadyRecorded)
        qor::messages().information(QStringLiteral("Diagnosis already exist"));
}

void DiagnosisPanel::btnDeleteClick()
{
    const qor::Dataset& diagnoses = dm_1->qry_icdrecord;
    // A closed dataset, or a recNo() below zero (taken as no current row), returns before the ID
    // is read or the question is asked.
    if (!diagnoses.isOpen() || diagnoses.recNo() < 0)
        return;
    // The ID is read before the confirmation box opens, so the record removed is the one that was
    // current at the click.
    const qint64 id = diagnoses.value(QStringLiteral("ID")).toLongLong();
    // Asked before anything is touched: "No" leaves the list, and the print, as they were.
    if (!qor::messages().confirm(QStringLiteral("Continue to delete this record?")))
        return;
    qor::removeDiagnosis(*dm_1, admission_, id, qor::shell()->userid());
}
