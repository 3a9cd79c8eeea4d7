#pragma once

class QApplication;

namespace qor::app {

// Applies our visual style; a failure is reported once in an error box and start-up goes on.
void applyStyleOrReport(QApplication& app);

// Creates the data module and then every window once, in start-up order, as their single
// instances (dm_1, f_Main, ...). The main window registers itself as the shell.
void createWindows();

// Deletes them again in reverse order and clears the instances.
void destroyWindows();

} // namespace qor::app
