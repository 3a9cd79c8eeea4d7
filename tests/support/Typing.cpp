/*
 * Sends keystrokes through QTest, one event per character, so controls receive key events just as
 * from a keyboard. retype builds on typeText. leave only delivers a focus-out event and does not
 * hand the focus to another widget.
 */
#include "Typing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace qor::test {

void typeText(QWidget* control, const QString& text)
{
    // A failed ASSERT in a void helper returns from this function only; the calling test goes on,
    // with the failure recorded.
    ASSERT_NE(control, nullptr);
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(control, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void retype(QWidget* lineEdit, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(lineEdit);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

void leave(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control, &out);
}

} // namespace qor::test
