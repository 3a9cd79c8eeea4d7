#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {
class NullableDateEdit;
}

// One doctor's order of the admission, added or changed on the row the editor has put into
// insert or edit state in qry_DocOrder. "&Save" writes the order (stamped, in one transaction)
// and closes the dialog with OK; when the database refuses it, the dialog stays open with what
// was typed and the server's message. "&Cancel" closes it and the editor drops the change.
// While the summary is posted it shows the order read-only. A line beside the buttons says why
// "&Save" is not yet enabled.
class Tf_DoctorOrder : public QDialog {
    Q_OBJECT
public:
    explicit Tf_DoctorOrder(QWidget* parent = nullptr);

    qint64 hospitalid = 0; // the admission the editor has open

    void FormShow();
    void manageui(); // enables "&Save" exactly when the order may be saved
    void cxDBCheckBox3Click();
    void cxDBMemo1Exit();
    void cxDBDateEdit1Exit();
    void cxDBDateEdit2Exit();
    void cxDBLookupComboBox1Exit();
    // The ID of the order the last "&Save" stored; 0 before one is stored.
    qint64 savedOrderId() const { return savedId_; }
    // The memo's key press runs the clinical text filter (special characters are refused with
    // their warning); it is installed on the memo at construction.

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblOrderType;
    QComboBox* cxDBLookupComboBox2; // ORDER TYPE, never editable
    QLabel* lblRequestedBy;
    QComboBox* cxDBLookupComboBox1; // REQUESTED BY
    QLabel* lblDateOrdered;
    qor::NullableDateEdit* cxDBDateEdit1; // DATE ORDERED
    QCheckBox* cxDBCheckBox3;             // VALIDATE
    qor::NullableDateEdit* cxDBDateEdit2; // the validation date
    QLabel* lblTitle;                     // "DOCTORS ORDER :"
    QPlainTextEdit* cxDBMemo1;
    QPushButton* cxButton1; // &Save
    QPushButton* cxButton2; // &Cancel

    void bindControls();
    bool cxButton1Click(); // stores the order; false when the database refused it
    void preselectOnlyPhysician();

    QLabel* lblSaveHint;
    qint64 savedId_ = 0;
};

// The single instance, created at start-up.
extern Tf_DoctorOrder* f_DoctorOrder;
