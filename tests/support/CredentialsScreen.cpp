/*
 * Drives the Credentials dialog by caption. Each accessor passes named the caption exactly as the
 * header lists it, spaces included, so a change of padding in the dialog breaks the lookup. type,
 * choosePhysician and setTicked act as a user would, by typing, arrow keys and clicks.
 */
#include "CredentialsScreen.h"

#include "Find.h"
#include "Typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace qor::test {

QLineEdit* CredentialsScreen::userName() const { return named<QLineEdit>(dialog_, QStringLiteral("Username :")); }
QLineEdit* CredentialsScreen::password() const { return named<QLineEdit>(dialog_, QStringLiteral("Password  :")); }
QToolButton* CredentialsScreen::showPassword() const
{
    return named<QToolButton>(dialog_, QStringLiteral("Show password"));
}
QLineEdit* CredentialsScreen::name() const { return named<QLineEdit>(dialog_, QStringLiteral("Name        :")); }
QComboBox* CredentialsScreen::physician() const { return named<QComboBox>(dialog_, QStringLiteral("Physician :")); }
QCheckBox* CredentialsScreen::pharmacyAccess() const
{
    return named<QCheckBox>(dialog_, QStringLiteral("Pharmacy Access"));
}
QCheckBox* CredentialsScreen::postRecord() const { return named<QCheckBox>(dialog_, QStringLiteral("Post Record")); }
QPushButton* CredentialsScreen::close() const { return named<QPushButton>(dialog_, QStringLiteral("Close")); }
QPushButton* CredentialsScreen::save() const { return named<QPushButton>(dialog_, QStringLiteral("Save")); }

void CredentialsScreen::type(QLineEdit* box, const QString& text) const
{
    // Only a null QString skips; an empty one still retypes the box, which can clear it.
    if (text.isNull())
        return;
    retype(box, text);
    leave(box);
}

void CredentialsScreen::choosePhysician(const QString& physicianName) const
{
    QComboBox* combo = physician();
    ASSERT_NE(combo, nullptr);
    // findText gives -1 when the name is absent, and the next assertion reports that together with
    // the name.
    const int wanted = combo->findText(physicianName);
    ASSERT_GE(wanted, 0) << physicianName.toStdString();
    combo->setFocus();
    // One arrow key per step toward the target: from index 0 to wanted 2 this presses Down twice.
    while (combo->currentIndex() != wanted)
        QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
}

void CredentialsScreen::setTicked(QCheckBox* box, int wanted) const
{
    // Any positive wanted means ticked, and one click toggles the box, so a ticked box with wanted
    // 0 gets exactly one click.
    if (wanted >= 0 && box->isChecked() != bool(wanted))
        QTest::mouseClick(box, Qt::LeftButton);
}

} // namespace qor::test
