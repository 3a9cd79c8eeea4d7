#pragma once
#include <QString>
#include <QtGlobal>

namespace qor {

// Who is signed in and what they may do: decided once at sign-in and handed to the windows
// that act on it, so no window or dataset keeps a copy of its own.
struct Session {
    qint64 userId = 0;
    QString userName;
    qint64 physicianId = 0; // the user's physician link (PFID); 0 or none for other staff
    bool administrator = false;
    bool mayPost = false;        // post, unpost and print summaries
    bool pharmacyAccess = false; // the drugs-and-medicines tab only
    QString workstation;         // this workstation's IPv4 address, for the holder stamp

    bool signedIn() const { return userId != 0; }
};

} // namespace qor
