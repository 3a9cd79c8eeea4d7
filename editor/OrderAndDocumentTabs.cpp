// The tabs beside the clinical ones: the doctor's orders and the medicine record in their
// grids, and the pages of the supplementary and referral documents.
#include "Tf_RFA.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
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

namespace {

// A push button with the given object name and caption, at least 30 pixels tall.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(30);
    return b;
}

// The NAME of the row of a browse list with that ID; empty when not found.
QString nameIn(const qor::Dataset& list, const QVariant& id)
{
    // A null ID or a closed list returns empty text without searching.
    if (id.isNull() || !list.isOpen())
        return {};
    const int row = list.findRow(QStringLiteral("ID"), id);
    return row < 0 ? QString() : list.valueAt(row, QStringLiteral("NAME")).toString();
}

} // namespace

// Builds the orders page: a button row above a grid over qry_DocOrder that takes the remaining
// height.
QWidget* Tf_RFA::buildDoctorsOrderTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    cxButton3 = button("cxButton3", QStringLiteral("&Add Doctors Order"), page);
    cxButton4 = button("cxButton4", QStringLiteral("&Edit Doctors Order"), page);
    // The order dialog comes with the orders themselves; until then the list is read-only.
    cxButton3->hide();
    cxButton4->hide();
    buttons->addWidget(cxButton3);
    buttons->addWidget(cxButton4);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    cxGrid1DBTableView1 = new qor::DatasetGrid(page);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    qor::nameControl(cxGrid1DBTableView1, QStringLiteral("Doctors Order"));
    // The validation marks are the current style's standard apply and cancel icons.
    const QIcon validated = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon pending = style()->standardIcon(QStyle::SP_DialogCancelButton);

    QVector<qor::GridColumn> columns;
    qor::GridColumn id(QStringLiteral("ID"), QStringLiteral("ID"));
    // Kept among the grid's columns but not shown.
    id.visible = false;
    qor::GridColumn date(QStringLiteral("DATE"), QStringLiteral("DATEORDERED"), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("mm/dd/yyyy"));
    date.width = 80;
    qor::GridColumn order(QStringLiteral("DOCTORS ORDER"), QStringLiteral("DOCTORSORDER"),
                          Qt::AlignLeft | Qt::AlignTop);
    order.width = 300;
    order.wordWrap = true;
    // The footer counts the rows, under the order column, using the caption pattern as given.
    order.footer = {qor::FooterSummary::Kind::Count, QStringLiteral("Number of Patients: ##0")};
    qor::GridColumn orderedBy(QStringLiteral("ORDERED BY"), QStringLiteral("ORDERREQUESTEDBY"),
                              Qt::AlignLeft | Qt::AlignTop);
    orderedBy.width = 170;
    // The column holds an ID, and its text is the matching NAME in brw_DR, looked up through dm_1
    // when the text is requested. An unknown ID gives empty text.
    orderedBy.text = [](const QVariant& v) { return nameIn(dm_1->brw_DR, v); };
    qor::GridColumn createdBy(QStringLiteral("CREATED BY"), QStringLiteral("CREATEDBY"), Qt::AlignLeft | Qt::AlignTop);
    createdBy.width = 150;
    // The same lookup against brw_user1, whose rows follow its latest retarget.
    createdBy.text = [](const QVariant& v) { return nameIn(dm_1->brw_user1, v); };
    qor::GridColumn check(QStringLiteral("VALIDATED"), QStringLiteral("VALIDATE"));
    check.width = 60;
    // Only the exact text Y shows the apply icon; every other value, null included, shows the
    // cancel icon. The icons are captured by value, so the lambda keeps them after this function
    // returns.
    check.image = [validated, pending](const QVariant& v) {
        return v.toString() == QLatin1String("Y") ? validated : pending;
    };
    // This order decides the column positions on screen.
    columns << id << date << order << orderedBy << createdBy << check;
    cxGrid1DBTableView1->setDataset(dm_1->qry_DocOrder, columns);
    layout->addWidget(cxGrid1DBTableView1, 1);
    return page;
}

// Builds the drugs page in its plain form: the columns have no editors, pick lists or add buttons.
// Of the action buttons, only Save stays on view beside the no-medicine boxes.
QWidget* Tf_RFA::buildDrugsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    auto* actions = new QVBoxLayout;
    cxButton7 = button("cxButton7", QStringLiteral("&Generate Medicine Record"), page);
    cxButton1 = button("cxButton1", QStringLiteral("Add Medicine"), page);
    cxButton10 = button("cxButton10", QStringLiteral("&Save Medicine Record"), page);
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
    // One loop makes each category box and stores it through its member's address, with the first
    // string as the object name and the second as the caption.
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
    // The grid shows tb_Drugs, the same table the medicine record code loads, generates into and
    // saves.
    cxGrid2DBBandedTableView1->setDataset(dm_1->tb_Drugs, columns);
    // Parented to the grid, so it is destroyed with it; a right-click on the view offers it.
    DeleteMeds = new QAction(QStringLiteral("Delete"), cxGrid2DBBandedTableView1);
    DeleteMeds->setObjectName(QStringLiteral("DeleteMeds"));
    cxGrid2DBBandedTableView1->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    cxGrid2DBBandedTableView1->view()->addAction(DeleteMeds);
    layout->addWidget(cxGrid2DBBandedTableView1, 1);
    return page;
}

// A titled placeholder page: the heading in bold at 1.15 times the label's point size, pushed to
// the top by the stretch.
QWidget* Tf_RFA::buildDocumentTab(const QString& heading)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(heading, page);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    title->setFont(f);
    layout->addWidget(title);
    layout->addStretch(1);
    return page;
}
