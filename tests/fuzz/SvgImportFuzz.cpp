// The SVG importer and tessellator on arbitrary documents: an import error or a picture, never a
// crash, a hang or memory beyond the limits.
#include "engine/svg/Svg.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    engine::svg::ImportOptions options;
    options.limits.maxElements = 2000;
    options.limits.maxSegments = 20000;
    auto info = engine::svg::Import(std::string_view(reinterpret_cast<const char*>(data), size), options);
    if (!info) return 0;
    engine::svg::TessellationOptions tessellation;
    tessellation.maxTanAngleDeviation =
        std::max(0.1f, std::max(info->viewport.width, info->viewport.height) / 20);
    for (const auto& child : info->root->children)
        for (const auto& geometry : engine::svg::Tessellate(*child, tessellation))
            for (std::uint16_t index : geometry.indices)
                if (index >= geometry.vertices.size()) __builtin_trap();
    return 0;
}
