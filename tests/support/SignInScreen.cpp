/*
 * Drives the sign-in dialog with real input: the accessors find the two boxes and the button
 * through named, and the actions build on them. type retypes both boxes through retype. pressF3
 * calls type first, so F3 arrives with both boxes already filled.
 */
#include "SignInScreen.h"

#include "Find.h"
#include "Typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qor::test {

QLineEdit* SignInScreen::userName() const { return named<QLineEdit>(dialog_, QStringLiteral("User name")); }
QLineEdit* SignInScreen::password() const { return named<QLineEdit>(dialog_, QStringLiteral("Password")); }
QPushButton* SignInScreen::login() const { return named<QPushButton>(dialog_, QStringLiteral("Login")); }

void SignInScreen::type(const QString& user, const QString& pass) const
{
    retype(userName(), user);
    retype(password(), pass);
}

void SignInScreen::pressEnterInPassword() const { QTest::keyClick(password(), Qt::Key_Return); }

void SignInScreen::clickLogin() const { QTest::mouseClick(login(), Qt::LeftButton); }

void SignInScreen::pressF3(const QString& user, const QString& pass, bool inUserName) const
{
    type(user, pass);
    // The key goes to the password box unless inUserName is true.
    QTest::keyClick(inUserName ? userName() : password(), Qt::Key_F3);
}

} // namespace qor::test
