// The key filters and input rules of text controls: the input is a script of what a user does
// (types, pastes, commits from an input method, deletes, moves, selects, undoes) to a clinical
// text box, a vital-sign box and a memo, the first and last bound with upper-casing and their
// field's length. Whatever the user does, each control holds only what its rules let in.
#include "Binding.h"
#include "FuzzInput.h"
#include "KeyFilters.h"
#include "MemTable.h"
#include "MessageRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QApplication* app = nullptr;
constexpr int kLineSize = 20;
constexpr int kMemoSize = 30;

QString textOf(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    return static_cast<QPlainTextEdit*>(w)->toPlainText();
}

bool hasSpecial(const QString& s)
{
    for (QChar c : s)
        if (qor::DisallowKeys(c) == qor::KeyVerdict::Drop)
            return true;
    return false;
}

bool isVitalSign(const QString& s)
{
    for (QChar c : s)
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return false;
    return s.count(u'.') <= 1;
}

// Each character as a key press carrying it, as a keyboard layout delivers any character
// (QTest's own typing knows only ASCII).
void type(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        const int key = c.isLetterOrNumber() ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void act(qor::fuzz::FuzzInput& in, QWidget* target, bool trace)
{
    const int action = in.choice(10);
    if (trace)
        std::fprintf(stderr, "%s: action %d\n", qUtf8Printable(target->metaObject()->className()), action);
    const auto text = [&](int maxBytes) {
        const QString t = in.text(maxBytes);
        if (trace)
            std::fprintf(stderr, "  text [%s]\n", qUtf8Printable(t));
        return t;
    };
    switch (action) {
    case 0: type(target, text(8)); break;
    case 1: QApplication::clipboard()->setText(text(64)); QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier); break;
    case 2: {
        // A composition, then its end with the committed text, as an input method sends them;
        // keys do not reach the control in between.
        QInputMethodEvent composing(text(4), {});
        QApplication::sendEvent(target, &composing);
        QInputMethodEvent done;
        done.setCommitString(text(16));
        QApplication::sendEvent(target, &done);
        break;
    }
    case 3: QTest::keyClick(target, Qt::Key_Backspace); break;
    case 4: QTest::keyClick(target, Qt::Key_Delete); break;
    case 5: {
        const Qt::Key keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        QTest::keyClick(target, keys[in.choice(6)], in.choice(2) ? Qt::ShiftModifier : Qt::NoModifier);
        break;
    }
    case 6: QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier); break;
    case 7: QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier); break;
    case 8: QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
    case 9: QTest::keyClick(target, Qt::Key_Return); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qor::fuzz::FuzzInput in(data, size);
    qor::MessageRecorder messages;
    qor::MemTable table(QStringLiteral("tb_Fuzz"),
                        {qor::fStr(QStringLiteral("COMPLAINT"), kLineSize), qor::fStr(QStringLiteral("REMARKS"), kMemoSize)},
                        true);
    table.append();
    QWidget window;
    auto* clinical = new QLineEdit(&window);
    auto* vital = new QLineEdit(&window);
    auto* memo = new QPlainTextEdit(&window);
    qor::bind(clinical, table, QStringLiteral("COMPLAINT"), {true, -1, {}, {}});
    qor::bind(memo, table, QStringLiteral("REMARKS"), {true, -1, {}, {}});
    qor::installKeyFilter(clinical);
    qor::installKeyFilter(vital, qor::KeyRule::DisallowKeysThenDisAllowChars);
    qor::installKeyFilter(memo);
    QWidget* controls[] = {clinical, vital, memo};

    // QOR_FUZZ_TRACE=1 shows each step of a script, to follow a finding.
    const bool trace = qEnvironmentVariableIsSet("QOR_FUZZ_TRACE");
    for (int step = 0; step < 64 && !in.atEnd(); ++step) {
        act(in, controls[in.choice(3)], trace);
        const QString line = clinical->text();
        if (trace)
            std::fprintf(stderr, "  -> [%s] [%s] [%s]\n", qUtf8Printable(line), qUtf8Printable(vital->text()),
                         qUtf8Printable(memo->toPlainText()));
        QOR_FUZZ_CHECK(!hasSpecial(line));
        QOR_FUZZ_CHECK(line.size() <= kLineSize);
        QOR_FUZZ_CHECK(line == line.toUpper());
        QOR_FUZZ_CHECK(isVitalSign(vital->text()));
        const QString notes = memo->toPlainText();
        QOR_FUZZ_CHECK(!hasSpecial(notes));
        QOR_FUZZ_CHECK(notes.size() <= kMemoSize);
        QOR_FUZZ_CHECK(notes == notes.toUpper());
    }
    // The plain rules agree with themselves for every character typed into any text.
    const QString typed = textOf(controls[in.choice(3)]) + in.rest();
    for (QChar c : typed) {
        const qor::KeyVerdict verdict = qor::DisAllowChars(typed, c);
        QOR_FUZZ_CHECK(verdict != qor::KeyVerdict::Pass || (c >= u'0' && c <= u'9') || c == u'.' || c == QChar(8));
        QOR_FUZZ_CHECK(verdict != qor::KeyVerdict::Clear || (c == u'.' && typed.trimmed().isEmpty()));
    }
    return 0;
}
