#pragma once
#include <QDialog>

class QLabel;

namespace qor {
class DatasetGrid;
}

// "Medicine Charges": every pharmacy sale and return of one item to the admission, so a line
// of the medicine record can be checked against what the pharmacy charged.
class Tf_Charges : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Charges(QWidget* parent = nullptr);

    // Shows the charges now in tb_Charges under the line's generic name, modally.
    void showCharges(const QString& genericName);

private:
    QLabel* cxLabel1;
    qor::DatasetGrid* cxGrid1DBTableView1;
};

extern Tf_Charges* f_Charges;
