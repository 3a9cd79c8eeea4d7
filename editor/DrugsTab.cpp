// The "Drugs and Medicine" tab: the medicine record, its buttons and the no-medicine categories.
#include "Tf_RFA.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "Guard.h"
#include "Marks.h"
#include "TabButton.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a flat add button for the column bar, with the plus mark beside the caption and the
// object name taken from name; auto-raise draws its frame only while the pointer is over it.
QToolButton* listButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setIcon(qor::plusMark());
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// A strip over a grid whose buttons each stand over a column, following it as the columns
// share the grid's width.
class ColumnBar : public QWidget {
public:
    explicit ColumnBar(QWidget* parent) : QWidget(parent) {}

    // Must be called before place has any visible effect, because arrange returns at once while
    // grid_ is null. From then on, every resized header section and every change of the header's
    // geometries places the buttons again.
    void follow(qor::DatasetGrid* grid)
    {
        grid_ = grid;
        QHeaderView* header = grid->view()->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &ColumnBar::arrange);
        connect(header, &QHeaderView::geometriesChanged, this, &ColumnBar::arrange);
    }
    // Buttons keep the order they were placed in. The bar's fixed height only grows, to the
    // tallest size hint so far, so a later, shorter button leaves the bar as tall as before.
    void place(QWidget* button, int column)
    {
        placed_.append({button, column});
        setFixedHeight(qMax(height(), button->sizeHint().height()));
        arrange();
    }

protected:
    // The clamp in arrange depends on the bar's width, so a resized bar places its buttons again.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }

private:
    // Finds each column's midpoint in header viewport coordinates and maps it through global
    // coordinates into the bar's, so the bar and the header need not share a parent. For example,
    // with the bar level with the viewport, a section at 300 that is 110 wide gives a centre of
    // 355, and a 100-wide button moves to x 305.
    void arrange()
    {
        if (!grid_)
            return;
        QHeaderView* header = grid_->view()->horizontalHeader();
        for (const auto& [button, column] : placed_) {
            // sectionViewportPosition already subtracts the horizontal scroll, so a column
            // scrolled out of view gives a centre beyond the bar's left edge.
            const int centre = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
            const QPoint at = mapFromGlobal(header->viewport()->mapToGlobal(QPoint(centre, 0)));
            button->resize(button->sizeHint());
            // x is clamped to 0..width minus button width, so a button never hangs past either
            // end, and a button wider than the bar sits at 0. For example, with a bar 400 wide and
            // a button 100 wide, a centre at 400 asks for 350 and is clamped to 300.
            button->move(qBound(0, at.x() - button->width() / 2, qMax(0, width() - button->width())), 0);
        }
    }

    // The grid whose header positions the buttons; null until follow is called.
    qor::DatasetGrid* grid_ = nullptr;
    QVector<std::pair<QWidget*, int>> placed_;
};

} // namespace

// Builds the drugs page and fills the member pointers it creates (buttons, labels, check boxes,
// grid, action), so none of them exists before this runs. The buttons and category boxes form a
// top row, and the column bar sits directly above the grid, which takes the remaining height.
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
    // Each entry pairs a member pointer's address with an object name and a caption, so one loop
    // creates each box and stores it in its member. The object names match the OPD, NB and WB
    // fields that NOMEDSClick reads from qry_RFA.
    const std::pair<QCheckBox**, std::pair<const char*, const char*>> boxes[] = {
        {&OPD, {"OPD", "OPD/Hemodialysis"}}, {&NB, {"NB", "Newborn Package"}}, {&WB, {"WB", "Well-baby"}}};
    for (const auto& [member, text] : boxes) {
        *member = new QCheckBox(QLatin1String(text.second), grpNoMedicine);
        (*member)->setObjectName(QLatin1String(text.first));
        categories->addWidget(*member);
    }
    top->addWidget(grpNoMedicine);
    layout->addLayout(top);

    // Added before the grid so that it lies directly above the grid's header.
    auto* listBar = new ColumnBar(page);
    layout->addWidget(listBar);

    cxGrid2DBBandedTableView1 = new qor::DatasetGrid(page);
    cxGrid2DBBandedTableView1->setObjectName(QStringLiteral("cxGrid2DBBandedTableView1"));
    qor::nameControl(cxGrid2DBBandedTableView1, QStringLiteral("Drugs and Medicine"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    qor::GridColumn generic(QStringLiteral("GENERIC"), QStringLiteral("GENERICDESCRIPTION"));
    generic.width = 240;
    generic.wordWrap = true;
    qor::GridColumn qty(QStringLiteral("QTY"), QStringLiteral("QTY"), right);
    qty.width = 50;
    qty.editable = true;
    qor::GridColumn dosage(QStringLiteral("DOSAGE"), QStringLiteral("DOSAGE"));
    dosage.width = 130;
    dosage.editable = true;
    // Read from the DOSSAGE field of qry_Drugs, not from tb_Drugs, which is the dataset the grid
    // shows.
    dosage.maxLength = dm_1->qry_Drugs.field(QStringLiteral("DOSSAGE")).size; // what the record can store
    // The band over each pick list names what is picked.
    qor::GridColumn frequency(QStringLiteral("FREQUENCY\nDESCRIPTION"), QStringLiteral("FREQ"));
    frequency.width = 110;
    frequency.editable = true;
    // The pick list is brw_Frequency shown by NAME, which openAdmission narrows to live entries.
    // writesKey pairs that list's ID with the line's FREQID.
    frequency.choices = &dm_1->brw_Frequency;
    frequency.choiceField = QStringLiteral("NAME");
    frequency.writesKey(QStringLiteral("ID"), QStringLiteral("FREQID"));
    qor::GridColumn route(QStringLiteral("ROUTE\nDESCRIPTION"), QStringLiteral("ROUTE"));
    route.width = 110;
    route.editable = true;
    route.choices = &dm_1->brw_Route;
    route.choiceField = QStringLiteral("NAME");
    route.writesKey(QStringLiteral("ID"), QStringLiteral("ROUTEID"));
    qor::GridColumn total(QStringLiteral("TOTAL COST"), QStringLiteral("TOTALCOST"), right);
    total.width = 170;
    total.wordWrap = true; // a cost is never cut
    // The columns appear in this order. The bar finds its columns by field name through columnOf,
    // not by this position.
    cxGrid2DBBandedTableView1->setDataset(dm_1->tb_Drugs, {generic, qty, dosage, frequency, route, total});
    // A frequency or route missing from the lists is added for the selected line, from a
    // button over its column.
    btnAddFreq = listButton("btnAddFreq", QStringLiteral("Add Frequency"), listBar);
    btnAddRoute = listButton("btnAddRoute", QStringLiteral("Add Route"), listBar);
    // follow comes first so that each place can already measure the header.
    listBar->follow(cxGrid2DBBandedTableView1);
    listBar->place(btnAddFreq, cxGrid2DBBandedTableView1->model()->columnOf(QStringLiteral("FREQ")));
    listBar->place(btnAddRoute, cxGrid2DBBandedTableView1->model()->columnOf(QStringLiteral("ROUTE")));
    // Owned by the grid. With ActionsContextMenu, a right-click on the view offers it.
    DeleteMeds = new QAction(QStringLiteral("Delete"), cxGrid2DBBandedTableView1);
    DeleteMeds->setObjectName(QStringLiteral("DeleteMeds"));
    cxGrid2DBBandedTableView1->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    cxGrid2DBBandedTableView1->view()->addAction(DeleteMeds);
    layout->addWidget(cxGrid2DBBandedTableView1, 1);

    connect(cxButton7, &QPushButton::clicked, this, qor::guard([this] { GenerateExecute(); }));
    connect(cxButton1, &QPushButton::clicked, this, qor::guard([this] { AddMedsExecute(); }));
    connect(btnAddFreq, &QToolButton::clicked, this, qor::guard([this] { AddFreqExecute(); }));
    connect(btnAddRoute, &QToolButton::clicked, this, qor::guard([this] { AddRouteExecute(); }));
    // A double-click opens the current line's pharmacy charges through ChargesExecute, which does
    // nothing without a current row or an INVID.
    connect(cxGrid2DBBandedTableView1, &qor::DatasetGrid::rowDoubleClicked, this,
            qor::guard([this] { cxGrid2DBBandedTableView1DblClick(); }));
    return page;
}
