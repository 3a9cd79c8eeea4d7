#pragma once

namespace qor {

// What screen readers are told beyond Qt's own defaults, installed once (nameControls does it):
// - a window built on a plain widget (the editor) is a window, not a pane inside one;
// - a combo box is called by its label ("Filter", "QOR") and its choice is its value, where
//   Qt on Linux would call it by the choice shown.
void installAccessibleInterfaces();

} // namespace qor
