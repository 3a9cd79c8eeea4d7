#pragma once
#include "Session.h"

#include <QString>
#include <QtGlobal>

namespace qor {

// What the editor and the other windows need from the main window, named in one place so
// the calls between windows stay few. The main window is the one implementation; it
// registers itself when it is created.
class Shell {
public:
    virtual ~Shell() = default;

    // The signed-in session, as sign-in set it.
    virtual const Session& session() const = 0;
    qint64 userid() const { return session().userId; }
    QString username() const { return session().userName; }
    qint64 pfid() const { return session().physicianId; }
    // The workstation's IPv4 address as dotted text, or empty text.
    virtual QString GetIPAddress() const = 0;
    // Shows the sign-in dialog modally, with a line saying what the sign-in is for when given;
    // true once someone has signed in; false when it was left (the program is ending, or a
    // take-over was given up and the user signed in stays).
    virtual bool showLogin(const QString& purpose) = 0;
    bool showLogin() { return showLogin(QString()); }
    // The editor closed: re-arm the list's auto-refresh or search the list again.
    virtual void editorClosed() = 0;
    // The shared progress window of long loops: shown with a caption and a count (a second
    // start only changes them), told of each record, closed at the end.
    virtual void progressStart(const QString& caption, int count) = 0;
    virtual void progressStep(int record, int count) = 0;
    virtual void progressClose() = 0;
};

Shell* shell();
void setShell(Shell* s);

} // namespace qor
