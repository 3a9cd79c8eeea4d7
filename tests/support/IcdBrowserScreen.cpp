/*
 * Looks up each control of the ICD browser under the dialog by the name read out for it, through
 * named and action, so a missing or doubled name fails the test and gives null.
 */
#include "IcdBrowserScreen.h"

#include "DatasetGrid.h"
#include "Find.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace qor::test {

QComboBox* IcdBrowserScreen::filter() const { return named<QComboBox>(dialog_, QStringLiteral("Filter")); }
QLineEdit* IcdBrowserScreen::search() const { return named<QLineEdit>(dialog_, QStringLiteral("Search")); }
// Found among the dialog's actions by their text, not as a push button.
QAction* IcdBrowserScreen::searchButton() const { return action(dialog_, QStringLiteral("Search")); }
qor::DatasetGrid* IcdBrowserScreen::codes() const { return named<qor::DatasetGrid>(dialog_, QStringLiteral("ICD Codes")); }
QPushButton* IcdBrowserScreen::ok() const { return named<QPushButton>(dialog_, QStringLiteral("OK")); }
QPushButton* IcdBrowserScreen::cancel() const { return named<QPushButton>(dialog_, QStringLiteral("Cancel")); }

} // namespace qor::test
