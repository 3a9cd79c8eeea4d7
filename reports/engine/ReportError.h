#pragma once
#include "Error.h"

namespace qor::report {

// A template that cannot be read or run, a form that cannot be prepared, or an output that
// cannot be written. It reaches the application's error box like a database error does.
class ReportError : public Error {
public:
    using Error::Error;
};

} // namespace qor::report
