/*
 * Reads the update logs window. The notes boxes and the button are found through named by text,
 * and the release moment by objectName. The shown headings and boxes are found by scanning all
 * children and keeping only the visible ones.
 */
#include "UpdateLogsScreen.h"

#include "Find.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qor::test {

QString UpdateLogsScreen::releaseMomentByObjectName() const
{
    auto* label = window_->findChild<QLabel*>(QStringLiteral("cxLabel2"));
    // A missing label records a non-fatal failure and returns an empty string, so the test carries
    // on.
    if (!label) {
        ADD_FAILURE() << "no release moment";
        return {};
    }
    return label->text();
}

QPlainTextEdit* UpdateLogsScreen::notes(const QString& heading) const
{
    return named<QPlainTextEdit>(window_, heading);
}

bool UpdateLogsScreen::showsHeading(const QString& heading) const
{
    // isVisible is false when the label or any ancestor is hidden, so only headings actually on
    // screen count.
    for (QLabel* l : window_->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == heading)
            return true;
    return false;
}

QList<QPlainTextEdit*> UpdateLogsScreen::shownNotes() const
{
    QList<QPlainTextEdit*> shown;
    for (QPlainTextEdit* box : window_->findChildren<QPlainTextEdit*>())
        if (box->isVisible())
            shown << box;
    // y is relative to each box's parent widget, and std::sort is not stable, so boxes with equal
    // y come out in no set order.
    std::sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    return shown;
}

QPushButton* UpdateLogsScreen::update() const { return named<QPushButton>(window_, QStringLiteral("UPDATE")); }

} // namespace qor::test
