#pragma once
#include <QString>

class QApplication;

namespace qor::app {

// Our one look: the Fusion style with a calm blue palette and a light style sheet. Returns
// false with the reason when the style cannot be applied; the program then carries on with
// the platform's default look.
bool applyQorStyle(QApplication& app, QString* error = nullptr);

} // namespace qor::app
