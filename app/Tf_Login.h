#pragma once
#include "SignInThrottle.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QLineEdit;
class QPushButton;

// The sign-in dialog. Closing it in any way makes one more attempt with the typed texts:
// a success signs the user in, a failure (the server unreachable included) ends the program.
// Repeated failures for one name make that name wait before it is tried again.
class Tf_Login : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Login(QWidget* parent = nullptr);

    static constexpr int kMaxUserNameLength = 10;

    // One sign-in attempt; on success the session is set up and the dialog closes. The last
    // attempt, made as the dialog closes, says on failure that the program will close.
    bool login(const QString& userName, const QString& password, bool lastAttempt = false);
    // A line above the boxes saying what the sign-in is for; empty hides it.
    void setPurpose(const QString& purpose);
    // F3: changes the password of the user whose name and password are typed.
    void changePassword();
    void cxButtonSaveClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Label3;        // "Press [F3] to change your current password."
    QLabel* lblPurpose;    // what this sign-in is for, when it is not the usual one
    QLineEdit* edit_username;
    QLineEdit* edit_password;
    QPushButton* cxButtonSave;
    QLabel* Label4;        // version note, bottom right

    void setUpSession();
    // Seconds the typed name must still wait; says so when it must.
    bool throttled(const QString& userName, bool lastAttempt);
    bool closing_ = false;
    bool overriding_ = false; // signing in someone else while a user stays signed in
    qor::app::SignInThrottle throttle_;
    QElapsedTimer clock_;
};

extern Tf_Login* f_Login;
