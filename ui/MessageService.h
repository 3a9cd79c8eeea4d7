#pragma once
#include <QString>

namespace qor {

enum class MessageKind { Information, Warning, Confirmation, Error };

// The answer to a question that the user may also call off.
enum class Answer { Yes, No, Cancel };

// Every message box of the program goes through the one installed service, so that tests can
// record the texts and answer the questions.
class MessageService {
public:
    virtual ~MessageService() = default;

    // An empty title takes the kind's usual caption ("Information", "Warning", "Confirm", "Error").
    void information(const QString& text, const QString& title = {});
    void warning(const QString& text, const QString& title = {});
    // Yes -> true, No -> false. preselected is the button Enter presses: No for a step that
    // cannot be undone.
    bool confirm(const QString& text, const QString& title = {}, Answer preselected = Answer::Yes);
    void error(const QString& text, const QString& title = {});
    // A confirmation with a Cancel button besides Yes and No.
    Answer ask(const QString& text, const QString& title = {});

    static QString defaultTitle(MessageKind kind);

protected:
    // The button Enter presses in the confirmation being shown (Yes unless the caller said No).
    Answer preselected() const { return preselected_; }
    // Shows one box; the answer matters for confirmations only.
    virtual bool present(MessageKind kind, const QString& text, const QString& title) = 0;
    // Shows a question with Yes, No and Cancel; a service that has no Cancel asks a
    // confirmation instead.
    virtual Answer presentQuestion(const QString& text, const QString& title);

private:
    Answer preselected_ = Answer::Yes;
};

// The real boxes (QMessageBox), parented to the active window.
class BoxMessageService : public MessageService {
protected:
    bool present(MessageKind kind, const QString& text, const QString& title) override;
    Answer presentQuestion(const QString& text, const QString& title) override;
};

// The installed service; the boxes until something else is installed.
MessageService& messages();
// Installs a service (nullptr restores the boxes) and returns the one it replaces.
MessageService* setMessageService(MessageService* service);

} // namespace qor
