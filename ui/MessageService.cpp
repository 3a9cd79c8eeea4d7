/*
 * Routes every message of the program through one installed MessageService, falling back to a
 * function-local BoxMessageService that shows real QMessageBoxes. The public calls fill in a
 * default title and hand over to the virtual present or presentQuestion; confirm also leaves its
 * preselected button in a member that present reads through preselected() during the call, and
 * that member returns to Yes afterwards.
 */
#include "MessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace qor {

namespace {
// Null means the boxes; setMessageService swaps it and returns the old one so the caller can
// restore it.
MessageService* installedService = nullptr;
} // namespace

void MessageService::information(const QString& text, const QString& title)
{
    present(MessageKind::Information, text, title.isEmpty() ? defaultTitle(MessageKind::Information) : title);
}

void MessageService::warning(const QString& text, const QString& title)
{
    present(MessageKind::Warning, text, title.isEmpty() ? defaultTitle(MessageKind::Warning) : title);
}

bool MessageService::confirm(const QString& text, const QString& title, Answer preselected)
{
    preselected_ = preselected;
    // Reset puts preselected_ back to Yes when confirm returns or present throws, so a later
    // confirmation that names no preselected button does not default to No.
    struct Reset {
        Answer& a;
        ~Reset() { a = Answer::Yes; }
    } reset{preselected_};
    return present(MessageKind::Confirmation, text,
                   title.isEmpty() ? defaultTitle(MessageKind::Confirmation) : title);
}

void MessageService::error(const QString& text, const QString& title)
{
    present(MessageKind::Error, text, title.isEmpty() ? defaultTitle(MessageKind::Error) : title);
}

Answer MessageService::ask(const QString& text, const QString& title)
{
    return presentQuestion(text, title.isEmpty() ? defaultTitle(MessageKind::Confirmation) : title);
}

// Without its own override, a service answers a three-way question as a Yes/No confirmation and
// never returns Cancel.
Answer MessageService::presentQuestion(const QString& text, const QString& title)
{
    return present(MessageKind::Confirmation, text, title) ? Answer::Yes : Answer::No;
}

QString MessageService::defaultTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Confirmation: return QStringLiteral("Confirm");
    case MessageKind::Error: return QStringLiteral("Error");
    }
    return {};
}

bool BoxMessageService::present(MessageKind kind, const QString& text, const QString& title)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (kind) {
    case MessageKind::Information: break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Confirmation:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    }
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    // Texts are shown as written: "&&" in a message is two ampersands, not a mnemonic.
    box.setTextFormat(Qt::PlainText);
    if (kind == MessageKind::Confirmation) {
        box.setDefaultButton(preselected() == Answer::No ? QMessageBox::No : QMessageBox::Yes);
        // Escape answers No.
        box.setEscapeButton(QMessageBox::No);
    }
    return box.exec() == QMessageBox::Yes;
}

Answer BoxMessageService::presentQuestion(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Escape gives Cancel, as does any result other than Yes or No.
    default: return Answer::Cancel;
    }
}

MessageService& messages()
{
    // Built on first use and kept for the program's life, so installing and removing a test
    // service never destroys it.
    static BoxMessageService boxes;
    return installedService ? *installedService : boxes;
}

MessageService* setMessageService(MessageService* service)
{
    MessageService* previous = installedService;
    installedService = service;
    return previous;
}

} // namespace qor
