#pragma once
#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {
class DatasetGrid;
}

// "Users": the users who may sign in, found by name, added and edited through the
// Credentials dialog. Shown without blocking the main window; administrators only.
class Tf_Users : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Users(QWidget* parent = nullptr);

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 400;

    void search();          // the list from the search box
    void cxButton3Click();  // "&Add"
    void cxButton1Click();  // "&Edit", and a double-click on a row
    void cxButton2Click();  // "&Close"

    QPushButton* cxButton3;
    QPushButton* cxButton1;
    QPushButton* cxButton2;
    QLabel* searchLabel;
    QLineEdit* cxButtonEdit1;
    QAction* cxButtonEdit1Button; // the search button inside the search box
    qor::DatasetGrid* cxGrid1;

private:
    // Shows the Credentials dialog on the row just added or put into edit mode and writes it
    // when the user saves; the list is searched again and stays on that user.
    void editInDialog(qint64 userId);
};

extern Tf_Users* f_Users;
