/*
 * Turns captions into what a user reads and matches actions by that reading: action compares both
 * sides through spoken, so "&Save" finds an action captioned "Save", and it fails the test unless
 * exactly one action matches.
 */
#include "Find.h"

namespace qor::test {

QString spoken(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A doubled mark stands for one literal ampersand, so "A&&B" reads "A&B", while a
            // single mark is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out.trimmed();
}

QAction* action(const QWidget* root, const QString& caption)
{
    QList<QAction*> found;
    if (root)
        for (QAction* a : root->findChildren<QAction*>())
            if (spoken(a->text()) == spoken(caption))
                found << a;
    if (found.size() == 1)
        return found.first();
    ADD_FAILURE() << (found.isEmpty() ? "no action \"" : "several actions \"") << caption.toStdString() << '"';
    return nullptr;
}

QStringList spokenNames(const QWidget* root)
{
    QStringList names;
    if (root)
        for (const QWidget* w : root->findChildren<QWidget*>())
            if (!w->accessibleName().isEmpty())
                names << w->accessibleName();
    return names;
}

} // namespace qor::test
