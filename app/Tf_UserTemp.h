#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Credentials": one user's sign-in name, password, name, physician and rights, on the row
// the Users window has just added or put into edit mode. It refuses what the database must
// not see; the caller stamps and writes the row.
class Tf_UserTemp : public QDialog {
    Q_OBJECT
public:
    explicit Tf_UserTemp(QWidget* parent = nullptr);

    // Readies the dialog for the row: the password box empty and masked. For an existing user
    // an empty password box leaves the stored password as it is.
    void prepare(qint64 userId);
    // What was typed into the password box (empty: unchanged).
    QString typedPassword() const;

    void cxButton1Click(); // show or hide the typed password
    void cxButton3Click(); // "&Save": checks, then closes with OK

    QLineEdit* cxDBTextEdit1;        // Username
    QLineEdit* cxDBTextEdit2;        // Password
    QToolButton* cxButton1;          // show / hide the password
    QLineEdit* cxDBTextEdit3;        // Name
    QComboBox* cxDBLookupComboBox1;  // Physician
    QCheckBox* cxDBCheckBox1;        // Pharmacy Access
    QCheckBox* cxDBCheckBox2;        // Post Record
    QPushButton* cxButton2;          // "&Close": Rejected
    QPushButton* cxButton3;          // "&Save": Accepted

private:
    qint64 userId_ = 0;
};

extern Tf_UserTemp* f_UserTemp;
