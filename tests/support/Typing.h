#pragma once
// Typing as a user does: key presses, one per character.
#include <QString>

class QWidget;

namespace qor::test {

// Types the text as key presses, any letters (QTest::keyClicks knows Latin-1 only); a line
// break is the Return key.
void typeText(QWidget* control, const QString& text);
// Clicks into a line edit, selects what it holds, deletes it and types the text.
void retype(QWidget* lineEdit, const QString& text);
// Moves the focus out of the control, as Tab does (what "leaving a box" runs).
void leave(QWidget* control);

} // namespace qor::test
