#pragma once
// "Add Frequency" and "Add Route" as a user sees them: one box and two buttons.
class QLineEdit;
class QPushButton;
class QWidget;

namespace qor::test {

class NamedEntryScreen {
public:
    explicit NamedEntryScreen(QWidget& dialog) : dialog_(&dialog) {}

    QWidget& window() const { return *dialog_; }

    QLineEdit* description() const; // "Description:"
    QPushButton* save() const;       // "Save"
    QPushButton* cancel() const;     // "Cancel"

private:
    QWidget* dialog_;
};

} // namespace qor::test
