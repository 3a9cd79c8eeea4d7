// The "Drugs and Medicine" tab: the medicine record, its buttons and the no-medicine categories.
#include "Tf_RFA.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "TabButton.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

QWidget* Tf_RFA::buildDrugsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    auto* actions = new QVBoxLayout;
    cxButton7 = qor::editor::tabButton("cxButton7", QStringLiteral("&Generate Medicine Record"), page);
    cxButton1 = qor::editor::tabButton("cxButton1", QStringLiteral("Add Medicine"), page);
    cxButton10 = qor::editor::tabButton("cxButton10", QStringLiteral("&Save Medicine Record"), page);
    lblPharmacyCharges = new QLabel(QStringLiteral(" PHARMACY CHARGES  "), page);
    lblManualDrugs = new QLabel(QStringLiteral(" MANUAL DRUGS/MEDS  "), page);
    auto* buttons = new QHBoxLayout;
    auto* captions = new QHBoxLayout;
    for (QPushButton* b : {cxButton7, cxButton1, cxButton10})
        buttons->addWidget(b);
    buttons->addStretch(1);
    captions->addWidget(lblPharmacyCharges);
    captions->addWidget(lblManualDrugs);
    captions->addStretch(1);
    // Generating from the pharmacy and adding by hand come with the medicine dialogs.
    for (QWidget* w : {static_cast<QWidget*>(cxButton7), static_cast<QWidget*>(cxButton1),
                       static_cast<QWidget*>(lblPharmacyCharges), static_cast<QWidget*>(lblManualDrugs)})
        w->hide();
    auto* note = new QLabel(QStringLiteral("NOTE: Generic names with  ( * )  are not yet tagged with PHIC drug code."),
                            page);
    note->setStyleSheet(QStringLiteral("color: red;"));
    actions->addLayout(buttons);
    actions->addLayout(captions);
    actions->addWidget(note);
    top->addLayout(actions);
    top->addStretch(1);

    grpNoMedicine = new QGroupBox(QStringLiteral("NO MEDICINE CATEGORY"), page);
    auto* categories = new QHBoxLayout(grpNoMedicine);
    const std::pair<QCheckBox**, std::pair<const char*, const char*>> boxes[] = {
        {&OPD, {"OPD", "OPD/Hemodialysis"}}, {&NB, {"NB", "Newborn Package"}}, {&WB, {"WB", "Well-baby"}}};
    for (const auto& [member, text] : boxes) {
        *member = new QCheckBox(QLatin1String(text.second), grpNoMedicine);
        (*member)->setObjectName(QLatin1String(text.first));
        categories->addWidget(*member);
    }
    top->addWidget(grpNoMedicine);
    layout->addLayout(top);

    cxGrid2DBBandedTableView1 = new qor::DatasetGrid(page);
    cxGrid2DBBandedTableView1->setObjectName(QStringLiteral("cxGrid2DBBandedTableView1"));
    qor::nameControl(cxGrid2DBBandedTableView1, QStringLiteral("Drugs and Medicine"));
    QVector<qor::GridColumn> columns;
    qor::GridColumn generic(QStringLiteral("GENERIC"), QStringLiteral("GENERICDESCRIPTION"));
    generic.width = 260;
    generic.wordWrap = true;
    qor::GridColumn qty(QStringLiteral("QTY"), QStringLiteral("QTY"), Qt::AlignRight | Qt::AlignVCenter);
    qty.width = 50;
    qor::GridColumn dosage(QStringLiteral("DOSAGE"), QStringLiteral("DOSAGE"));
    qor::GridColumn frequency(QStringLiteral("FREQUENCY"), QStringLiteral("FREQ"));
    qor::GridColumn route(QStringLiteral("ROUTE"), QStringLiteral("ROUTE"));
    qor::GridColumn total(QStringLiteral("TOTAL COST"), QStringLiteral("TOTALCOST"), Qt::AlignRight | Qt::AlignVCenter);
    total.width = 80;
    columns << generic << qty << dosage << frequency << route << total;
    cxGrid2DBBandedTableView1->setDataset(dm_1->tb_Drugs, columns);
    DeleteMeds = new QAction(QStringLiteral("Delete"), cxGrid2DBBandedTableView1);
    DeleteMeds->setObjectName(QStringLiteral("DeleteMeds"));
    cxGrid2DBBandedTableView1->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    cxGrid2DBBandedTableView1->view()->addAction(DeleteMeds);
    layout->addWidget(cxGrid2DBBandedTableView1, 1);
    return page;
}
