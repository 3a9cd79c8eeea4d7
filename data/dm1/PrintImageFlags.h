#pragma once
#include <vector>

namespace qor::dm1 {

// The summary's flags that the CF4 print image ticks: the signs and symptoms, then every
// examination finding with a box on the form (general survey included).
std::vector<const char*> printImageFlagColumns();

} // namespace qor::dm1
