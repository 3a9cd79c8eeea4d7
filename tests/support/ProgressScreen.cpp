/*
 * Reads the progress window: its bar through named, and the record line by scanning the window's
 * labels.
 */
#include "ProgressScreen.h"

#include "Find.h"

#include <QLabel>
#include <QProgressBar>

namespace qor::test {

QProgressBar* ProgressScreen::bar() const { return named<QProgressBar>(window_, QStringLiteral("Progress")); }

QString ProgressScreen::recordLine() const
{
    // The first label whose text starts with "Loading Record" wins, whatever counts follow it;
    // with no such label the result is an empty string.
    for (QLabel* l : window_->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Loading Record")))
            return l->text();
    return {};
}

} // namespace qor::test
