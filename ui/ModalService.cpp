/*
 * Lets a test replace how dialogs run modally: modals() returns the installed ModalService, else
 * one that calls QDialog::exec and returns its result.
 */
#include "ModalService.h"

#include <QDialog>

namespace qor {

namespace {
ModalService* installedService = nullptr;
} // namespace

int ExecModalService::showModal(QDialog& dialog) { return dialog.exec(); }

ModalService& modals()
{
    static ExecModalService exec;
    return installedService ? *installedService : exec;
}

ModalService* setModalService(ModalService* service)
{
    ModalService* previous = installedService;
    installedService = service;
    return previous;
}

} // namespace qor
