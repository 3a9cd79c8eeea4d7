#pragma once
#include <QtGlobal>
#include <functional>

// The "Print" button of the editor prints the shown document (report 1 to 8) of the editor's
// admission through the one installed handler; until the report set installs one, the button
// shows nothing.
void printDocument(int report, qint64 admissionId);

using PrintHandler = std::function<void(int report, qint64 admissionId)>;
// Installs the handler (an empty one restores the default) and returns the one it replaces.
PrintHandler setPrintHandler(PrintHandler handler);
