#pragma once
// Readable C++ type names for logs and reports.

#include <string>

namespace engine {

// The compiler's name demangled ("std::vector<int>"); the mangled name itself when it is not one.
[[nodiscard]] std::string DemangledTypeName(const char* mangled);

}  // namespace engine
