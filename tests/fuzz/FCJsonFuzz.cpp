// Decodes arbitrary text, re-encodes what it got and decodes that again: none of it may crash.
// (A round trip need not succeed: a large float is written in integer form beyond 32 bits.)
#include "core/FCJson.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Vtl_Utils::JsonValue value = Vtl_Utils::FCJson::jsonDecode(text);
    (void)Vtl_Utils::FCJson::getLastErrorSnippet();
    const auto encoded = Vtl_Utils::FCJson::jsonEncode(value);
    if (!encoded) return 0;
    (void)Vtl_Utils::FCJson::jsonDecode(*encoded);
    return 0;
}
