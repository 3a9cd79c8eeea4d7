/*
 * Drives the data module's user queries for the Users window and validates the Credentials
 * dialog's input. checkCredentials tests in this order: blank name, name length, a missing
 * password for a new user, password length, and then a lookup through brw_LoginName for a name
 * already in use. It returns the first refusal, or an empty refusal that is false.
 */
#include "UserAdmin.h"

#include "dm1/Tdm_1.h"

namespace qor::app {

void openUserList(Tdm_1& dm)
{
    retarget(dm.qry_UserList, conditions::notCancelled());
    dm.qry_UserList.first();
    retarget(dm.brw_Physicians, conditions::notCancelled());
}

void searchUsers(Tdm_1& dm, const QString& text)
{
    retarget(dm.qry_UserList, conditions::userNameLike(text));
}

CredentialsRefusal checkCredentials(Tdm_1& dm, const QString& loginName, const QString& password, qint64 userId)
{
    using Field = CredentialsRefusal::Field;
    const QString login = loginName.trimmed();
    if (login.isEmpty())
        return {Field::LoginName, QStringLiteral("Please enter the user name.")};
    // The length test counts the untrimmed text, while the blank test and the in-use message use
    // the trimmed name.
    if (loginName.size() > kLoginNameLength)
        return {Field::LoginName,
                QStringLiteral("The user name may have at most %1 characters.").arg(kLoginNameLength)};
    if (userId <= 0 && password.isEmpty())
        return {Field::Password, QStringLiteral("Please enter the password.")};
    if (password.size() > kPasswordLength)
        return {Field::Password, QStringLiteral("The password may have at most %1 characters.").arg(kPasswordLength)};
    // The untrimmed name and the user id go into the condition, so a user's own row can be left
    // out of the search.
    retarget(dm.brw_LoginName, conditions::loginNameInUse(loginName, userId));
    const bool taken = !dm.brw_LoginName.isEmpty();
    // The lookup query is closed before the result is returned, so no rows stay open between
    // checks.
    dm.brw_LoginName.close();
    if (taken)
        return {Field::LoginName,
                QStringLiteral("The user name %1 is already in use. Please choose another.").arg(login)};
    return {};
}

} // namespace qor::app
