#pragma once
// Finding controls as a user or a screen reader does: by the name read out for them (the
// caption beside them) and their kind, never through a window's members.
#include <QAction>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace qor::test {

// The caption without its mnemonic marks ("&Save" reads "Save").
QString spoken(const QString& caption);

// Every control of kind T under root that is named `name` (accessible name, or for a button
// without one its visible caption).
template <typename T>
QList<T*> allNamed(const QWidget* root, const QString& name)
{
    QList<T*> found;
    if (!root)
        return found;
    const QString wanted = spoken(name);
    for (T* w : root->template findChildren<T*>()) {
        QString heard = w->accessibleName();
        if (heard.isEmpty())
            heard = w->property("text").toString();
        if (spoken(heard) == wanted)
            found << w;
    }
    return found;
}

// The one control of kind T under root named `name`; where several carry the name, the one on
// screen. Fails the test (and returns null) when there is none or no single one.
template <typename T>
T* named(const QWidget* root, const QString& name)
{
    QList<T*> found = allNamed<T>(root, name);
    if (found.size() > 1) {
        QList<T*> shown;
        for (T* w : found)
            if (w->isVisible())
                shown << w;
        if (shown.size() == 1)
            return shown.first();
    }
    if (found.size() == 1)
        return found.first();
    ADD_FAILURE() << (found.isEmpty() ? "no control named \"" : "several controls named \"")
                  << name.toStdString() << "\" of that kind under "
                  << (root ? root->objectName().toStdString() : std::string("(none)"));
    return nullptr;
}

// A menu or context-menu action by its caption, mnemonics ignored.
QAction* action(const QWidget* root, const QString& caption);

// The names a screen reader would read under root, for failure messages and screenshots.
QStringList spokenNames(const QWidget* root);

} // namespace qor::test
