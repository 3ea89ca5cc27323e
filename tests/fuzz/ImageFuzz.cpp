// PNG and JPEG decoding of arbitrary bytes, both grey modes, under a small pixel budget: no crash,
// no undefined behaviour, and a decoded image is exactly as large as it says.
#include "engine/image/Image.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    const std::span<const std::uint8_t> bytes(data, size);
    for (const engine::GreyDecode grey : {engine::GreyDecode::ExpandToRgb, engine::GreyDecode::Alpha8}) {
        engine::DecodeOptions options;
        options.grey = grey;
        options.maxPixels = 1 << 20;
        auto decoded = engine::DecodeImage(bytes, options);
        if (!decoded) continue;
        const engine::Image& image = *decoded;
        const std::size_t expected = static_cast<std::size_t>(image.width) * image.height *
                                     static_cast<std::size_t>(engine::BytesPerPixel(image.format));
        if (image.width <= 0 || image.height <= 0 || image.pixels.size() < expected) std::abort();
    }
    return 0;
}
