/*
 * Encodes an image described by a test into PNG bytes in memory. The test fills in the header
 * fields, raw rows and optional chunks, and the writer hands them to libpng in one pass and
 * returns what it emitted. Samples go through without packing or conversion. If libpng reports an
 * error, the running test is marked failed and the result is empty.
 */
#pragma once
// PNG files written with plain libpng, so the game's decoders are checked against another writer.

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <vector>

namespace test_support {

struct PngFixture {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    // Each row is width x channels x bitDepth bits, rounded up to whole bytes: 5 pixels of a 2-bit
    // palette need 10 bits, so 2 bytes. There must be `height` rows, interlaced or not.
    std::vector<std::vector<std::uint8_t>> rowsTopDown;  // raw rows as stored in the file
    std::vector<png_color> palette;                      // for palette files
    std::vector<std::uint8_t> paletteAlpha;              // tRNS of a palette file
    std::optional<double> gamma;                         // adds a gAMA chunk
    bool srgbChunk = false;
    bool interlaced = false;
};

inline std::vector<std::uint8_t> WritePngFixture(const PngFixture& fixture) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "fixture writer failed";
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp writer, png_bytep data, png_size_t size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(fixture.width), static_cast<png_uint_32>(fixture.height),
                 fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The optional chunks have to be set before png_write_info, which writes them out ahead of the
    // pixels.
    if (!fixture.palette.empty())
        png_set_PLTE(png, info, fixture.palette.data(), static_cast<int>(fixture.palette.size()));
    if (!fixture.paletteAlpha.empty())
        png_set_tRNS(png, info, fixture.paletteAlpha.data(), static_cast<int>(fixture.paletteAlpha.size()),
                     nullptr);
    if (fixture.gamma) png_set_gAMA(png, info, *fixture.gamma);
    if (fixture.srgbChunk) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const std::vector<std::uint8_t>& row : fixture.rowsTopDown)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace test_support
