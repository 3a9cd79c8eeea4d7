#pragma once
#include <QString>
#include <QtGlobal>

class Tdm_1;

// The rules of the Users window and the Credentials dialog that need no window. They work on
// the data module's qry_UserList, the Users window's own list.
namespace qor::app {

// Every active user, on the first row; the physicians to link a user to.
void openUserList(Tdm_1& dm);
// Active users whose NAME contains the text anywhere.
void searchUsers(Tdm_1& dm, const QString& text);

inline constexpr int kLoginNameLength = 10; // USERADMIN.LOGINNAME
inline constexpr int kPasswordLength = 10;  // USERADMIN.LOGINPASSWORD

// What the Credentials dialog refuses before anything reaches the database.
struct CredentialsRefusal {
    enum class Field { None, LoginName, Password };
    Field field = Field::None;
    QString message;
    explicit operator bool() const { return field != Field::None; }
};

// loginName as it stands in the row; password as typed, where empty means "unchanged" for an
// existing user (userId > 0) and is refused for a new one (userId 0). A name another user
// already signs in with, ignoring case and trailing blanks, is refused.
CredentialsRefusal checkCredentials(Tdm_1& dm, const QString& loginName, const QString& password, qint64 userId);

} // namespace qor::app
