/*
 * Entry point of qor-print: parses the arguments, prints help or runs the command, and maps usage
 * errors to the WrongUsage status.
 */
#include "PrintCommand.h"
#include "PrintOptions.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // Pages are drawn without a screen unless the caller asks for another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created after the platform variable is set, since the platform is chosen when the
    // application starts.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qor-print"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const qor::print::PrintOptions options = qor::print::parseOptions(QCoreApplication::arguments());
        if (options.help) {
            out << qor::print::usageText();
            return qor::print::Done;
        }
        return qor::print::runPrintCommand(options, out, err);
    } catch (const qor::print::UsageError& e) {
        // A usage error is followed by the whole usage text.
        err << "qor-print: " << e.message << "\n\n" << qor::print::usageText();
        return qor::print::WrongUsage;
    }
}
