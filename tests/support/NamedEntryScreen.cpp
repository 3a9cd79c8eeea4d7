/*
 * Gives tests the description box and the two buttons of a one-box entry dialog, each found afresh
 * through named by widget type and shown text, within the dialog given at construction.
 */
#include "NamedEntryScreen.h"

#include "Find.h"

#include <QLineEdit>
#include <QPushButton>

namespace qor::test {

QLineEdit* NamedEntryScreen::description() const { return named<QLineEdit>(dialog_, QStringLiteral("Description:")); }
QPushButton* NamedEntryScreen::save() const { return named<QPushButton>(dialog_, QStringLiteral("Save")); }
QPushButton* NamedEntryScreen::cancel() const { return named<QPushButton>(dialog_, QStringLiteral("Cancel")); }

} // namespace qor::test
