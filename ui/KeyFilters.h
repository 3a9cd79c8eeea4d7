#pragma once
#include <QChar>
#include <QString>

class QWidget;

namespace qor {

// What a key filter does with one typed character.
enum class KeyVerdict {
    Pass,  // the character goes in
    Drop,  // the character is thrown away
    Clear, // the editor is emptied and the character thrown away
};

// The warning shown when a clinical text refuses a character.
QString specialCharactersWarning();

// Clinical text boxes refuse the double quote, the ampersand, the apostrophe and "<"
// (Drop: the caller warns). Every other character passes.
KeyVerdict DisallowKeys(QChar key);

// Vital signs take digits, backspace and one decimal point after at least one digit;
// a point typed into an empty box empties it. Everything else is dropped silently.
KeyVerdict DisAllowChars(const QString& currentText, QChar key);

enum class KeyRule {
    DisallowKeys,              // clinical text boxes and memos
    DisallowKeysThenDisAllowChars, // vital signs
};

// Applies the rule to a QLineEdit or QPlainTextEdit: typed keys as above, and pasted or
// dropped text loses the refused characters, with the warning shown once.
void installKeyFilter(QWidget* edit, KeyRule rule = KeyRule::DisallowKeys);

// Alt-, Ctrl- and Meta-chords are commands, never typing: a chord that no enabled action took
// (Alt+S while "&Save" is disabled) reaches the focused control without its character, so it
// cannot put a letter into the record. The control still sees the key itself (Ctrl+V pastes,
// Alt+Down opens a list); open menus keep their Alt+letter choices, and AltGr (Ctrl+Alt on
// Windows) still types. Installed once for the whole application; later calls do nothing.
void keepChordsOutOfText();

// Moves the focus to the next (or previous) control of the window that Tab stops at, outside
// `control` and its children. False when there is none.
bool leaveControl(QWidget* control, bool forward);

// Tab and Shift+Tab leave the control in one press, even one that would otherwise move
// between its own parts with them (a date box's day, month and year).
void tabLeavesAtOnce(QWidget* control);

} // namespace qor
