#pragma once
#include <functional>

// The "Print" button of the editor prints the shown document (report 1 to 8) through the one
// installed handler; until the report set installs one, the button shows nothing.
void printDocument(int report);

using PrintHandler = std::function<void(int report)>;
// Installs the handler (an empty one restores the default) and returns the one it replaces.
PrintHandler setPrintHandler(PrintHandler handler);
