/*
 * Plays each modal dialog against a first-in, first-out queue of expected dialogs and their
 * scripts, recording every dialog shown and every unmatched one. Constructing the object installs
 * it as the modal service, and destroying it restores the previous service, so lifetimes of
 * several instances must nest.
 */
#include "ScriptedModals.h"

#include <QDialog>
#include <QPointer>

namespace qor {

namespace {
QString dialogName(const QDialog& dialog)
{
    return dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                         : dialog.objectName();
}

bool matches(const QDialog& dialog, const QString& nameOrClass)
{
    // Matching by class uses QObject::inherits, so a script that expects a base class also accepts
    // any subclass.
    return dialog.objectName() == nameOrClass || dialog.inherits(nameOrClass.toLatin1().constData());
}
} // namespace

ScriptedModals::ScriptedModals() : previous_(setModalService(this)) {}

ScriptedModals::~ScriptedModals() { setModalService(previous_); }

void ScriptedModals::expect(const QString& nameOrClass, Script script)
{
    scripts_.enqueue({nameOrClass, std::move(script)});
}

int ScriptedModals::showModal(QDialog& dialog)
{
    shown_ << dialogName(dialog);
    // A mismatch leaves the queued script in place, so a later dialog can still match it.
    if (scripts_.isEmpty() || !matches(dialog, scripts_.head().nameOrClass)) {
        unexpected_ << dialogName(dialog);
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    const Expected expected = scripts_.dequeue();
    // A dialog that deletes itself on closing still reports how it was closed.
    int result = QDialog::Rejected;
    QPointer<QDialog> alive(&dialog);
    const QMetaObject::Connection watch =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [&result](int r) { result = r; });
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (expected.script)
        expected.script(dialog);
    if (alive && alive->isVisible())
        alive->close();
    if (alive && alive->isVisible()) // the dialog refused to close; a real user would be stuck too
        alive->hide();
    if (alive)
        QObject::disconnect(watch);
    // If the script or close() deleted the dialog, the result comes from its last finished signal,
    // or stays Rejected.
    return alive ? alive->result() : result;
}

} // namespace qor
