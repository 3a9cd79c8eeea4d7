/*
 * Keeps one policy per line edit or memo, created as a child of the control, with its transforms
 * sorted by order. User edits are handled after they happen: the inserted span is worked out by
 * comparing the text before and after, passed through every transform together with the remaining
 * text, and, when the result differs, written back in place of the insertion with the caret
 * adjusted. A rewriting flag stops that write-back from being handled as another user edit.
 */
#include "TextInputPolicy.h"

#include "KeyFilters.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace qor {

TextInputPolicy* TextInputPolicy::of(QWidget* control)
{
    if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPlainTextEdit*>(control))
        return nullptr;
    // Looked up as a direct child, so repeated calls return the same policy and transforms from
    // several callers collect on it.
    if (auto* existing = control->findChild<TextInputPolicy*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    // Whatever application hosts the program's text controls keeps chords out of them.
    keepChordsOutOfText();
    return new TextInputPolicy(control);
}

TextInputPolicy::TextInputPolicy(QWidget* control) : QObject(control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        watch(line);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        watch(memo);
}

void TextInputPolicy::add(int order, Transform transform)
{
    // upper_bound puts a new step after existing steps of equal order, so equal orders run in the
    // order they were added; e.g. adding Shape, Filter, Shape runs Filter, Shape, Shape.
    auto at = std::upper_bound(steps_.begin(), steps_.end(), order,
                               [](int o, const Step& s) { return o < s.order; });
    steps_.insert(at, Step{order, std::move(transform)});
}

QString TextInputPolicy::apply(const QString& rest, const QString& inserted) const
{
    QString out = inserted;
    // Each transform gets the previous one's output as its inserted text, always with the same
    // rest.
    for (const auto& s : steps_)
        out = s.transform(rest, out);
    return out;
}

void TextInputPolicy::watch(QLineEdit* edit)
{
    lineBefore_ = edit->text();
    // textEdited (user only) comes before textChanged, so lineBefore_ still holds the old text.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { lineBefore_ = edit->text(); });
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        if (rewriting_)
            return;
        const QString before = lineBefore_;
        const QString after = edit->text();
        // The common prefix and suffix of the old and new text bound the change, e.g. "abc" to
        // "aXYc" gives head 1, tail 1 and inserted "XY".
        int head = 0;
        const int shorter = int(std::min(before.size(), after.size()));
        while (head < shorter && before[head] == after[head])
            ++head;
        int tail = 0;
        // The tail is capped at shorter minus head so prefix and suffix never overlap, e.g. "aa"
        // to "aaa" gives head 2, tail 0 and inserted "a".
        while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        const QString inserted = after.mid(head, after.size() - head - tail);
        // A pure deletion inserts nothing and is left alone.
        if (inserted.isEmpty())
            return;
        const QString rest = after.left(head) + after.right(tail);
        const QString kept = apply(rest, inserted);
        if (kept == inserted)
            return;
        rewriting_ = true;
        // setText emits textChanged, which refreshes lineBefore_, but not textEdited, so this
        // handler is not re-entered.
        edit->setText(after.left(head) + kept + after.right(tail));
        edit->setCursorPosition(head + kept.size());
        rewriting_ = false;
    });
}

void TextInputPolicy::watch(QPlainTextEdit* edit)
{
    QTextDocument* doc = edit->document();
    connect(doc, &QTextDocument::contentsChange, this, [this, doc](int pos, int, int added) {
        // setPlainText() works with undo switched off: that is the program, not the user.
        if (rewriting_ || added <= 0 || !doc->isUndoRedoEnabled())
            return;
        // Several changes reported before textChanged are merged into one range that covers them
        // all.
        memoFrom_ = memoFrom_ < 0 ? pos : std::min(memoFrom_, pos);
        memoTo_ = std::max(memoTo_, pos + added);
    });
    // Rewrite once the document has finished its own change.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, doc] {
        if (rewriting_ || memoFrom_ < 0)
            return;
        const int from = memoFrom_;
        // characterCount includes the document's closing paragraph separator, hence the minus one.
        const int to = std::min(memoTo_, doc->characterCount() - 1);
        memoFrom_ = memoTo_ = -1;
        if (to <= from)
            return;
        QTextCursor range(doc);
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        QString inserted = range.selectedText();
        // selectedText gives line breaks as U+2029; they become newlines so transforms see the
        // same text as toPlainText.
        inserted.replace(QChar::ParagraphSeparator, u'\n');
        QString all = edit->toPlainText();
        const QString rest = all.left(from) + all.mid(to);
        const QString kept = apply(rest, inserted);
        if (kept == inserted)
            return;
        rewriting_ = true;
        const int caret = edit->textCursor().position();
        range.joinPreviousEditBlock(); // one undo step with the user's own edit
        range.insertText(kept);
        range.endEditBlock();
        QTextCursor c = edit->textCursor();
        const int shift = int(kept.size()) - (to - from);
        // The caret keeps its place relative to the rewritten range: before it unchanged, after it
        // shifted by the length change, inside it at the end of the kept text; e.g. from 5, to 8,
        // one character kept, caret 10 becomes 8.
        c.setPosition(caret <= from ? caret : caret >= to ? caret + shift : from + int(kept.size()));
        edit->setTextCursor(c);
        rewriting_ = false;
    });
}

} // namespace qor
