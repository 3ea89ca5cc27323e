// The asset-package manifest over arbitrary text: every entry of a manifest that parses has a name
// that is safe as a path, a size and a SHA-256 of 64 hex digits; anything else is refused whole.
#include "engine/packages/PackageManager.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto manifest = engine::PackageManifest::Parse(text);
    if (!manifest) return 0;
    for (const engine::PackageManifestEntry& entry : manifest->Entries()) {
        if (!engine::IsValidPackageName(entry.name)) std::abort();
        if (entry.sha256.size() != 64 || !std::all_of(entry.sha256.begin(), entry.sha256.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
            }))
            std::abort();
        if (manifest->Find(entry.name) == nullptr) std::abort();
    }
    return 0;
}
