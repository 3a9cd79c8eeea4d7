/*
 * Runs the user writes on qry_User and qry_UserList, each in a Transaction on db_1 that is
 * committed only after post and applyUpdates have returned.
 */
#include "UserActions.h"

#include "Tdm_1.h"
#include "Transaction.h"

namespace qor::dm1 {

bool activeUserMatches(Tdm_1& dm, const QString& login, const QString& password)
{
    // Retargets qry_User with the login condition; a non-empty result is the match, and the cursor
    // is left there for the caller.
    retarget(dm.qry_User, conditions::userLogin(login, password));
    return !dm.qry_User.isEmpty();
}

bool changePassword(Tdm_1& dm, const QString& login, const QString& currentPassword, const QString& newPassword)
{
    Query& user = dm.qry_User;
    // Opened before the check, so the match and the write share one transaction; returning false
    // leaves it uncommitted.
    Transaction transaction(dm.db_1);
    if (!activeUserMatches(dm, login, currentPassword))
        return false;
    user.edit();
    user.setValue(QStringLiteral("LOGINPASSWORD"), newPassword);
    user.post();
    user.applyUpdates();
    transaction.commit();
    return true;
}

qint64 saveUser(Tdm_1& dm, qint64 signedInUserId, const QString& typedPassword)
{
    Query& users = dm.qry_UserList;
    // Read before stamp and post, since post ends the insert state.
    const bool adding = users.state() == Dataset::State::Insert;
    Transaction transaction(dm.db_1);
    dm.stamp(users, signedInUserId, stamps::created, stamps::updated);
    if (adding) {
        users.setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
        // An unticked box reads "N"; a new user stores it so rather than leaving it empty.
        for (const QString& flag : {QStringLiteral("PHARMACYACCESS"), QStringLiteral("UNPOSTQOR")})
            if (users.isNull(flag))
                users.setValue(flag, QStringLiteral("N"));
    }
    // An empty typed password keeps the stored one.
    if (!typedPassword.isEmpty())
        users.setValue(QStringLiteral("LOGINPASSWORD"), typedPassword);
    users.post();
    users.applyUpdates();
    transaction.commit();
    return users.value(QStringLiteral("ID")).toLongLong();
}

} // namespace qor::dm1
