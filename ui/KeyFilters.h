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

// Tab and Shift+Tab leave the control in one press, even one that would otherwise move
// between its own parts with them (a date box's day, month and year).
void tabLeavesAtOnce(QWidget* control);

} // namespace qor
