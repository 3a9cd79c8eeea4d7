#pragma once
// The sign-in dialog as a user sees it.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qor::test {

class SignInScreen {
public:
    explicit SignInScreen(QWidget& dialog) : dialog_(&dialog) {}

    QLineEdit* userName() const;   // "User name"
    QLineEdit* password() const;   // "Password"
    QPushButton* login() const;    // "Login"

    // Retypes both boxes.
    void type(const QString& user, const QString& password) const;
    void pressEnterInPassword() const;
    void clickLogin() const;
    // Types both boxes, then presses F3 in the user name box or (by default) the password box.
    void pressF3(const QString& user, const QString& password, bool inUserName = false) const;

private:
    QWidget* dialog_;
};

} // namespace qor::test
