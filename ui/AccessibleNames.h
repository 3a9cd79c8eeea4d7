#pragma once
#include <QList>
#include <QWidget>
#include <QString>

class QWidget;

namespace qor {

// A caption as the user reads it: mnemonic markers removed ("&Save" -> "Save",
// "A && B" -> "A & B").
QString visibleCaption(const QString& caption);

// Gives the control the accessible name of the caption beside it.
void nameControl(QWidget* control, const QString& caption);

// Names every control under root that has no accessible name yet: a label's buddy after the
// label, buttons and check boxes after their text, group boxes after their title, a list
// after the named frame it sits in.
// Windows call it once their controls are built.
void nameControls(QWidget* root);

// The controls under root (of the given kind) with this accessible name.
QList<QWidget*> findAllByAccessibleName(QWidget* root, const QString& name);

template <typename T>
T* findByAccessibleName(QWidget* root, const QString& name)
{
    for (QWidget* w : findAllByAccessibleName(root, name))
        if (auto* t = qobject_cast<T*>(w))
            return t;
    return nullptr;
}

} // namespace qor
