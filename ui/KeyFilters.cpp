#include "KeyFilters.h"

#include "MessageService.h"
#include "TextInputPolicy.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <algorithm>

namespace qor {

namespace {

bool isSpecial(QChar c) { return c == u'"' || c == u'&' || c == u'\'' || c == u'<'; }

QString currentText(QObject* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
        return memo->toPlainText();
    return {};
}

void clearText(QObject* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->clear();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
        memo->clear();
}

// The warning box takes the keyboard while it is up. Typing goes on where it stopped: the
// box's window gives the focus back to the control at once, so the first key typed after it
// closes is not lost to a window still waiting to be activated again.
void warnAndComeBack(QWidget* edit)
{
    const QPointer<QWidget> control(edit);
    messages().warning(specialCharactersWarning());
    if (!control || !control->isVisible())
        return;
    control->window()->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

// Typed characters, one at a time, with the verdicts of the rule.
class KeyFilter : public QObject {
public:
    KeyFilter(QWidget* edit, KeyRule rule) : QObject(edit), rule_(rule) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Control keys (backspace, shortcuts such as paste) reach the editor; pasted text
        // is filtered by the input policy instead.
        if (text.size() != 1 || !text[0].isPrint())
            return false;
        const QChar key = text[0];
        if (DisallowKeys(key) == KeyVerdict::Drop) {
            warnAndComeBack(static_cast<QWidget*>(watched));
            return true;
        }
        if (rule_ == KeyRule::DisallowKeysThenDisAllowChars) {
            switch (DisAllowChars(currentText(watched), key)) {
            case KeyVerdict::Pass: return false;
            case KeyVerdict::Drop: return true;
            case KeyVerdict::Clear: clearText(watched); return true;
            }
        }
        return false;
    }

private:
    KeyRule rule_;
};

QString withoutSpecials(const QString& inserted)
{
    QString kept;
    for (QChar c : inserted)
        if (!isSpecial(c))
            kept += c;
    if (kept.size() != inserted.size())
        messages().warning(specialCharactersWarning());
    return kept;
}

// A pasted number keeps its digits and the first point that follows some digit.
QString numericOnly(const QString& rest, const QString& inserted)
{
    QString kept;
    bool point = rest.contains(u'.');
    for (QChar c : inserted) {
        if (c.isDigit() && c.unicode() < 128) {
            kept += c;
        } else if (c == u'.' && !point && !(rest + kept).trimmed().isEmpty()) {
            kept += c;
            point = true;
        }
    }
    return kept;
}

} // namespace

QString specialCharactersWarning()
{
    return QStringLiteral("System cannot allow these special characters! [&&,<,\",']");
}

KeyVerdict DisallowKeys(QChar key) { return isSpecial(key) ? KeyVerdict::Drop : KeyVerdict::Pass; }

KeyVerdict DisAllowChars(const QString& currentText, QChar key)
{
    if (key == QChar(8) || (key >= u'0' && key <= u'9'))
        return KeyVerdict::Pass;
    if (key == u'.') {
        const QString trimmed = currentText.trimmed();
        if (trimmed.isEmpty())
            return KeyVerdict::Clear;
        return trimmed.contains(u'.') ? KeyVerdict::Drop : KeyVerdict::Pass;
    }
    return KeyVerdict::Drop;
}

namespace {

// The next (or previous) control of the window that Tab stops at, outside this one.
QWidget* neighbour(QWidget* control, bool forward)
{
    QWidget* w = control;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == control)
            return nullptr;
        if (control->isAncestorOf(w) || w->window() != control->window() || w->focusProxy())
            continue;
        if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

class TabLeaves : public QObject {
public:
    explicit TabLeaves(QWidget* control) : QObject(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool backwards = key->key() == Qt::Key_Backtab
                               || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (key->key() != Qt::Key_Tab && !backwards)
            return false;
        leaveControl(static_cast<QWidget*>(watched), !backwards);
        return true;
    }
};

// A chord's character is taken off before any control sees the key (see keepChordsOutOfText).
class ChordFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!typesUnderChord(*key) || qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched))
            return false;
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
        // The copy goes the whole way itself, to the parents too when the control ignores it.
        QCoreApplication::sendEvent(watched, &bare);
        event->accept();
        return true;
    }

private:
    static bool typesUnderChord(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers m = key.modifiers();
        const bool altGr = (m & Qt::ControlModifier) && (m & Qt::AltModifier);
        if (altGr || !(m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const QString text = key.text();
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    }
};

} // namespace

void keepChordsOutOfText()
{
    static QPointer<QObject> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new ChordFilter(app);
    app->installEventFilter(installed);
}

bool leaveControl(QWidget* control, bool forward)
{
    QWidget* next = control ? neighbour(control, forward) : nullptr;
    if (next)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return next != nullptr;
}

void tabLeavesAtOnce(QWidget* control)
{
    if (control)
        control->installEventFilter(new TabLeaves(control));
}

void installKeyFilter(QWidget* edit, KeyRule rule)
{
    TextInputPolicy* policy = TextInputPolicy::of(edit);
    if (!policy)
        return;
    edit->installEventFilter(new KeyFilter(edit, rule));
    policy->add(TextInputPolicy::Filter,
                [](const QString&, const QString& inserted) { return withoutSpecials(inserted); });
    if (rule == KeyRule::DisallowKeysThenDisAllowChars)
        policy->add(TextInputPolicy::Filter, numericOnly);
}

} // namespace qor
