/*
 * Derives accessible names for controls from the captions users see, and finds controls by those
 * names; nameControls also installs the custom accessibility interfaces before naming anything.
 */
#include "AccessibleNames.h"

#include "AccessibleInterfaces.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace qor {

QString visibleCaption(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        // A lone & is dropped, a trailing one included, and a doubled && leaves one &.
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

void nameControl(QWidget* control, const QString& caption)
{
    if (control)
        control->setAccessibleName(visibleCaption(caption).trimmed());
}

void nameControls(QWidget* root)
{
    installAccessibleInterfaces();
    if (!root)
        return;
    // Labels are handled first, so a button that is a label's buddy is named after the label
    // rather than its own text, because the later loops skip controls already named.
    for (QLabel* label : root->findChildren<QLabel*>())
        if (QWidget* buddy = label->buddy(); buddy && buddy->accessibleName().isEmpty())
            nameControl(buddy, label->text());
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->accessibleName().isEmpty() && !button->text().isEmpty())
            nameControl(button, button->text());
    for (QGroupBox* group : root->findChildren<QGroupBox*>())
        if (group->accessibleName().isEmpty() && !group->title().isEmpty())
            nameControl(group, group->title());
    // A list inside a named frame (a grid with its footer) is what the keyboard reaches.
    for (QAbstractItemView* list : root->findChildren<QAbstractItemView*>())
        if (list->accessibleName().isEmpty() && list->parentWidget()
            && !list->parentWidget()->accessibleName().isEmpty())
            list->setAccessibleName(list->parentWidget()->accessibleName());
}

QList<QWidget*> findAllByAccessibleName(QWidget* root, const QString& name)
{
    QList<QWidget*> found;
    if (!root)
        return found;
    // findChildren searches all descendants but not root itself; the match is exact.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->accessibleName() == name)
            found << w;
    return found;
}

} // namespace qor
