#pragma once

class QWidget;

namespace qor {

// Marks a required input with a red border (the native look gives way to a style sheet);
// unmarking brings back the control's own look and any style sheet it had before.
void markRequired(QWidget* control, bool marked);
bool isMarkedRequired(const QWidget* control);

} // namespace qor
