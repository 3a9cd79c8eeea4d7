#pragma once
// The "Drugs and Medicines" dialog as a user sees it.
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace qor::test {

class MedsScreen {
public:
    explicit MedsScreen(QWidget& dialog) : dialog_(&dialog) {}

    QWidget& window() const { return *dialog_; }

    QComboBox* drug() const;            // "Drug Description :"
    QLineEdit* generic() const;         // "Generic:"
    QComboBox* salt() const;            // "Salt"
    QComboBox* strength() const;        // "Strength"
    QComboBox* form() const;            // "Form"
    QComboBox* unit() const;            // "Unit"
    QComboBox* package() const;         // "Package"
    QComboBox* frequency() const;       // "Frequency"
    QToolButton* addFrequency() const;  // "Add Frequency"
    QComboBox* route() const;           // "Route"
    QToolButton* addRoute() const;      // "Add Route"
    QDoubleSpinBox* qty() const;        // "Qty. :"
    QLineEdit* cost() const;            // "Cost: (Php)"
    QPushButton* add() const;           // "Add": a drug the library lacks
    QLineEdit* newDrug() const;         // "Description" of that drug
    QPushButton* cancelNewDrug() const; // "Cancel" of that drug
    QPushButton* saveGeneric() const;   // "Save Generic"
    QPushButton* save() const;          // "Save"
    QPushButton* close() const;         // "Close"

private:
    QWidget* dialog_;
};

} // namespace qor::test
