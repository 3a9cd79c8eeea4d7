#pragma once
#include <QDialog>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qor {
struct DescriptiveTexts;
}

// "Drugs and Medicines": medicines the pharmacy did not charge, added to the admission's
// medicine record one at a time, and drugs the library lacks filed in it on the spot. The
// dialog edits the row the data module keeps in qry_Drugs; it stays open for further entries
// until "&Close".
class Tf_Meds : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Meds(QWidget* parent = nullptr);

    // Set by the editor before each showing: the admission, and its actions that add a
    // frequency or a route (the small buttons beside the two lists run them).
    qint64 refid = 0;
    std::function<void()> addFrequency;
    std::function<void()> addRoute;

    // Sets the drug entry back to its starting state (description box and "&Save Generic"
    // disabled) and shows the dialog modally.
    int showForEntry();

    void FormShow();
    void cxDBLookupComboBox1PropertiesCloseUp(); // the fill rule
    void cxButton1Click(); // &Save
    void cxButton2Click(); // &Close
    void btnAddClick();
    void cxButton5Click(); // &Cancel of the drug entry
    void btnSaveGenericClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // Esc and the window's closing work as "&Close"

private:
    QComboBox* cxDBLookupComboBox1; // Drug Description
    QLineEdit* cxDBLookupComboBox4; // Generic (display only)
    QComboBox* cxLookupComboBox1;   // salt
    QComboBox* cxLookupComboBox2;   // strength
    QComboBox* cxLookupComboBox3;   // form
    QComboBox* cxLookupComboBox6;   // unit
    QComboBox* cxLookupComboBox5;   // package
    QComboBox* cxDBLookupComboBox2; // frequency
    QToolButton* cxButton3;         // add a frequency
    QComboBox* cxDBLookupComboBox3; // route
    QToolButton* cxButton4;         // add a route
    QDoubleSpinBox* cxDBSpinEdit1;  // Qty.
    QLineEdit* cxDBTextEdit1;       // Cost
    QPushButton* btnAdd;
    QPushButton* cxButton5;
    QPushButton* btnSaveGeneric;
    QLineEdit* cxTextEdit1;         // the description of a drug to file
    QPushButton* cxButton1;
    QPushButton* cxButton2;

    QWidget* buildDescription();
    QWidget* buildDrugEntry();
    void selectCode(QComboBox* box, const QVariant& code);
    qor::DescriptiveTexts boxTexts() const;
    void setDrugEntryOpen(bool open);
};

extern Tf_Meds* f_Meds;
