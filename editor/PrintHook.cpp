/*
 * Keeps the one print handler in a function-local static; printing does nothing until one is
 * installed.
 */
#include "PrintHook.h"

#include <utility>

namespace {
PrintHandler& installed()
{
    static PrintHandler handler;
    return handler;
}
} // namespace

void printDocument(int report, qint64 admissionId)
{
    if (installed())
        installed()(report, admissionId);
}

PrintHandler setPrintHandler(PrintHandler handler)
{
    return std::exchange(installed(), std::move(handler));
}
