/*
 * Collects a new password twice and closes with Accepted only when both boxes hold the same
 * non-empty text and the first is no longer than kMaxPasswordLength. updateButton holds the one
 * rule for the button. Typing in either box runs it silently, focus leaving a box within the
 * window runs it again, and leaving the confirmation box also reports a mismatch. Enter in either
 * box goes to enterPressed, which clicks the button or says why it cannot. Callers call
 * clearPasswords before showing the dialog and read newPassword after it is accepted.
 */
#include "Tf_ChangePassword.h"

#include "AccessibleNames.h"
#include "Guard.h"
#include "MessageService.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Shared instance, null until something assigns it; Tf_Login reaches the dialog through it for F3.
Tf_ChangePassword* f_ChangePassword = nullptr;

Tf_ChangePassword::Tf_ChangePassword(QWidget* parent)
    : QDialog(parent), cxTextEdit1(new QLineEdit(this)), cxTextEdit2(new QLineEdit(this)),
      cxButton1(new QPushButton(QStringLiteral("&Change Password"), this))
{
    setObjectName(QStringLiteral("f_ChangePassword"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxTextEdit1->setEchoMode(QLineEdit::Password);
    cxTextEdit2->setEchoMode(QLineEdit::Password);

    auto* newLabel = new QLabel(QStringLiteral("New Password"), this);
    auto* confirmLabel = new QLabel(QStringLiteral("Confirm Password"), this);
    auto* remember = new QLabel(QStringLiteral("Be sure to remember your password"), this);
    newLabel->setBuddy(cxTextEdit1);
    confirmLabel->setBuddy(cxTextEdit2);
    remember->setStyleSheet(QStringLiteral("color: #5a6b7d; font-style: italic;"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 14);
    grid->setVerticalSpacing(8);
    grid->addWidget(newLabel, 0, 0);
    grid->addWidget(cxTextEdit1, 0, 1);
    grid->addWidget(confirmLabel, 1, 0);
    grid->addWidget(cxTextEdit2, 1, 1);
    grid->addWidget(remember, 2, 0, 1, 2);
    grid->addWidget(cxButton1, 3, 1, Qt::AlignRight);
    setFixedSize(380, 170);

    // The filter reacts to focus leaving either box, so the rule also runs when the user tabs or
    // clicks away.
    cxTextEdit1->installEventFilter(this);
    cxTextEdit2->installEventFilter(this);
    // Enter is handled by the boxes themselves, so that a mismatch can say why nothing happens.
    cxButton1->setAutoDefault(false);
    connect(cxButton1, &QPushButton::clicked, this, qor::guard([this] { cxButton1Click(); }));
    for (QLineEdit* box : {cxTextEdit1, cxTextEdit2}) {
        // Each keystroke applies the rule without a message, so the button follows the typing.
        connect(box, &QLineEdit::textChanged, this, qor::guard([this] { updateButton(false); }));
        connect(box, &QLineEdit::returnPressed, this, qor::guard([this] { enterPressed(); }));
    }
    qor::nameControls(this);
}

// For example, "abc" and "abd" disable the button, and only a false-to-true leavingConfirmation
// turns that into a message; "abc" and "abc" enable it.
void Tf_ChangePassword::updateButton(bool leavingConfirmation)
{
    const QString a = cxTextEdit1->text();
    const QString b = cxTextEdit2->text();
    // Nothing typed yet: disabled, and no complaint even when the confirmation box is left.
    if (a.isEmpty() && b.isEmpty()) {
        cxButton1->setEnabled(false);
    } else if (a == b) {
        cxButton1->setEnabled(true);
    } else {
        if (leavingConfirmation)
            qor::messages().information(QStringLiteral("Confirm password does not match. Please enter again."));
        cxButton1->setEnabled(false);
    }
}

void Tf_ChangePassword::clearPasswords()
{
    cxTextEdit1->clear();
    cxTextEdit2->clear();
}

QString Tf_ChangePassword::newPassword() const
{
    return cxTextEdit1->text();
}

// Steps in order: use the button if the boxes match, ignore Enter on empty boxes, step from a
// filled first box to an empty confirmation, and otherwise report the mismatch.
void Tf_ChangePassword::enterPressed()
{
    if (cxButton1->isEnabled()) {
        cxButton1Click();
        return;
    }
    if (cxTextEdit1->text().isEmpty() && cxTextEdit2->text().isEmpty())
        return;
    // Only the first box is filled, so the empty confirmation is not yet a mismatch worth
    // reporting.
    if (focusWidget() == cxTextEdit1 && cxTextEdit2->text().isEmpty()) {
        cxTextEdit2->setFocus(); // on to the confirmation, as Tab would
        return;
    }
    // A real mismatch: the message first, then the confirmation selected, so the next typing
    // replaces it.
    updateButton(true);
    cxTextEdit2->setFocus();
    cxTextEdit2->selectAll();
}

void Tf_ChangePassword::cxButton1Click()
{
    // Cutting the surplus would store a password the user never typed; refuse instead.
    if (cxTextEdit1->text().size() > kMaxPasswordLength) {
        qor::messages().warning(QStringLiteral("The new password is too long. Use at most %1 characters.")
                                    .arg(kMaxPasswordLength));
        cxTextEdit1->setFocus();
        return;
    }
    // The boxes keep their text; the caller reads newPassword() and clears them before the next
    // use.
    accept();
}

void Tf_ChangePassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reapplied on every show, so after clearPasswords the button starts disabled.
    updateButton(false);
}

bool Tf_ChangePassword::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == cxTextEdit1 || watched == cxTextEdit2)) {
        // Only a move within the dialog counts, not another window taking the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            qor::guarded([&] { updateButton(watched == cxTextEdit2); });
    }
    // The base result is returned, so the focus-out still reaches the box itself.
    return QDialog::eventFilter(watched, event);
}
