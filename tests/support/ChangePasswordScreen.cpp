/*
 * Drives the password change dialog by its visible captions: each accessor asks named for the
 * control with that caption inside dialog_, and fillAndChange fills both boxes in order before
 * clicking the button.
 */
#include "ChangePasswordScreen.h"

#include "Find.h"
#include "Typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qor::test {

QLineEdit* ChangePasswordScreen::newPassword() const { return named<QLineEdit>(dialog_, QStringLiteral("New Password")); }
QLineEdit* ChangePasswordScreen::confirmation() const
{
    return named<QLineEdit>(dialog_, QStringLiteral("Confirm Password"));
}
QPushButton* ChangePasswordScreen::change() const
{
    return named<QPushButton>(dialog_, QStringLiteral("Change Password"));
}

void ChangePasswordScreen::fillAndChange(const QString& password, const QString& confirmationText) const
{
    retype(newPassword(), password);
    // The first box is left before the confirmation is typed, so anything the dialog does when a
    // box loses focus sees each value in turn.
    leave(newPassword());
    retype(confirmation(), confirmationText);
    leave(confirmation());
    QTest::mouseClick(change(), Qt::LeftButton);
}

} // namespace qor::test
