/*
 * Tests the character filters put on text controls. DisallowKeys refuses four special characters
 * with a warning, and DisAllowChars keeps a vital-sign box to digits and one decimal point.
 * installKeyFilter applies them to typed keys and to pasted text, but not to text the program
 * sets. keepChordsOutOfText stops unused modifier chords from typing while chords that act keep
 * working. Tests that type use a shown, active test::Window, so focus and key events go where a
 * user's would.
 */
#include "KeyFilters.h"
#include "MessageRecorder.h"
#include "UiTest.h"

#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

TEST(KeyFilters, WarningTextIsExact)
{
    // QChar(34) adds the double quote, which sits between '<' and the apostrophe in the bracketed
    // list.
    const QString expected = QString("System cannot allow these special characters! [&&,<,") + QChar(34) + ",']";
    EXPECT_EQ(specialCharactersWarning(), expected);
}

TEST(KeyFilters, DisallowKeysRefusesFourCharacters)
{
    // Each of the four refused characters must be dropped; the failure output names the character
    // by its code.
    for (QChar c : QString("\"&'<"))
        EXPECT_EQ(DisallowKeys(c), KeyVerdict::Drop) << c.unicode();
    // Neighbouring punctuation, such as '>' and the backslash, passes.
    for (QChar c : QString("aZ09 >.,;-/()\\"))
        EXPECT_EQ(DisallowKeys(c), KeyVerdict::Pass) << c.unicode();
}

struct NumericCase {
    const char* text;
    QChar key;
    KeyVerdict verdict;
};

TEST(KeyFilters, DisAllowCharsTakesVitalSignNumbers)
{
    // Each case gives the text before the key, the key and the verdict: backspace (QChar(8))
    // passes even on empty text, a second point is dropped, a point into empty or blank text gives
    // Clear, and signs, letters, spaces and slashes are dropped.
    const NumericCase cases[] = {
        {"", u'1', KeyVerdict::Pass},     {"120", u'9', KeyVerdict::Pass},
        {"", QChar(8), KeyVerdict::Pass}, {"12", QChar(8), KeyVerdict::Pass},
        {"120", u'.', KeyVerdict::Pass},  {"120.5", u'.', KeyVerdict::Drop},
        {"", u'.', KeyVerdict::Clear},    {"   ", u'.', KeyVerdict::Clear},
        {"12", u'-', KeyVerdict::Drop},   {"12", u'a', KeyVerdict::Drop},
        {"", u' ', KeyVerdict::Drop},     {"1", u'/', KeyVerdict::Drop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisAllowChars(QString::fromUtf8(c.text), c.key), c.verdict)
            << '"' << c.text << "\" + " << c.key.unicode();
}

struct TypingCase {
    const char* keys;
    const char* result;
    int warnings;
};

TEST(KeyFilters, VitalSignBoxTakesOnlyItsNumber)
{
    // Keys typed one by one, the expected text and the warning count: in "120.5.1" the second
    // point is dropped, "." clears, "-abc37" loses its first four keys silently, and "3<7" loses
    // the '<' with one warning, since DisallowKeys runs first.
    const TypingCase cases[] = {
        {"120.5.1", "120.51", 0},
        {".", "", 0},
        {"-abc37", "37", 0},
        {"3<7", "37", 1},
    };
    for (const auto& c : cases) {
        MessageRecorder recorder;
        test::Window w;
        auto* bp = w.add(new QLineEdit);
        // This rule chains both filters, DisallowKeys before DisAllowChars.
        installKeyFilter(bp, KeyRule::DisallowKeysThenDisAllowChars);
        w.activate();
        test::Window::enter(bp);
        QTest::keyClicks(bp, QString::fromUtf8(c.keys));
        EXPECT_EQ(bp->text(), QString::fromUtf8(c.result)) << c.keys;
        EXPECT_EQ(recorder.count(MessageKind::Warning), c.warnings) << c.keys;
    }
}

TEST(KeyFilters, PointIntoBlankBoxEmptiesIt)
{
    MessageRecorder recorder;
    QLineEdit temp;
    installKeyFilter(&temp, KeyRule::DisallowKeysThenDisAllowChars);
    // Set by the program, so the blanks stay until the point is typed.
    temp.setText("  ");
    // No window is shown; the key goes straight to the widget, and the Clear verdict empties it.
    QTest::keyClick(&temp, '.');
    EXPECT_EQ(temp.text(), "");
}

TEST(KeyFilters, TypedSpecialCharacterIsDroppedWithTheWarning)
{
    MessageRecorder recorder;
    test::Window w;
    auto* memo = w.add(new QPlainTextEdit);
    installKeyFilter(memo);
    w.activate();
    test::Window::enter(memo);
    // The '&' is dropped and the warning is shown once; the letters on both sides stay.
    QTest::keyClicks(memo, "A&B");
    EXPECT_EQ(memo->toPlainText(), "AB");
    ASSERT_EQ(recorder.shown().size(), 1);
    EXPECT_EQ(recorder.last().kind, MessageKind::Warning);
    EXPECT_EQ(recorder.last().text, specialCharactersWarning());
}

TEST(KeyFilters, PastedTextLosesRefusedCharactersWithOneWarning)
{
    MessageRecorder recorder;
    test::Window w;
    auto* memo = w.add(new QPlainTextEdit);
    auto* line = w.add(new QLineEdit);
    auto* vital = w.add(new QLineEdit);
    installKeyFilter(memo);
    installKeyFilter(line);
    installKeyFilter(vital, KeyRule::DisallowKeysThenDisAllowChars);
    w.activate();

    memo->setPlainText("Pain ");
    memo->moveCursor(QTextCursor::End);
    // The text holds quotes, an ampersand, a '<' and an apostrophe; '>' and the newline are kept,
    // and the spaces round '&' leave two spaces side by side.
    QApplication::clipboard()->setText("\"left\" & <right>\nside's");
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), "Pain left  right>\nsides");
    // One warning for the whole paste, not one per refused character.
    EXPECT_EQ(recorder.count(MessageKind::Warning), 1);

    line->setText("ab");
    // Pasting "x&y" between a and b gives "axyb", and the cursor ends after the two kept
    // characters, at 3 rather than 4.
    line->setCursorPosition(1);
    QApplication::clipboard()->setText("x&y");
    line->paste();
    EXPECT_EQ(line->text(), "axyb");
    EXPECT_EQ(line->cursorPosition(), 3);
    EXPECT_EQ(recorder.count(MessageKind::Warning), 2);

    // The vital-sign rule drops the spaces, the letter and the later points without a warning,
    // since none is a special character, so the count stays at 2.
    QApplication::clipboard()->setText(" 1a2.3.4 ");
    vital->paste();
    EXPECT_EQ(vital->text(), "12.34");
    EXPECT_EQ(recorder.count(MessageKind::Warning), 2);
}

TEST(KeyFilters, TextSetByTheProgramIsLeftAlone)
{
    MessageRecorder recorder;
    QPlainTextEdit memo;
    QLineEdit line;
    installKeyFilter(&memo);
    installKeyFilter(&line);
    // setPlainText and setText do not go through the filter, so stored text with special
    // characters shows as it is and no warning appears.
    memo.setPlainText("A & B");
    line.setText("C < D");
    EXPECT_EQ(memo.toPlainText(), "A & B");
    EXPECT_EQ(line.text(), "C < D");
    EXPECT_TRUE(recorder.isEmpty());
}

// Alt-, Ctrl- and Meta-chords that no enabled action takes type nothing into any text control;
// the chords that do something still do it.
TEST(KeyFilters, ChordsAreCommandsNeverTyping)
{
    // Called once, before any control is made; nothing is installed per control in this test.
    keepChordsOutOfText();
    test::Window w;
    auto* memo = w.add(new QPlainTextEdit);
    auto* line = w.add(new QLineEdit);
    auto* number = w.add(new QSpinBox);
    auto* combo = w.add(new QComboBox);
    combo->setEditable(true);
    // The '&' makes Alt+S the button's mnemonic; the button starts disabled, so Alt+S must neither
    // click it nor type.
    auto* save = w.add(new QPushButton("&Save"));
    save->setEnabled(false);
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&saves] { ++saves; });
    w.activate();

    // Joins the four controls' texts with '|', so one comparison covers all of them.
    const auto typed = [&] {
        return memo->toPlainText() + "|" + line->text() + "|" + number->text() + "|" + combo->currentText();
    };
    const QString before = typed();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } chords[] = {{Qt::Key_S, Qt::AltModifier},   {Qt::Key_Q, Qt::AltModifier},
                  {Qt::Key_1, Qt::AltModifier},   {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier},
                  {Qt::Key_S, Qt::MetaModifier},  {Qt::Key_Q, Qt::ControlModifier},
                  {Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier}};
    for (QWidget* control : {static_cast<QWidget*>(memo), static_cast<QWidget*>(line),
                             static_cast<QWidget*>(number), static_cast<QWidget*>(combo)}) {
        test::Window::enter(control);
        for (const auto& chord : chords)
            QTest::keyClick(control, chord.key, chord.modifiers);
    }
    // Lets any delayed key handling run before the texts are compared.
    QTest::qWait(50);
    EXPECT_EQ(typed(), before);
    EXPECT_EQ(saves, 0);

    // An enabled "&Save" still takes its Alt+S; nothing is typed on the way.
    save->setEnabled(true);
    test::Window::enter(memo);
    QTest::keyClick(memo, Qt::Key_S, Qt::AltModifier);
    // Waits, since the mnemonic click may arrive later from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&saves] { return saves == 1; }));
    EXPECT_EQ(memo->toPlainText(), "");

    // Editing chords keep working, plain keys type, and AltGr (Ctrl+Alt) still types its sign.
    test::Window::enter(line);
    QTest::keyClicks(line, "ab");
    // Ctrl+A selects "ab", Ctrl+C copies it, End drops the selection and Ctrl+V pastes, giving
    // "abab"; then Ctrl+Alt with '@' acts as AltGr and types '@'.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_End);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(line, '@', Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(line->text(), "abab@");
}
