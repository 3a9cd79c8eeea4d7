// The "Doctors Order" tab: the admission's orders and the buttons that add and change them.
#include "Tf_RFA.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "Guard.h"
#include "TabButton.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The NAME of the row of a browse list with that ID; empty when not found.
QString nameIn(const qor::Dataset& list, const QVariant& id)
{
    if (id.isNull() || !list.isOpen())
        return {};
    // findRow returns a negative row for an id missing from the list, which gives an empty name
    // just as a null id does. For example, an ORDERREQUESTEDBY of 12 shows the NAME of the row
    // whose ID is 12, or blank if there is no such row.
    const int row = list.findRow(QStringLiteral("ID"), id);
    return row < 0 ? QString() : list.valueAt(row, QStringLiteral("NAME")).toString();
}

// Runs the action when Enter is pressed on a row of the list.
class EnterOpensRow : public QObject {
public:
    // The filter is parented to the view, so Qt deletes it together with the view, and the caller
    // keeps no pointer to it.
    EnterOpensRow(QTableView* view, std::function<void()> action) : QObject(view), action_(std::move(action))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false for every other event leaves mouse, focus and paint handling to the view
        // as usual.
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* view = static_cast<QTableView*>(watched);
        // Enter with no current row falls through to the view, so the action runs only when there
        // is a row to open.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !view->currentIndex().isValid())
            return false;
        qor::guarded(action_);
        // Returning true consumes the key after the action has run, so the view does not also act
        // on it.
        return true;
    }

private:
    std::function<void()> action_;
};

} // namespace

QWidget* Tf_RFA::buildDoctorsOrderTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    cxButton3 = qor::editor::tabButton("cxButton3", QStringLiteral("&Add Doctors Order"), page);
    cxButton4 = qor::editor::tabButton("cxButton4", QStringLiteral("&Edit Doctors Order"), page);
    connect(cxButton3, &QPushButton::clicked, this, qor::guard([this] { AddOrderExecute(); }));
    connect(cxButton4, &QPushButton::clicked, this, qor::guard([this] { editOrderExecute(); }));
    buttons->addWidget(cxButton3);
    buttons->addWidget(cxButton4);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    cxGrid1DBTableView1 = new qor::DatasetGrid(page);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    qor::nameControl(cxGrid1DBTableView1, QStringLiteral("Doctors Order"));
    // Both icons are fetched once here and captured by value in the image function of the
    // VALIDATED column.
    const QIcon validated = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon pending = style()->standardIcon(QStyle::SP_DialogCancelButton);

    QVector<qor::GridColumn> columns;
    qor::GridColumn id(QStringLiteral("ID"), QStringLiteral("ID"));
    id.visible = false;
    qor::GridColumn date(QStringLiteral("DATE"), QStringLiteral("DATEORDERED"), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("mm/dd/yyyy"));
    date.width = 80;
    qor::GridColumn order(QStringLiteral("DOCTORS ORDER"), QStringLiteral("DOCTORSORDER"),
                          Qt::AlignLeft | Qt::AlignTop);
    order.width = 300;
    order.wordWrap = true;
    // The footer shows the number of rows in the list, formatted with the given pattern.
    order.footer = {qor::FooterSummary::Kind::Count, QStringLiteral("Number of Patients: ##0")};
    qor::GridColumn orderedBy(QStringLiteral("ORDERED BY"), QStringLiteral("ORDERREQUESTEDBY"),
                              Qt::AlignLeft | Qt::AlignTop);
    orderedBy.width = 170;
    // The column holds ids. The text function swaps each id for the NAME found in dm_1->brw_DR,
    // and an id that list lacks shows empty.
    orderedBy.text = [](const QVariant& v) { return nameIn(dm_1->brw_DR, v); };
    qor::GridColumn createdBy(QStringLiteral("CREATED BY"), QStringLiteral("CREATEDBY"), Qt::AlignLeft | Qt::AlignTop);
    createdBy.width = 150;
    // CREATED BY resolves its ids through brw_OrderCreators instead of brw_DR, with the same empty
    // result for an id that is not found.
    createdBy.text = [](const QVariant& v) { return nameIn(dm_1->brw_OrderCreators, v); };
    qor::GridColumn check(QStringLiteral("VALIDATED"), QStringLiteral("VALIDATE"));
    check.width = 60;
    check.image = [validated, pending](const QVariant& v) {
        // Only the exact text Y shows the validated icon; N, null or any other value shows the
        // pending one.
        return v.toString() == QLatin1String("Y") ? validated : pending;
    };
    columns << id << date << order << orderedBy << createdBy << check;
    cxGrid1DBTableView1->setDataset(dm_1->qry_DocOrder, columns);
    layout->addWidget(cxGrid1DBTableView1, 1);
    // Double-click and Enter both end in cxGrid1DBTableView1DblClick, which opens the current
    // order for editing.
    connect(cxGrid1DBTableView1, &qor::DatasetGrid::rowDoubleClicked, this,
            qor::guard([this] { cxGrid1DBTableView1DblClick(); }));
    // Enter on a row opens it as a double-click does.
    new EnterOpensRow(cxGrid1DBTableView1->view(), [this] { cxGrid1DBTableView1DblClick(); });
    // The page is created without a parent, so it belongs to whatever widget it is later added to.
    return page;
}
