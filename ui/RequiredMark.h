#pragma once

class QWidget;

namespace qor {

// Marks a required input with a red border drawn over the control's own look; its size, style
// sheet and layout stay as they are, so nothing around it moves. Unmarking removes the border.
void markRequired(QWidget* control, bool marked);
bool isMarkedRequired(const QWidget* control);

} // namespace qor
