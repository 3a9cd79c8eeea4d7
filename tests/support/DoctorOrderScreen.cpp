/*
 * Exposes the doctor's order dialog's controls by caption: each accessor is a single named lookup
 * inside dialog_ for the control type expected under that caption, and none keeps state of its
 * own.
 */
#include "DoctorOrderScreen.h"

#include "Find.h"
#include "NullableDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qor::test {

QComboBox* DoctorOrderScreen::orderType() const { return named<QComboBox>(dialog_, QStringLiteral("ORDER TYPE")); }
QComboBox* DoctorOrderScreen::requestedBy() const { return named<QComboBox>(dialog_, QStringLiteral("REQUESTED BY")); }
qor::NullableDateEdit* DoctorOrderScreen::dateOrdered() const
{
    return named<qor::NullableDateEdit>(dialog_, QStringLiteral("DATE ORDERED"));
}
QCheckBox* DoctorOrderScreen::validate() const { return named<QCheckBox>(dialog_, QStringLiteral("VALIDATE")); }
qor::NullableDateEdit* DoctorOrderScreen::validationDate() const
{
    return named<qor::NullableDateEdit>(dialog_, QStringLiteral("VALIDATION DATE"));
}
QPlainTextEdit* DoctorOrderScreen::order() const { return named<QPlainTextEdit>(dialog_, QStringLiteral("DOCTORS ORDER")); }
// The label's caption ends in " :" while the text box's is bare, so these two lookups ask for
// different strings and different types.
QLabel* DoctorOrderScreen::orderCaption() const { return named<QLabel>(dialog_, QStringLiteral("DOCTORS ORDER :")); }
QPushButton* DoctorOrderScreen::save() const { return named<QPushButton>(dialog_, QStringLiteral("Save")); }
QPushButton* DoctorOrderScreen::cancel() const { return named<QPushButton>(dialog_, QStringLiteral("Cancel")); }

} // namespace qor::test
