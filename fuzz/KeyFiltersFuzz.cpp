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

void act(qor::fuzz::FuzzInput& in, QWidget* target)
{
    switch (in.choice(10)) {
    case 0: type(target, in.text(8)); break;
    case 1: QApplication::clipboard()->setText(in.text(64)); QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier); break;
    case 2: {
        QInputMethodEvent event(in.text(4), {});
        event.setCommitString(in.text(16));
        QApplication::sendEvent(target, &event);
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

    for (int step = 0; step < 64 && !in.atEnd(); ++step) {
        act(in, controls[in.choice(3)]);
        const QString line = clinical->text();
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
