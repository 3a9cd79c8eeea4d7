/*
 * Builds the "Medicine Charges" dialog: a bold red heading label above a grid over
 * dm_1->tb_Charges. The grid shows seven columns, the last one hidden, with summed footers under
 * the quantity and the amount. Rows whose ORDER is "B" show their reference number in red on
 * white. showCharges only sets the heading and shows the dialog modally, so the caller fills
 * tb_Charges beforehand and the grid shows it as it stands. dm_1 must exist before the constructor
 * runs.
 */
#include "Tf_Charges.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "DisplayFormat.h"
#include "ModalService.h"
#include "dm1/Tdm_1.h"

#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

Tf_Charges* f_Charges = nullptr;

namespace {

// The reference number of a return stands out in pure red.
qor::CellStyle returnsInRed(const qor::Dataset& charges, int row)
{
    // Any other row gets an empty CellStyle, which keeps the grid's default colours.
    if (charges.valueAt(row, QStringLiteral("ORDER")).toString() == QLatin1String("B"))
        return {QColor(255, 0, 0), QColor(Qt::white)};
    return {};
}

} // namespace

Tf_Charges::Tf_Charges(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_Charges"));
    setWindowTitle(QStringLiteral("Medicine Charges"));
    resize(760, 380);
    auto* layout = new QVBoxLayout(this);
    cxLabel1 = new QLabel(this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    QFont bold = cxLabel1->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    cxLabel1->setFont(bold);
    cxLabel1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    cxLabel1->setWordWrap(true);
    layout->addWidget(cxLabel1);

    cxGrid1DBTableView1 = new qor::DatasetGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    qor::nameControl(cxGrid1DBTableView1, QStringLiteral("Medicine Charges"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    qor::GridColumn ref(QStringLiteral("REF NO."), QStringLiteral("ID"), right);
    ref.width = 70;
    ref.style = returnsInRed;
    qor::GridColumn date(QStringLiteral("DATE"), QStringLiteral("SALESDATE"));
    // The widest date and time the column shows, with the cell's margins: never cut.
    const QString widest =
        qor::formatValue(QDateTime(QDate(2028, 12, 28), QTime(10, 58, 58)), qor::FieldType::Timestamp);
    // The width follows the current font and style rather than a fixed number. For example, a
    // 120-pixel text with a 2-pixel margin gives 120 + 6 + 12 = 138.
    date.width = fontMetrics().horizontalAdvance(widest) + 3 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    qor::GridColumn description(QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("DESCRIPTION"));
    description.width = 220;
    qor::GridColumn qty(QStringLiteral("QTY"), QStringLiteral("QTY"), right);
    qty.width = 60;
    // The quantity total is shown without decimals, and the amount total with two.
    qty.footer = {qor::FooterSummary::Kind::Sum, QStringLiteral("###,###,###0")};
    qor::GridColumn price(QStringLiteral("PRICE"), QStringLiteral("PRICE"), right);
    price.width = 80;
    qor::GridColumn amount(QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT"), right);
    amount.width = 90;
    amount.footer = {qor::FooterSummary::Kind::Sum, QStringLiteral("###,###,##0.00")};
    qor::GridColumn order(QStringLiteral("ORDER"), QStringLiteral("ORDER"));
    // The ORDER column stays in the list but is hidden.
    order.visible = false;
    cxGrid1DBTableView1->setDataset(dm_1->tb_Charges, {ref, date, description, qty, price, amount, order});
    cxGrid1DBTableView1->setEmptyText(QStringLiteral("No Data to Display"));
    layout->addWidget(cxGrid1DBTableView1, 1);
}

void Tf_Charges::showCharges(const QString& genericName)
{
    // The heading is set before the modal show, so it is right when the dialog appears.
    cxLabel1->setText(genericName);
    qor::showModal(*this);
}
