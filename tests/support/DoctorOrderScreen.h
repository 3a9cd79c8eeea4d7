#pragma once
// The doctor's order dialog as a user sees it.
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qor {
class NullableDateEdit;
}

namespace qor::test {

class DoctorOrderScreen {
public:
    explicit DoctorOrderScreen(QWidget& dialog) : dialog_(&dialog) {}

    QWidget& window() const { return *dialog_; }

    QComboBox* orderType() const;                // "ORDER TYPE"
    QComboBox* requestedBy() const;              // "REQUESTED BY"
    qor::NullableDateEdit* dateOrdered() const;  // "DATE ORDERED"
    QCheckBox* validate() const;                 // "VALIDATE"
    qor::NullableDateEdit* validationDate() const; // "VALIDATION DATE"
    QPlainTextEdit* order() const;               // "DOCTORS ORDER"
    QLabel* orderCaption() const;                // the caption above the order text
    QPushButton* save() const;                   // "Save"
    QPushButton* cancel() const;                 // "Cancel"

private:
    QWidget* dialog_;
};

} // namespace qor::test
