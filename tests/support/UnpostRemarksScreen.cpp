/*
 * Finds the remarks box and the two buttons of the unpost dialog through named, by widget type and
 * the text the dialog shows, afresh on each call.
 */
#include "UnpostRemarksScreen.h"

#include "Find.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace qor::test {

QPlainTextEdit* UnpostRemarksScreen::remarks() const
{
    return named<QPlainTextEdit>(dialog_, QStringLiteral("Remarks to Unpost"));
}
QPushButton* UnpostRemarksScreen::unpost() const { return named<QPushButton>(dialog_, QStringLiteral("Unpost")); }
QPushButton* UnpostRemarksScreen::close() const { return named<QPushButton>(dialog_, QStringLiteral("Close")); }

} // namespace qor::test
