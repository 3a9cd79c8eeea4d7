/*
 * Gives tests the controls of the drugs dialog. Each accessor passes the dialog, the expected
 * widget type and the text the dialog shows to named, and does so again on every call. Nothing is
 * cached, so each lookup sees the dialog as it is at that moment. The accessors share only the
 * dialog pointer given at construction, and that dialog must outlive the screen object. They can
 * be called in any order.
 */
#include "MedsScreen.h"

#include "Find.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace qor::test {

QComboBox* MedsScreen::drug() const { return named<QComboBox>(dialog_, QStringLiteral("Drug Description :")); }
QLineEdit* MedsScreen::generic() const { return named<QLineEdit>(dialog_, QStringLiteral("Generic:")); }
QComboBox* MedsScreen::salt() const { return named<QComboBox>(dialog_, QStringLiteral("Salt")); }
QComboBox* MedsScreen::strength() const { return named<QComboBox>(dialog_, QStringLiteral("Strength")); }
QComboBox* MedsScreen::form() const { return named<QComboBox>(dialog_, QStringLiteral("Form")); }
QComboBox* MedsScreen::unit() const { return named<QComboBox>(dialog_, QStringLiteral("Unit")); }
QComboBox* MedsScreen::package() const { return named<QComboBox>(dialog_, QStringLiteral("Package")); }
QComboBox* MedsScreen::frequency() const { return named<QComboBox>(dialog_, QStringLiteral("Frequency")); }
QToolButton* MedsScreen::addFrequency() const { return named<QToolButton>(dialog_, QStringLiteral("Add Frequency")); }
QComboBox* MedsScreen::route() const { return named<QComboBox>(dialog_, QStringLiteral("Route")); }
QToolButton* MedsScreen::addRoute() const { return named<QToolButton>(dialog_, QStringLiteral("Add Route")); }
QDoubleSpinBox* MedsScreen::qty() const { return named<QDoubleSpinBox>(dialog_, QStringLiteral("Qty. :")); }
QLineEdit* MedsScreen::cost() const { return named<QLineEdit>(dialog_, QStringLiteral("Cost: (Php)")); }
// "Add", "Description" and "Cancel" belong to the entry for a drug the library lacks. They are
// looked up in the same dialog and in the same way as the main controls.
QPushButton* MedsScreen::add() const { return named<QPushButton>(dialog_, QStringLiteral("Add")); }
QLineEdit* MedsScreen::newDrug() const { return named<QLineEdit>(dialog_, QStringLiteral("Description")); }
QPushButton* MedsScreen::cancelNewDrug() const { return named<QPushButton>(dialog_, QStringLiteral("Cancel")); }
QPushButton* MedsScreen::saveGeneric() const { return named<QPushButton>(dialog_, QStringLiteral("Save Generic")); }
QPushButton* MedsScreen::save() const { return named<QPushButton>(dialog_, QStringLiteral("Save")); }
QPushButton* MedsScreen::close() const { return named<QPushButton>(dialog_, QStringLiteral("Close")); }

} // namespace qor::test
