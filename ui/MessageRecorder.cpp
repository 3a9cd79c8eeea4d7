/*
 * Records every message a test triggers in shown_ and answers confirmations and questions from the
 * answers_ queue; constructing it installs the recorder as the message service, and destroying it
 * puts back the service it replaced.
 */
#include "MessageRecorder.h"

#include <algorithm>

namespace qor {

MessageRecorder::MessageRecorder() : previous_(setMessageService(this)) {}

MessageRecorder::~MessageRecorder() { setMessageService(previous_); }

void MessageRecorder::answer(std::initializer_list<bool> answers)
{
    for (bool yes : answers)
        answer(yes);
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto& m : shown_)
        out << m.text;
    return out;
}

QStringList MessageRecorder::texts(MessageKind kind) const
{
    QStringList out;
    for (const auto& m : shown_)
        if (m.kind == kind)
            out << m.text;
    return out;
}

int MessageRecorder::count(MessageKind kind) const
{
    return int(std::count_if(shown_.begin(), shown_.end(),
                             [kind](const RecordedMessage& m) { return m.kind == kind; }));
}

void MessageRecorder::clear()
{
    shown_.clear();
    answers_.clear();
    unanswered_ = 0;
}

bool MessageRecorder::present(MessageKind kind, const QString& text, const QString& title)
{
    // A confirmation records the caller's preselected button, read while confirm still holds it;
    // other kinds record Yes.
    shown_.append({kind, text, title, kind == MessageKind::Confirmation ? preselected() : Answer::Yes});
    if (onShow)
        onShow(shown_.last());
    if (kind != MessageKind::Confirmation)
        return false;
    // A queued Cancel is not Yes, so it answers a plain confirmation false.
    return nextAnswer() == Answer::Yes;
}

Answer MessageRecorder::presentQuestion(const QString& text, const QString& title)
{
    shown_.append({MessageKind::Confirmation, text, title});
    if (onShow)
        onShow(shown_.last());
    return nextAnswer();
}

Answer MessageRecorder::nextAnswer()
{
    // With nothing queued the answer is No and is counted, so a test can see questions it did not
    // expect.
    if (answers_.isEmpty()) {
        ++unanswered_;
        return Answer::No;
    }
    return answers_.dequeue();
}

} // namespace qor
