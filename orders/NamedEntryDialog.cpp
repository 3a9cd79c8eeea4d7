/*
 * A one-field dialog for a named list entry. It binds its line edit to the NAME column of the
 * caller's row. Routes are upper-cased, and every list has a maximum length taken from
 * namedEntryWidth. "&Save" commits pending edits, then reads the name from the row if it is still
 * being edited, or else from the box. It accepts only when namedEntryName leaves a non-empty name,
 * and otherwise warns and returns the focus. The row is held by reference, so it must outlive the
 * dialog.
 */
#include "NamedEntryDialog.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "Guard.h"
#include "MessageService.h"
#include "Query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NamedEntryDialog::NamedEntryDialog(qor::NamedList list, qor::Query& row, const QString& objectName,
                                   const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), list_(list), row_(row)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* field = new QHBoxLayout;
    lblDescription = new QLabel(QStringLiteral("Description:"), this);
    cxDBTextEdit1 = new QLineEdit(this);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    cxDBTextEdit1->setMinimumWidth(260);
    lblDescription->setBuddy(cxDBTextEdit1);
    field->addWidget(lblDescription);
    field->addWidget(cxDBTextEdit1, 1);
    layout->addLayout(field);

    auto* buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    qor::BindOptions options;
    // Only routes are upper-cased; frequencies keep what is typed.
    options.upperCase = list == qor::NamedList::Route;
    options.maxLength = qor::namedEntryWidth(list);
    qor::bind(cxDBTextEdit1, row_, QStringLiteral("NAME"), options);
    connect(btnSave, &QPushButton::clicked, this, qor::guard([this] { saveClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    qor::nameControls(this);
    // Fixed to the size the finished layout asks for, so it is set after every control is added.
    setFixedSize(sizeHint());
}

void NamedEntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base show so the focus lands on a visible box.
    cxDBTextEdit1->setFocus();
}

void NamedEntryDialog::saveClick()
{
    // Commits first so that the row holds what the box shows.
    qor::commitPendingEdits(this);
    const QString typed = row_.isEditing() ? row_.text(QStringLiteral("NAME")) : cxDBTextEdit1->text();
    // The warning names a frequency for that list and a route for any other.
    if (qor::namedEntryName(list_, typed).isEmpty()) {
        // A nameless entry could never be picked from the list.
        qor::messages().warning(list_ == qor::NamedList::Frequency ? QStringLiteral("Please enter a frequency.")
                                                                   : QStringLiteral("Please enter a route."));
        cxDBTextEdit1->setFocus();
        return;
    }
    accept();
}
