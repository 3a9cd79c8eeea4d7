#pragma once
#include "Error.h"

namespace qor::report {

// A template that cannot be read or run, a form that cannot be prepared, or an output that
// cannot be written. It reaches the application's error box like a database error does.
class ReportError : public Error {
public:
    using Error::Error;
};

// An output file that cannot be written (a folder that is not writable, a device, a full disk).
class OutputError : public ReportError {
public:
    using ReportError::ReportError;
};

} // namespace qor::report
