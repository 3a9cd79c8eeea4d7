// The "Settings" menu of the main window: user administration and the update check with its
// tray notice.
#include "Tf_Main.h"

#include "Config.h"
#include "Guard.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Tf_ChangeLogs.h"
#include "Tf_UserTemp.h"
#include "Tf_Users.h"
#include "UpdateCheck.h"
#include "UpdaterLaunch.h"
#include "UserAdmin.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {

// Asked by SysUpdate before the editor is closed or the updater started; No stops the update with
// nothing changed.
const QString kUpdateQuestion = QStringLiteral(
    "Note: Application will be terminated and will automatically run after a short while. Do you want to continue?");

const QString kNoUpdateServer = QStringLiteral(
    "No update server is set up for this workstation (\"updateserver:\" in config.txt), so QOR cannot be "
    "updated from here.");
const QString kUpdateServerSilent = QStringLiteral(
    "The update server did not answer, so QOR cannot tell whether a newer version exists. Please try again later.");

// The tray icon, painted in code on a 32 by 32 transparent pixmap: a filled circle with a white
// downward arrow.
QIcon noticeIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2F, 0x6F, 0xB5));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(16, 8), QPointF(16, 22));
    p.drawLine(QPointF(10, 16.5), QPointF(16, 22.5));
    p.drawLine(QPointF(22, 16.5), QPointF(16, 22.5));
    return QIcon(pm);
}

} // namespace

void Tf_Main::buildUpdateNotice()
{
    // Both are parented to the main window and deleted with it. IdHTTP1 is shared by every update
    // check; the tray icon stays hidden until a check has read notes.
    TrayIcon1 = new QSystemTrayIcon(noticeIcon(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("QOR CF4 Template"));
    IdHTTP1 = new QNetworkAccessManager(this);
    IdHTTP1->setObjectName(QStringLiteral("IdHTTP1"));
    connect(TrayIcon1, &QSystemTrayIcon::messageClicked, this, qor::guard([this] { TrayIcon1BalloonClick(); }));
}

// The user list is reopened on the data module before it is shown; raise and activateWindow bring
// it forward when it is already open.
void Tf_Main::Users1Click()
{
    // The menu item is disabled for others; the action checks the right all the same.
    if (!session_.administrator)
        return;
    qor::app::openUserList(*dm_1);
    f_Users->setWindowTitle(QStringLiteral("Users"));
    f_Users->show();
    f_Users->raise();
    f_Users->activateWindow();
}

// The temporary-user dialog is rejected before the list is closed; the null checks let this run
// before the windows exist or after they have been deleted.
void Tf_Main::closeUserAdministration()
{
    if (f_UserTemp && f_UserTemp->isVisible())
        f_UserTemp->reject();
    if (f_Users && f_Users->isVisible())
        f_Users->close();
}

void Tf_Main::tmr_UpdateTimer()
{
    checkForUpdateNow();
}

// The outcomes come in order: Busy while a check runs, NoServer when "updateserver" is blank or
// only spaces, NoAnswer without an exact date, and Answered in every other case, with or without
// notes.
Tf_Main::UpdateCheckOutcome Tf_Main::checkForUpdateNow()
{
    // The wait for the server keeps the window painted; a second check must not start meanwhile.
    if (checkingForUpdate_)
        return UpdateCheckOutcome::Busy;
    checkingForUpdate_ = true;
    // Its destructor clears checkingForUpdate_ on every return and on an exception, so a failed
    // check cannot block all later ones.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{checkingForUpdate_};

    // The file is read again on each check, so an edit to config.txt takes effect without a
    // restart.
    const QString server = qor::readConfigFile(QStringLiteral("config.txt")).value(QStringLiteral("updateserver"));
    if (server.trimmed().isEmpty())
        return UpdateCheckOutcome::NoServer;
    const qor::app::UpdateCheckResult result = qor::app::checkForUpdate(*IdHTTP1, server, dateUpdated);
    if (result.exactDate)
        exactDate = *result.exactDate;
    else
        return UpdateCheckOutcome::NoAnswer;
    // Without notes, bugsfixed and updatelogs keep what an earlier check read.
    if (!result.notesRead)
        return UpdateCheckOutcome::Answered;
    bugsfixed = result.bugsfixed;
    updatelogs = result.updatelogs;
    if (session_.pharmacyAccess)
        return UpdateCheckOutcome::Answered; // nothing they could act on
    const QString text = qor::app::balloonText(exactDate);
    TrayIcon1->show();
    TrayIcon1->setToolTip(text); // still readable once the balloon has gone
    TrayIcon1->showMessage(QStringLiteral("QOR CF4 Template"), text, QSystemTrayIcon::Information);
    return UpdateCheckOutcome::Answered;
}

// Busy and Answered both go on to the notes; a check already running then shows whatever the last
// finished check left in bugsfixed and updatelogs.
void Tf_Main::SystemUpdate1Click()
{
    // The menu item is disabled for pharmacy staff; the action checks the right all the same.
    if (session_.pharmacyAccess)
        return;
    switch (checkForUpdateNow()) {
    case UpdateCheckOutcome::NoServer:
        qor::messages().information(kNoUpdateServer);
        return;
    case UpdateCheckOutcome::NoAnswer:
        qor::messages().information(kUpdateServerSilent);
        return;
    case UpdateCheckOutcome::Busy:
    case UpdateCheckOutcome::Answered:
        break;
    }
    TrayIcon1BalloonClick();
}

void Tf_Main::TrayIcon1BalloonClick()
{
    if (session_.pharmacyAccess)
        return; // pharmacy staff do not update the program
    // notesView decides from the two texts whether a notes dialog is needed; StraightToUpdate
    // skips it.
    const qor::app::NotesView view = qor::app::notesView(bugsfixed, updatelogs);
    if (view.kind == qor::app::NotesView::Kind::StraightToUpdate) {
        SysUpdate();
        return;
    }
    // The dialog is modal; a second balloon click while it is open would otherwise open it again.
    if (f_ChangeLogs->isVisible())
        return;
    f_ChangeLogs->setNotes(view);
    qor::showModal(*f_ChangeLogs);
}

// The steps run in order and any refusal stops the rest: confirm, close the editor, start the
// updater, then end. It returns true only when the updater started, which is what lets the
// change-log dialog close itself.
bool Tf_Main::SysUpdate()
{
    if (session_.pharmacyAccess)
        return false;
    if (!qor::messages().confirm(kUpdateQuestion))
        return false;
    // The editor's own question about unsaved changes decides; Cancel there stops the update.
    if (!closeEditor())
        return false;
    if (!startUpdater())
        return false;
    Terminate();
    return true;
}

bool Tf_Main::startUpdater()
{
    const qor::app::UpdaterLaunch launch = qor::app::launchUpdater();
    if (launch.started)
        return true;
    qor::messages().error(QStringLiteral("The updater could not be started, so QOR has not been updated and keeps "
                                         "running.\n\n%1")
                              .arg(launch.error));
    return false;
}
