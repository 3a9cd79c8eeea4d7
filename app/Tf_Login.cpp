/*
 * Runs the sign-in dialog: Enter and F3 in the two boxes are caught by eventFilter, and login
 * throttles a name through SignInThrottle against a clock started at construction. It then queries
 * dm_1->brw_User with the sign-in conditions and records the failure or success. On success
 * setUpSession builds a Session for f_Main. Every close passes through done, which makes one final
 * attempt and ends the program if it fails, unless a take-over set by setPurpose is cancelled.
 * changePassword checks the typed credentials under the same throttle before showing
 * f_ChangePassword and storing the new password.
 */
#include "Tf_Login.h"

#include "AccessibleNames.h"
#include "Guard.h"
#include "MessageService.h"
#include "ModalService.h"
#include "StartupRules.h"
#include "Tf_ChangePassword.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"
#include "dm1/UserActions.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Shared instance, null until assigned; Tf_Main shows it through showLogin.
Tf_Login* f_Login = nullptr;

namespace {
// Both the main Return key and the keypad Enter key count.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
// A flag column counts as set only when it reads exactly "Y"; "y", null or any other text is
// false.
bool isSet(const QVariant& flag) { return flag.toString() == QLatin1String("Y"); }
// Appended to the last attempt's messages, since a failure then ends the program.
const QString kClosingText = QStringLiteral("No user is signed in. The program will now close.");
} // namespace

Tf_Login::Tf_Login(QWidget* parent)
    : QDialog(parent), Label3(new QLabel(QStringLiteral("Press [F3] to change your current password."), this)),
      lblPurpose(new QLabel(this)), edit_username(new QLineEdit(this)), edit_password(new QLineEdit(this)),
      cxButtonSave(new QPushButton(QStringLiteral("&Login"), this)),
      Label4(new QLabel(qor::app::kTemplateTitle, this))
{
    setObjectName(QStringLiteral("f_Login"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4->setObjectName(QStringLiteral("Label4"));
    lblPurpose->setObjectName(QStringLiteral("lblPurpose"));
    lblPurpose->setWordWrap(true);
    QFont bold = lblPurpose->font();
    bold.setBold(true);
    lblPurpose->setFont(bold);
    lblPurpose->hide();
    edit_username->setObjectName(QStringLiteral("edit_username"));
    edit_password->setObjectName(QStringLiteral("edit_password"));
    cxButtonSave->setObjectName(QStringLiteral("cxButtonSave"));
    // The name box refuses typing beyond kMaxUserNameLength (10) characters.
    edit_username->setMaxLength(kMaxUserNameLength);
    edit_password->setEchoMode(QLineEdit::Password);
    // As the default button it answers Enter elsewhere in the dialog; in the two boxes the filter
    // takes Enter first.
    cxButtonSave->setDefault(true);
    cxButtonSave->setMinimumWidth(110);

    auto* userLabel = new QLabel(QStringLiteral("User name"), this);
    auto* passwordLabel = new QLabel(QStringLiteral("Password"), this);
    userLabel->setBuddy(edit_username);
    passwordLabel->setBuddy(edit_password);
    Label3->setStyleSheet(QStringLiteral("color: #2f6fb5;"));
    Label4->setStyleSheet(QStringLiteral("color: #7a8899; font-size: 8pt;"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(22, 18, 22, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(9);
    grid->addWidget(lblPurpose, 0, 0, 1, 2);
    grid->addWidget(Label3, 1, 0, 1, 2);
    grid->addWidget(userLabel, 2, 0);
    grid->addWidget(edit_username, 2, 1);
    grid->addWidget(passwordLabel, 3, 0);
    grid->addWidget(edit_password, 3, 1);
    grid->addWidget(cxButtonSave, 4, 1, Qt::AlignRight);
    grid->addWidget(Label4, 5, 0, 1, 2, Qt::AlignRight);
    grid->setRowMinimumHeight(4, 40);
    setFixedSize(400, 210);

    edit_username->installEventFilter(this);
    edit_password->installEventFilter(this);
    connect(cxButtonSave, &QPushButton::clicked, this, qor::guard([this] { cxButtonSaveClick(); }));
    qor::nameControls(this);
    // Started once, so the throttle always receives milliseconds elapsed since construction from a
    // monotonic clock, whatever happens to the wall clock.
    clock_.start();
}

void Tf_Login::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Raised and activated so the dialog comes in front of the main window; the boxes are cleared
    // on every show so no previous typing remains.
    raise();
    activateWindow();
    edit_username->clear();
    edit_password->clear();
    edit_username->setFocus();
}

bool Tf_Login::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the two boxes are handled here; everything else takes the base path.
    if (event->type() != QEvent::KeyPress || (watched != edit_username && watched != edit_password))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F3) {
        qor::guarded([this] { changePassword(); });
        // Returning true consumes F3 so it never reaches the box.
        return true;
    }
    if (isEnter(key)) {
        if (watched == edit_username)
            edit_password->setFocus(); // Enter here never signs in
        else
            qor::guarded([this] { cxButtonSaveClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tf_Login::cxButtonSaveClick()
{
    // The click and Enter in the password box both end here with the boxes' current texts.
    login(edit_username->text(), edit_password->text());
}

void Tf_Login::setPurpose(const QString& purpose)
{
    // overriding_ follows the purpose text; done() reads it to let a cancelled take-over close
    // without ending the program.
    overriding_ = !purpose.isEmpty();
    lblPurpose->setText(purpose);
    lblPurpose->setVisible(!purpose.isEmpty());
    qor::nameControl(lblPurpose, purpose);
    // Room for the extra line without squeezing the boxes.
    setFixedSize(400, purpose.isEmpty() ? 210 : 250);
}

bool Tf_Login::throttled(const QString& userName, bool lastAttempt)
{
    // A positive wait means the name is still locked out, and that number of seconds goes into the
    // message.
    const int wait = throttle_.waitSeconds(userName, clock_.elapsed());
    if (wait <= 0)
        return false;
    const QString text = qor::app::throttledMessage(wait);
    qor::messages().information(lastAttempt ? text + QStringLiteral("\n\n") + kClosingText : text);
    edit_username->setFocus();
    return true;
}

bool Tf_Login::login(const QString& userName, const QString& password, bool lastAttempt)
{
    // While a name waits it is not even tried: a right guess then would tell the guesser so.
    if (throttled(userName, lastAttempt))
        return false;
    // The user dataset is queried again with conditions built from the typed name and password; no
    // rows means no match.
    qor::retarget(dm_1->brw_User, qor::conditions::signIn(userName, password));
    if (dm_1->brw_User.isEmpty()) {
        // The failure is recorded against this name at the current clock time, which lengthens its
        // later waits.
        throttle_.failed(userName, clock_.elapsed());
        // No more tries after the dialog is closed: say so rather than invite another one.
        qor::messages().information(
            lastAttempt ? kClosingText
                        : QStringLiteral("Please try again. User Name and Password are case sensitive."));
        edit_username->setFocus();
        return false;
    }
    // The success is reported to the throttle for this name before the session is set up.
    throttle_.succeeded(userName);
    setUpSession();
    // accept() calls done(Accepted), which makes its own last attempt. For a click: login, accept,
    // done, login again with closing_ set, a nested accept that done ignores, then the outer done
    // closes with Accepted.
    accept();
    return true;
}

// Runs again when the dialog closes after a successful attempt, so it only ever overwrites.
void Tf_Login::setUpSession()
{
    // The dataset may hold several rows for one user, so the first row supplies the session.
    qor::Dataset& user = dm_1->brw_User;
    user.first(); // a physician with several fee records comes back once per record
    const qint64 id = user.value(QStringLiteral("ID")).toLongLong();
    // tb_TempID is emptied and given one row with this user's ID and TYPE "D".
    dm_1->tb_TempID.emptyTable();
    dm_1->tb_TempID.appendRow({{QStringLiteral("ID"), id}, {QStringLiteral("TYPE"), QStringLiteral("D")}});
    qor::Session session;
    session.userId = id;
    session.userName = user.text(QStringLiteral("NAME"));
    session.physicianId = user.value(QStringLiteral("PFID")).toLongLong();
    session.administrator = isSet(user.value(QStringLiteral("ADMINISTRATOR")));
    session.mayPost = isSet(user.value(QStringLiteral("UNPOSTQOR")));
    session.pharmacyAccess = isSet(user.value(QStringLiteral("PHARMACYACCESS")));
    // The session is handed to the main window, which sets its menus from these flags.
    f_Main->setSession(session);
}

void Tf_Login::done(int result)
{
    // Reached by the nested accept() inside the closing attempt; the outer call finishes the
    // close.
    if (closing_)
        return; // the closing attempt's own success closes nothing twice
    // Giving up a take-over keeps the user who is signed in, and the program open.
    if (overriding_ && result != Accepted) {
        // Closes without a new attempt, so f_Main->Terminate is not called and the earlier session
        // stays.
        QDialog::done(Rejected);
        return;
    }
    closing_ = true;
    bool signedIn = false;
    try {
        // Escape and the close button arrive here as Rejected and still make this attempt with
        // whatever is typed.
        signedIn = login(edit_username->text(), edit_password->text(), true);
    } catch (...) {
        // The server cannot be asked (an outage): leaving still ends the program, saying why.
        qor::messages().error(qor::currentErrorMessage() + QStringLiteral("\n\n") + kClosingText);
    }
    // Reset before the base close, so the next showing of the dialog starts outside the closing
    // path.
    closing_ = false;
    // Terminate queues the quit, so the dialog still finishes closing below.
    if (!signedIn)
        f_Main->Terminate();
    QDialog::done(signedIn ? Accepted : Rejected);
}

void Tf_Login::changePassword()
{
    const QString userName = edit_username->text();
    const QString password = edit_password->text();
    // A name of only spaces, or no password, is asked for first; the untrimmed name is what gets
    // checked.
    if (userName.trimmed().isEmpty() || password.isEmpty()) {
        qor::messages().information(QStringLiteral("Type your user name and current password first, then press F3."));
        edit_username->setFocus();
        return;
    }
    // The same guard as signing in: F3 would otherwise tell a guesser which password is right.
    if (throttled(userName, false))
        return;
    // The typed name and current password are checked before anything else is shown.
    if (!qor::dm1::activeUserMatches(*dm_1, userName, password)) {
        throttle_.failed(userName, clock_.elapsed());
        qor::messages().information(QStringLiteral("User and password not valid."));
        return;
    }
    throttle_.succeeded(userName);
    // Cleared and titled on each use, so a previous change leaves nothing behind.
    f_ChangePassword->clearPasswords();
    f_ChangePassword->setWindowTitle(QStringLiteral("Change your password"));
    // Cancel in the password dialog changes nothing.
    if (qor::showModal(*f_ChangePassword) != QDialog::Accepted)
        return;
    // The current password is sent again with the new one; a failure here gets the same message as
    // a wrong password.
    if (!qor::dm1::changePassword(*dm_1, userName, password, f_ChangePassword->newPassword())) {
        qor::messages().information(QStringLiteral("User and password not valid."));
        return;
    }
    qor::messages().information(QStringLiteral("You have successfully changed your password."));
}
