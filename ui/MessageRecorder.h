#pragma once
#include "MessageService.h"

#include <QQueue>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qor {

struct RecordedMessage {
    MessageKind kind;
    QString text;
    QString title;
    Answer preselected = Answer::Yes; // confirmations: the button Enter would press
};

// Test stand-in for the message boxes: installs itself while it lives, records every message
// and answers confirmations from a queue of scripted answers.
class MessageRecorder : public MessageService {
public:
    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Queues the answers to the next confirmations and questions, in order. A Cancel given to
    // a plain confirmation answers it No.
    void answer(bool yes) { answers_.enqueue(yes ? Answer::Yes : Answer::No); }
    void answer(Answer answer) { answers_.enqueue(answer); }
    void answer(std::initializer_list<bool> answers);
    int pendingAnswers() const { return answers_.size(); }
    // Confirmations and questions asked with no answer queued; they were answered No.
    int unanswered() const { return unanswered_; }

    const QVector<RecordedMessage>& shown() const { return shown_; }
    QStringList texts() const;
    QStringList texts(MessageKind kind) const;
    int count(MessageKind kind) const;
    bool isEmpty() const { return shown_.isEmpty(); }
    const RecordedMessage& last() const { return shown_.last(); }
    void clear();

    // Runs while each message is "shown", e.g. to check the state a window is in at that moment.
    std::function<void(const RecordedMessage&)> onShow;

protected:
    bool present(MessageKind kind, const QString& text, const QString& title) override;
    // Recorded as a confirmation.
    Answer presentQuestion(const QString& text, const QString& title) override;

private:
    Answer nextAnswer();
    MessageService* previous_;
    QVector<RecordedMessage> shown_;
    QQueue<Answer> answers_;
    int unanswered_ = 0;
};

} // namespace qor
