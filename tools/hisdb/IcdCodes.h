/*
 * The ICD codes as an extern array of code-description pairs, with their count.
 */
#pragma once

namespace qor::hisdb::demo {

struct IcdCode { const char* code; const char* description; };
extern const IcdCode kIcdCodes[];
extern const int kIcdCodeCount;

} // namespace qor::hisdb::demo
