/*
 * Creates the application and its windows, shows the main window maximized, runs the event loop,
 * then destroys the windows before returning.
 */
#include "AppWindows.h"
#include "QorApplication.h"
#include "Tf_Main.h"

int main(int argc, char** argv)
{
    qor::QorApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("QOR"));
    qor::app::applyStyleOrReport(app);
    qor::app::createWindows();
    f_Main->showMaximized();
    const int result = app.exec();
    qor::app::destroyWindows();
    return result;
}
