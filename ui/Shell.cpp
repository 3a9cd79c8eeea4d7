/*
 * Holds the one registered shell in a plain global, which stays null until setShell is called.
 */
#include "Shell.h"

namespace qor {

namespace {
Shell* current = nullptr;
}

Shell* shell()
{
    return current;
}

void setShell(Shell* s)
{
    current = s;
}

} // namespace qor
