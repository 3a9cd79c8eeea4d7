#pragma once
// The Credentials dialog (one user's sign-in name, password, name, physician and rights) as
// a user sees it.
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace qor::test {

class CredentialsScreen {
public:
    explicit CredentialsScreen(QWidget& dialog) : dialog_(&dialog) {}

    // The names are the captions beside the boxes, padding and colon included.
    QLineEdit* userName() const;      // "Username :"
    QLineEdit* password() const;      // "Password  :"
    QToolButton* showPassword() const; // "Show password"
    QLineEdit* name() const;          // "Name        :"
    QComboBox* physician() const;     // "Physician :"
    QCheckBox* pharmacyAccess() const;
    QCheckBox* postRecord() const;
    QPushButton* close() const;       // "Close"
    QPushButton* save() const;        // "Save"

    // Retypes the box and leaves it; a null text leaves the box alone.
    void type(QLineEdit* box, const QString& text) const;
    // Moves to the physician with the keyboard.
    void choosePhysician(const QString& physicianName) const;
    // Clicks the box until it shows wanted: 1 ticked, 0 unticked, -1 leaves it.
    void setTicked(QCheckBox* box, int wanted) const;

private:
    QWidget* dialog_;
};

} // namespace qor::test
