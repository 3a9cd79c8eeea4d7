#include "PrintHook.h"

#include <utility>

namespace {
PrintHandler& installed()
{
    static PrintHandler handler;
    return handler;
}
} // namespace

void printDocument(int report)
{
    if (installed())
        installed()(report);
}

PrintHandler setPrintHandler(PrintHandler handler)
{
    return std::exchange(installed(), std::move(handler));
}
