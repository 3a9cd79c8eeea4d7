#pragma once
// The password change dialog as a user sees it.
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace qor::test {

class ChangePasswordScreen {
public:
    explicit ChangePasswordScreen(QWidget& dialog) : dialog_(&dialog) {}

    QLineEdit* newPassword() const;   // "New Password"
    QLineEdit* confirmation() const;  // "Confirm Password"
    QPushButton* change() const;      // "Change Password"

    // Types both boxes, leaving each as Tab does, and clicks the button.
    void fillAndChange(const QString& password, const QString& confirmation) const;

private:
    QWidget* dialog_;
};

} // namespace qor::test
