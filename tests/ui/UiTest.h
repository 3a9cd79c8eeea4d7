#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace qor::test {

// A shown, active top-level window, so that focus moves for real and bound controls see
// the user leave them.
class Window : public QWidget {
public:
    Window()
    {
        setLayout(new QVBoxLayout);
        sink = add(new QLineEdit);
        sink->setObjectName(QStringLiteral("sink"));
    }

    template <typename T>
    T* add(T* control)
    {
        layout()->addWidget(control);
        // A layout shows new children of a visible window only later, from the event loop.
        control->show();
        layout()->activate();
        return control;
    }

    void activate()
    {
        show();
        QApplication::setActiveWindow(this);
    }

    // Clicks a check box or radio button on its mark, where a user clicks.
    static void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Moves the focus into the control, as a click or Tab would.
    static void enter(QWidget* control) { control->setFocus(Qt::TabFocusReason); }
    // Moves the focus away to the spare line edit.
    void leave() { sink->setFocus(Qt::TabFocusReason); }

    QLineEdit* sink;
};

} // namespace qor::test
