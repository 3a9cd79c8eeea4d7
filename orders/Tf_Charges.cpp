#include "Tf_Charges.h"

#include "DatasetGrid.h"

#include <QLabel>
#include <QVBoxLayout>

Tf_Charges* f_Charges = nullptr;

Tf_Charges::Tf_Charges(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_Charges"));
    setWindowTitle(QStringLiteral("Medicine Charges"));
    auto* layout = new QVBoxLayout(this);
    cxLabel1 = new QLabel(this);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    layout->addWidget(cxLabel1);
    cxGrid1DBTableView1 = new qor::DatasetGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    layout->addWidget(cxGrid1DBTableView1, 1);
}
