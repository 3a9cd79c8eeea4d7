#pragma once
#include "ModalService.h"

#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

namespace qor {

// Test stand-in for modal dialogs: installs itself while it lives. Each expected dialog has a
// script that plays the user: it fills controls and clicks OK (or calls accept()/reject()).
// A dialog still open after its script is closed as by the title-bar button (close(), which
// rejects unless the dialog overrides closing). Unexpected dialogs are rejected and listed.
class ScriptedModals : public ModalService {
public:
    using Script = std::function<void(QDialog&)>;

    ScriptedModals();
    ~ScriptedModals() override;
    ScriptedModals(const ScriptedModals&) = delete;
    ScriptedModals& operator=(const ScriptedModals&) = delete;

    // The next dialog shown must have this objectName or class name.
    void expect(const QString& nameOrClass, Script script);
    int pendingScripts() const { return scripts_.size(); }

    int showModal(QDialog& dialog) override;

    const QStringList& shown() const { return shown_; }          // objectName (or class) of each
    const QStringList& unexpected() const { return unexpected_; } // shown with no matching script

private:
    struct Expected {
        QString nameOrClass;
        Script script;
    };
    ModalService* previous_;
    QQueue<Expected> scripts_;
    QStringList shown_;
    QStringList unexpected_;
};

} // namespace qor
