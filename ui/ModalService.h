#pragma once

class QDialog;

namespace qor {

// Every modal dialog is shown through the one installed service, so that a test can fill
// the dialog's controls and close it instead of a user.
class ModalService {
public:
    virtual ~ModalService() = default;
    // Shows the dialog modally; returns its result (QDialog::Accepted or QDialog::Rejected).
    virtual int showModal(QDialog& dialog) = 0;
};

// The real thing: QDialog::exec().
class ExecModalService : public ModalService {
public:
    int showModal(QDialog& dialog) override;
};

ModalService& modals();
// Installs a service (nullptr restores exec()) and returns the one it replaces.
ModalService* setModalService(ModalService* service);

// Shorthand for modals().showModal(dialog).
inline int showModal(QDialog& dialog) { return modals().showModal(dialog); }

} // namespace qor
