#pragma once
#include "Error.h"

namespace qor {

// The one error type of the data layer: it carries the driver's own message so that the
// standard error box shows what the server said.
class DbError : public Error {
public:
    using Error::Error;
};

} // namespace qor
