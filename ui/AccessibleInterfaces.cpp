/*
 * Registers a Qt accessibility factory that replaces the interfaces of two kinds of widget: combo
 * boxes get AccessibleComboBox, and windows whose class derives directly from QWidget get the
 * Window role. installAccessibleInterfaces installs the factory at most once per process, and Qt
 * then calls factory for each class name of an object that needs an interface.
 */
#include "AccessibleInterfaces.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace qor {

namespace {

class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    // The name is the accessible name given to the combo, falling back to Qt's default only when
    // none was set; the value is the typed text of an editable combo and the current choice
    // otherwise.
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            if (!combo()->accessibleName().isEmpty())
                return combo()->accessibleName();
            break;
        case QAccessible::Value:
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        default:
            break;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view() && combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    // The drop-down list, and the text box of an editable combo.
    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    // Index 0 is the drop-down view and 1 the line edit, matching indexOfChild; any other index,
    // or 1 on a non-editable combo, gives nullptr.
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0 && combo()->view())
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& action) const override
    {
        return action == showMenuAction() || action == pressAction() ? QStringLiteral("Open the list") : QString();
    }
    // Both actions toggle the list: a visible list is closed, a hidden one opened.
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view() && combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // Asked once per class from the most derived one up; answer only for the object's own class.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return new AccessibleComboBox(combo);
    // Only a direct subclass of QWidget qualifies: a plain QWidget's superclass is QObject, and a
    // dialog or main window has its own Qt class in between.
    if (widget->isWindow() && object->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // The static is initialised once, so repeated calls from nameControls register the factory
    // only on the first.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace qor
