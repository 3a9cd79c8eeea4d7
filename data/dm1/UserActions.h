#pragma once
#include <QString>
#include <QtGlobal>

class Tdm_1;

// The writes of sign-in and user administration: each owns its transaction; windows gather
// the input and call them.
namespace qor::dm1 {

// An active (not cancelled) user signs in with this name and password. Leaves qry_User on
// that user's row.
bool activeUserMatches(Tdm_1& dm, const QString& login, const QString& password);

// Stores newPassword for the active user who signs in with login and currentPassword, as
// the hospital system stores passwords. False, with nothing written, when there is no such
// user (any longer: another workstation may have changed it meanwhile).
bool changePassword(Tdm_1& dm, const QString& login, const QString& currentPassword, const QString& newPassword);

// Writes the row being added or edited in qry_UserList: stamps it with signedInUserId (a new
// user also gets CANCELLED "N" and "N" in the rights left unticked), puts a typed password
// into it (empty: unchanged), posts and applies it. Returns the user's ID.
qint64 saveUser(Tdm_1& dm, qint64 signedInUserId, const QString& typedPassword);

} // namespace qor::dm1
