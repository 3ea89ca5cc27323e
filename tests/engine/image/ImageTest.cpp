/*
 * Sends small images through the codecs and pixel operations and compares the resulting bytes. PNG
 * input comes from two writers: the engine's own encoder for round trips, and plain libpng
 * fixtures with hand-written rows for files whose decoded bytes are spelled out here. PNG pixels
 * must match exactly, while JPEG, being lossy, is held to a mean error. Refusals are expected as
 * false results, so damaged input goes through the same calls as good input. Row 0 of an Image is
 * its bottom row, whereas fixture rows are listed from the top, so row order matters whenever the
 * two meet.
 */
#include "engine/image/Image.h"
#include "tests/support/PngFixture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <tuple>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- Fixture files written with plain libpng (tests/support/PngFixture.h), so the decoder is
// checked against another writer.

using test_support::PngFixture;
using test_support::WritePngFixture;

// Varies the bytes by column, row and channel, so that swapped channels or a slipped row show up.
// The sum is cut to 8 bits: in a 37 by 19 RGBA32 image, channel 3 of pixel (36, 18) is 255 + 180 +
// 54 = 489, stored as 233. max(1, width - 1) keeps an image one pixel wide from dividing by zero.
Image Gradient(int width, int height, PixelFormat format) {
    Image image = Image::Create(width, height, format);
    const int channels = BytesPerPixel(format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                image.PixelAt(x, y)[c] =
                    static_cast<std::uint8_t>((x * 255 / std::max(1, width - 1) + c * 60 + y * 3) & 0xFF);
    return image;
}

// ---- PNG -----------------------------------------------------------------------------------

TEST(PngTest, RoundTripIsByteExactInEveryFormat) {
    // A one-channel file reads back as RGB24 under ExpandToRgb, so the Alpha8 case has to ask for
    // GreyDecode::Alpha8 to get its own format back.
    const struct {
        PixelFormat format;
        GreyDecode grey;
    } cases[] = {{PixelFormat::RGBA32, GreyDecode::ExpandToRgb},
                 {PixelFormat::RGB24, GreyDecode::ExpandToRgb},
                 {PixelFormat::Alpha8, GreyDecode::Alpha8}};
    for (const auto& c : cases) {
        // An RGB24 row here is 37 * 3 = 111 bytes, not a multiple of 4, so any row padding would
        // shift the pixels. Unequal sides also reveal swapped dimensions.
        const Image source = Gradient(37, 19, c.format);
        Result<Bytes> encoded = EncodePng(source);
        // Stops the test on failure, because the next line dereferences the result.
        ASSERT_TRUE(encoded);
        Result<Image> decoded = DecodePng(*encoded, {.grey = c.grey});
        ASSERT_TRUE(decoded) << decoded.GetError().Message();
        EXPECT_EQ(decoded->format, c.format);
        EXPECT_EQ(decoded->width, 37);
        EXPECT_EQ(decoded->height, 19);
        EXPECT_EQ(decoded->pixels, source.pixels) << "format " << static_cast<int>(c.format);
    }
}

TEST(PngTest, RegionIdsInRgbSurviveExactly) {
    // Region maps store uid * 3000 as a 24-bit value; any drift of one unit picks another region.
    const int width = 64;
    const int height = 40;
    Image regions = Image::Create(width, height, PixelFormat::RGB24);
    // The 2560 pixels stay below the wrap at 5000, so no two share a value. The largest is 2559 *
    // 3000 = 7677000, which fits in 24 bits.
    for (int index = 0; index < width * height; ++index) {
        const std::uint32_t value = static_cast<std::uint32_t>(index % 5000) * 3000u;
        // Addressing by index * 3 relies on rows being packed without padding.
        std::uint8_t* pixel = regions.pixels.data() + index * 3;
        // High byte first: index 1 gives 3000 = 0x000BB8, stored as 0x00, 0x0B, 0xB8. The check
        // below joins the bytes in the same order.
        pixel[0] = static_cast<std::uint8_t>(value >> 16);
        pixel[1] = static_cast<std::uint8_t>(value >> 8);
        pixel[2] = static_cast<std::uint8_t>(value);
    }
    // DecodeImage is given only the bytes, so it has to recognise the PNG by itself.
    Result<Image> decoded = DecodeImage(EncodePng(regions).Value());
    ASSERT_TRUE(decoded);
    // With any other pixel size the index * 3 reads below would land on the wrong bytes, so the
    // test stops here.
    ASSERT_EQ(decoded->format, PixelFormat::RGB24);
    for (int index = 0; index < width * height; ++index) {
        const std::uint8_t* pixel = decoded->pixels.data() + index * 3;
        const std::uint32_t value =
            (std::uint32_t{pixel[0]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[2];
        ASSERT_EQ(value, static_cast<std::uint32_t>(index % 5000) * 3000u) << "pixel " << index;
    }
}

TEST(PngTest, RowZeroIsTheBottomRowOfTheFile) {
    PngFixture fixture{.width = 2, .height = 2};
    // The row starting with 10 is the top of the file and must become row 1 of the image; the one
    // starting with 200 must become row 0.
    fixture.rowsTopDown = {{10, 11, 12, 13, 14, 15}, {200, 201, 202, 203, 204, 205}};
    Result<Image> decoded = DecodePng(WritePngFixture(fixture));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->PixelAt(0, 0)[0], 200);  // bottom-left
    EXPECT_EQ(decoded->PixelAt(1, 1)[2], 15);   // top-right

    // And encoding writes row 0 last in the file.
    Result<Image> again = DecodePng(EncodePng(*decoded).Value());
    ASSERT_TRUE(again);
    // The flip on encoding has to cancel the flip on decoding. If only one side flipped, the two
    // rows would come back swapped.
    EXPECT_EQ(again->pixels, decoded->pixels);
}

// Several fixtures start as copies of paletted, so whatever is set on it before the copy carries
// over unless the copy resets it.
TEST(PngTest, PaletteGammaAndDeepFilesDecodeToTheStoredValues) {
    const std::vector<png_color> palette = {{0, 0, 0}, {3, 0x0B, 0xB8}, {250, 128, 7}, {17, 34, 51}};
    // A gAMA of 0.2 would move every mid value a long way if it were applied.
    PngFixture paletted{.width = 4, .height = 1, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 8};
    // The indexes run backwards, so copying the palette out in order would not pass: the first
    // pixel is entry 3, {17, 34, 51}.
    paletted.rowsTopDown = {{3, 2, 1, 0}};
    paletted.palette = palette;
    paletted.gamma = 0.2;

    PngFixture packedPalette = paletted;  // 2-bit indices
    packedPalette.bitDepth = 2;
    // Four 2-bit indexes share the byte, leftmost pixel in the high bits: 11 10 01 00 is 3, 2, 1,
    // 0, the same pixels as the 8-bit file.
    packedPalette.rowsTopDown = {{0b11100100}};
    // The copy brought the gamma of 0.2 along; it is cleared so that this file states its colour
    // space by the sRGB chunk alone.
    packedPalette.gamma.reset();
    packedPalette.srgbChunk = true;

    PngFixture transparentPalette = paletted;
    // Alphas go by palette index, not by pixel, so the pixels 3, 2, 1, 0 get 255, 0, 128, 255.
    // Their presence turns the decoded format into RGBA32.
    transparentPalette.paletteAlpha = {255, 128, 0};  // the last entry stays opaque

    PngFixture gammaRgb{.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 8};
    gammaRgb.rowsTopDown = {{1, 2, 3, 128, 129, 130}};
    gammaRgb.gamma = 1.0 / 1.2;
    // Interlacing puts the first pixel in pass one and the second in pass six, so even this single
    // row has to be merged from separate passes.
    gammaRgb.interlaced = true;

    PngFixture deep{.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB_ALPHA, .bitDepth = 16};
    // Each sample is two bytes, high byte first, and decoding keeps the high one. The telling
    // sample is 0x00FF: it must become 0x00, where scaling with rounding (255 / 257 = 0.99) would
    // give 1.
    deep.rowsTopDown = {
        {0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF, 0x80, 0x01, 0xFF, 0xFF, 0x00, 0x00, 0x7F, 0xFF, 0x01, 0x00}};

    PngFixture grey{.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 8};
    grey.rowsTopDown = {{0, 77, 255}};
    PngFixture greyBits{.width = 4, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1};
    // Only the top four bits are pixels: 1, 0, 1, 0 widen to 255, 0, 255, 0. The low four bits pad
    // the byte.
    greyBits.rowsTopDown = {{0b10100000}};
    PngFixture greyAlpha{.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .bitDepth = 8};
    // Pairs of grey and alpha. One channel cannot hold both, so the file decodes to RGBA32 even
    // when Alpha8 is asked for: 9, 200 becomes 9, 9, 9, 200.
    greyAlpha.rowsTopDown = {{9, 200, 250, 0}};

    const struct {
        const char* label;
        PngFixture fixture;
        GreyDecode grey;
        PixelFormat format;
        PixelBytes pixels;
    } cases[] = {
        {"palette with gAMA",
         paletted,
         GreyDecode::ExpandToRgb,
         PixelFormat::RGB24,
         {17, 34, 51, 250, 128, 7, 3, 0x0B, 0xB8, 0, 0, 0}},
        {"2-bit palette with sRGB",
         packedPalette,
         GreyDecode::ExpandToRgb,
         PixelFormat::RGB24,
         {17, 34, 51, 250, 128, 7, 3, 0x0B, 0xB8, 0, 0, 0}},
        {"palette with tRNS",
         transparentPalette,
         GreyDecode::ExpandToRgb,
         PixelFormat::RGBA32,
         {17, 34, 51, 255, 250, 128, 7, 0, 3, 0x0B, 0xB8, 128, 0, 0, 0, 255}},
        {"interlaced RGB with gAMA",
         gammaRgb,
         GreyDecode::ExpandToRgb,
         PixelFormat::RGB24,
         {1, 2, 3, 128, 129, 130}},
        {"16-bit RGBA",
         deep,
         GreyDecode::ExpandToRgb,
         PixelFormat::RGBA32,
         {0x12, 0xAB, 0x00, 0x80, 0xFF, 0x00, 0x7F, 0x01}},
        {"grey expands",
         grey,
         GreyDecode::ExpandToRgb,
         PixelFormat::RGB24,
         {0, 0, 0, 77, 77, 77, 255, 255, 255}},
        {"grey kept", grey, GreyDecode::Alpha8, PixelFormat::Alpha8, {0, 77, 255}},
        {"1-bit grey", greyBits, GreyDecode::Alpha8, PixelFormat::Alpha8, {255, 0, 255, 0}},
        {"grey with alpha",
         greyAlpha,
         GreyDecode::Alpha8,
         PixelFormat::RGBA32,
         {9, 9, 9, 200, 250, 250, 250, 0}},
    };
    for (const auto& c : cases) {
        Result<Image> decoded = DecodePng(WritePngFixture(c.fixture), {.grey = c.grey});
        ASSERT_TRUE(decoded) << c.label << ": " << decoded.GetError().Message();
        EXPECT_EQ(decoded->format, c.format) << c.label;
        EXPECT_EQ(decoded->pixels, c.pixels) << c.label;
    }
}

// Asked for opaque RGBA, a file without alpha gives its samples with alpha 255, through the fast
// decoder (8-bit RGB) and the reference one (the rest) alike; files with alpha and kept grey are as
// without the option.
TEST(PngTest, OpaqueAlphaAddsFullAlphaToFilesWithoutIt) {
    PngFixture paletted{.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 8};
    paletted.rowsTopDown = {{2, 1, 0}};
    paletted.palette = {{0, 0, 0}, {3, 0x0B, 0xB8}, {250, 128, 7}};
    PngFixture transparentPalette = paletted;
    // Entry 2 has no alpha listed and stays opaque, so the pixels 2, 1, 0 carry 255, 128, 0.
    // Asking for opaque output must not overwrite these, since the file has alpha of its own.
    transparentPalette.paletteAlpha = {0, 128};
    PngFixture grey{.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 8};
    grey.rowsTopDown = {{0, 77, 255}};
    PngFixture deepRgb{.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16};
    // The high bytes are kept and alpha is added, so the opaque result is 0x12, 0xAB, 0x00, 0xFF.
    deepRgb.rowsTopDown = {{0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF}};
    const struct {
        const char* label;
        Bytes file;
        GreyDecode grey;
        bool shipped;  // a kind of file the game ships, whose header is told before its rows
    } cases[] = {
        {"8-bit RGB", *EncodePng(Gradient(7, 5, PixelFormat::RGB24)), GreyDecode::ExpandToRgb, true},
        {"8-bit RGBA", *EncodePng(Gradient(7, 5, PixelFormat::RGBA32)), GreyDecode::ExpandToRgb, true},
        {"palette", WritePngFixture(paletted), GreyDecode::ExpandToRgb, true},
        {"palette with tRNS", WritePngFixture(transparentPalette), GreyDecode::ExpandToRgb, true},
        {"grey expanded", WritePngFixture(grey), GreyDecode::ExpandToRgb, false},
        {"grey kept", WritePngFixture(grey), GreyDecode::Alpha8, false},
        {"16-bit RGB", WritePngFixture(deepRgb), GreyDecode::ExpandToRgb, false},
    };
    for (const auto& c : cases) {
        // Decoded without the alpha option, as the baseline from which the expected opaque pixels
        // are derived.
        Result<Image> stored = DecodePng(c.file, {.grey = c.grey});
        std::vector<std::tuple<int, int, PixelFormat>> told;
        Result<Image> opaque =
            DecodePng(c.file, {.grey = c.grey,
                               .alpha = AlphaDecode::Opaque,
                               .onHeader = [&told](int width, int height, PixelFormat format) {
                                   told.emplace_back(width, height, format);
                               }});
        ASSERT_TRUE(stored && opaque) << c.label;
        // A file not marked as shipped may decode without a header call, but a second call is
        // wrong for every case.
        EXPECT_LE(told.size(), 1u) << c.label;
        if (c.shipped) EXPECT_EQ(told.size(), 1u) << c.label;
        // The header has to announce the format the caller will really get: for 8-bit RGB that is
        // RGBA32, with the alpha already counted, not the RGB24 of the file.
        if (!told.empty())
            EXPECT_EQ(told[0], std::make_tuple(opaque->width, opaque->height, opaque->format)) << c.label;
        // RGB24 gains alpha 255 through ConvertImage. RGBA32 and kept grey are compared unchanged,
        // because the option must not touch them.
        const Image expected =
            stored->format == PixelFormat::RGB24 ? ConvertImage(*stored, PixelFormat::RGBA32) : *stored;
        EXPECT_EQ(opaque->format, expected.format) << c.label;
        EXPECT_EQ(opaque->pixels, expected.pixels) << c.label;
        // Holds an error until the header callback supplies the size and format. The row callback
        // writes through it, so the header has to come before the first row.
        Result<Image> rows = Error("not decoded");
        PngRowSink sink{.header = [&](int width, int height, PixelFormat format) -> Status {
                            rows = Image::Create(width, height, format);
                            return {};
                        },
                        .row =
                            [&](int y, std::span<const std::uint8_t> row) {
                                // y is a row of the Image, counted from the bottom, so a row goes
                                // straight to its place whatever order the rows arrive in.
                                std::memcpy(rows->PixelAt(0, y), row.data(), row.size());
                            }};
        ASSERT_TRUE(DecodePngRows(c.file, sink, {.grey = c.grey, .alpha = AlphaDecode::Opaque})) << c.label;
        EXPECT_EQ(rows->pixels, expected.pixels) << c.label << ", row by row";
    }
}

// A reader that asks for palette indexes gets an 8-bit palette file as its expanded palette and
// one index a pixel, the same colours as DecodePng; every other file, and one with an index past
// its palette (left to the reference decoder), comes as rows of samples.
TEST(PngTest, IndexRowsGiveAnEightBitPaletteFileAsItsPaletteAndIndexes) {
    PngFixture paletted{.width = 3, .height = 2, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 8};
    paletted.rowsTopDown = {{2, 1, 0}, {0, 0, 2}};
    paletted.palette = {{0, 0, 0}, {3, 0x0B, 0xB8}, {250, 128, 7}};
    PngFixture transparent = paletted;
    transparent.paletteAlpha = {0, 128};
    PngFixture pastPalette = paletted;
    // Three entries allow indexes 0 to 2, so the 3 names no colour. The row above it is valid,
    // which means the bad index turns up only in the second row of the file.
    pastPalette.rowsTopDown = {{2, 1, 0}, {0, 3, 2}};
    PngFixture fourBit = paletted;
    fourBit.bitDepth = 4;
    // Two pixels a byte, high half first: 0x21, 0x00 is 2, 1, 0 and a padding 0. The pixels equal
    // those of the 8-bit file, yet the bit depth alone makes them come as samples.
    fourBit.rowsTopDown = {{0x21, 0x00}, {0x00, 0x20}};
    const struct {
        const char* label;
        Bytes file;
        bool indexes;
    } cases[] = {
        {"8-bit palette", WritePngFixture(paletted), true},
        {"8-bit palette with tRNS", WritePngFixture(transparent), true},
        {"an index past the palette", WritePngFixture(pastPalette), false},
        {"4-bit palette", WritePngFixture(fourBit), false},
        {"8-bit RGB", *EncodePng(Gradient(7, 5, PixelFormat::RGB24)), false},
    };
    for (const auto& c : cases) {
        Result<Image> expected = DecodePng(c.file);
        Result<Image> rows = Error("not decoded");
        std::vector<std::uint8_t> palette;
        int indexRows = 0, sampleRows = 0;
        PngRowSink sink{.header = [&](int width, int height, PixelFormat format) -> Status {
                            rows = Image::Create(width, height, format);
                            // A header starts the image over, so rows delivered before a repeated
                            // header are not counted, and the totals below describe the final pass
                            // only.
                            indexRows = sampleRows = 0;
                            return {};
                        },
                        .row =
                            [&](int y, std::span<const std::uint8_t> row) {
                                ++sampleRows;
                                std::memcpy(rows->PixelAt(0, y), row.data(), row.size());
                            },
                        .palette =
                            [&](std::span<const std::uint8_t> entries) {
                                // Copied because indexRow looks entries up after this call has
                                // returned.
                                palette.assign(entries.begin(), entries.end());
                            },
                        .indexRow =
                            [&](int y, std::span<const std::uint8_t> indexes) {
                                ++indexRows;
                                // Palette entries have the layout of the announced format, 3 bytes
                                // for RGB24 and 4 for RGBA32, so the header and the palette must
                                // both precede the index rows. With tRNS, index 2 starts at byte 8
                                // and gives {250, 128, 7, 255}.
                                const size_t step = BytesPerPixel(rows->format);
                                for (size_t x = 0; x < indexes.size(); ++x)
                                    std::memcpy(rows->PixelAt(static_cast<int>(x), y),
                                                palette.data() + indexes[x] * step, step);
                            }};
        const Status decoded = DecodePngRows(c.file, sink);
        // Both entry points must agree on whether a file decodes at all. When both refuse it there
        // are no pixels to compare, and the loop moves on.
        ASSERT_EQ(static_cast<bool>(decoded), static_cast<bool>(expected)) << c.label;
        if (!expected) continue;
        // Rows must come entirely in one form: an 8-bit palette file of height 2 gives two index
        // rows and no sample rows, while the 7 by 5 RGB file gives five sample rows and no index
        // rows.
        EXPECT_EQ(indexRows, c.indexes ? expected->height : 0) << c.label;
        EXPECT_EQ(sampleRows, c.indexes ? 0 : expected->height) << c.label;
        EXPECT_EQ(rows->format, expected->format) << c.label;
        EXPECT_EQ(rows->pixels, expected->pixels) << c.label;
    }
}

// Lets a test alter a header field and still pass the checksum, so that the field itself is what
// gets refused. For the header chunk at offset 8 the length is 13: the CRC is taken over 17 bytes
// from offset 12 and stored at offset 29. The chunk must lie wholly inside png, which is a copy,
// so the caller's bytes stay as they were.
Bytes WithChunkCrcFixed(Bytes png, std::size_t chunkStart) {
    // chunkStart points at the length field; the CRC covers type and data.
    const std::uint32_t length = (std::uint32_t{png[chunkStart]} << 24) |
                                 (std::uint32_t{png[chunkStart + 1]} << 16) |
                                 (std::uint32_t{png[chunkStart + 2]} << 8) | png[chunkStart + 3];
    const uLong crc = crc32(0, png.data() + chunkStart + 4, length + 4);
    const std::size_t at = chunkStart + 8 + length;
    // PNG stores the CRC high byte first, so the shifts run 24, 16, 8, 0.
    for (int shift = 0; shift < 4; ++shift)
        png[at + static_cast<std::size_t>(shift)] = static_cast<std::uint8_t>(crc >> (24 - 8 * shift));
    return png;
}

TEST(PngTest, DamagedFilesAreErrorValues) {
    const Bytes good = EncodePng(Gradient(64, 64, PixelFormat::RGBA32)).Value();
    // The cuts below are taken at fixed distances from the start and the end, so a very short file
    // would put them in other chunks or out of range.
    ASSERT_GT(good.size(), 200u);

    Bytes badCrc = good;
    badCrc[good.size() / 2] ^= 0x55;  // inside the image data: a critical chunk fails its CRC

    // A header claiming a huge image must be refused before memory is taken for it.
    Bytes huge = good;
    // The width is the four bytes from offset 16, high byte first. The low bytes still hold 64, so
    // it becomes 0x00010040 = 65600.
    huge[16] = 0x00;
    huge[17] = 0x01;  // width 65536+
    huge = WithChunkCrcFixed(huge, 8);

    Bytes badHeader = good;
    // Offset 24 comes right after the 4-byte width and the 4-byte height. PNG has bit depths of 1,
    // 2, 4, 8 and 16 only.
    badHeader[24] = 7;  // bit depth 7
    badHeader = WithChunkCrcFixed(badHeader, 8);

    // The cut at 20 bytes ends just after the width. Taking 20 bytes off the end removes the
    // 12-byte end chunk and the 8 bytes before it, so the file is incomplete even though nearly
    // all of its image data is there.
    const struct {
        const char* label;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"cut in the header", Bytes(good.begin(), good.begin() + 20)},
        {"cut in the data", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"cut before the end chunk", Bytes(good.begin(), good.end() - 20)},
        {"data CRC broken", badCrc},
        {"huge size", huge},
        {"bad bit depth", badHeader},
        {"garbage after signature",
         [&] {
             Bytes garbage(good.begin(), good.begin() + 8);
             garbage.resize(500, 0xA5);
             return garbage;
         }()},
    };
    for (const auto& c : cases) {
        Result<Image> decoded = DecodePng(c.bytes);
        EXPECT_FALSE(decoded) << c.label;
        EXPECT_FALSE(DecodeImage(c.bytes)) << c.label;
    }
}

TEST(PngTest, EncodeRefusesBrokenImages) {
    EXPECT_FALSE(EncodePng(Image{}));
    Image mismatched = Image::Create(4, 4, PixelFormat::RGB24);
    // A 4 by 4 RGB24 image needs 48 bytes. With only 10, an encoder that went by width and height
    // alone would read past the end, so both encoders must compare the sizes first.
    mismatched.pixels.resize(10);
    EXPECT_FALSE(EncodePng(mismatched));
    EXPECT_FALSE(EncodeJpeg(mismatched));
}

// ---- JPEG ----------------------------------------------------------------------------------

double MeanAbsoluteError(const Image& a, const Image& b) {
    // Averages over bytes, not pixels, so every channel weighs the same. Both images must have the
    // same number of bytes, and at least one, since the sum is divided by that count.
    double sum = 0;
    for (std::size_t index = 0; index < a.pixels.size(); ++index)
        sum += std::abs(int{a.pixels[index]} - int{b.pixels[index]});
    return sum / static_cast<double>(a.pixels.size());
}

TEST(JpegTest, RoundTripKeepsSizeOrientationAndCloseValues) {
    // Bottom half red, top half blue: a flipped decode would swap them.
    Image source = Image::Create(64, 48, PixelFormat::RGB24);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            std::uint8_t* pixel = source.PixelAt(x, y);
            pixel[0] = y < 24 ? 230 : 20;
            // The largest value is 63 * 3 = 189, so the ramp across the row never wraps and stays
            // smooth enough to compress closely.
            pixel[1] = static_cast<std::uint8_t>(x * 3);
            pixel[2] = y < 24 ? 20 : 230;
        }
    Result<Bytes> encoded = EncodeJpeg(source, 90);
    ASSERT_TRUE(encoded);
    Result<Image> decoded = DecodeImage(*encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->format, PixelFormat::RGB24);
    ASSERT_EQ(decoded->width, 64);
    ASSERT_EQ(decoded->height, 48);
    // A flipped image would be off by 210 in red and in blue, a mean of 140 over the three
    // channels, so 4.0 leaves room for compression loss only.
    EXPECT_LT(MeanAbsoluteError(*decoded, source), 4.0);
    EXPECT_GT(decoded->PixelAt(10, 2)[0], 200);   // bottom is red
    EXPECT_GT(decoded->PixelAt(10, 45)[2], 200);  // top is blue

    // No quality is given, so this also pins the default below 90: it has to produce the smaller
    // file.
    Result<Bytes> lowQuality = EncodeJpeg(source);
    ASSERT_TRUE(lowQuality);
    EXPECT_LT(lowQuality->size(), encoded->size());
}

TEST(JpegTest, AlphaIsDroppedAndGreyCanStayOneChannel) {
    Image rgba = Gradient(16, 16, PixelFormat::RGBA32);
    Result<Image> fromRgba = DecodeJpeg(EncodeJpeg(rgba, 95).Value());
    ASSERT_TRUE(fromRgba);
    EXPECT_EQ(fromRgba->format, PixelFormat::RGB24);
    // The alpha byte is skipped, not mixed in: the same colours without alpha encode identically.
    EXPECT_EQ(EncodeJpeg(rgba, 95).Value(), EncodeJpeg(ConvertImage(rgba, PixelFormat::RGB24), 95).Value());

    Image grey = Gradient(16, 16, PixelFormat::Alpha8);
    const Bytes greyJpeg = EncodeJpeg(grey, 95).Value();
    // Both decodes read the same one-channel file; only the option decides between Alpha8 and the
    // default RGB24.
    Result<Image> kept = DecodeJpeg(greyJpeg, {.grey = GreyDecode::Alpha8});
    Result<Image> expanded = DecodeJpeg(greyJpeg);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(kept->format, PixelFormat::Alpha8);
    EXPECT_LT(MeanAbsoluteError(*kept, grey), 3.0);
    EXPECT_EQ(expanded->format, PixelFormat::RGB24);
}

TEST(JpegTest, DamagedFilesAreErrorValues) {
    const Bytes good = EncodeJpeg(Gradient(64, 64, PixelFormat::RGB24)).Value();
    // Four bytes hold the two-byte start marker and the beginning of what follows, but no frame to
    // take a size from.
    Bytes noFrame(good.begin(), good.begin() + 4);
    const Bytes noImage = {0xFF, 0xD8, 0xFF, 0xD9};  // start then end, no frame
    // The file cut at two thirds still has a complete header and many rows. It must be an error
    // too, not an image whose missing part is filled in.
    const struct {
        const char* label;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"start marker only", noFrame},
        {"cut in the header", Bytes(good.begin(), good.begin() + 100)},
        {"cut in the data",
         Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 2 / 3))},
        {"no frame", noImage},
        {"not an image", Bytes(300, 0x42)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DecodeJpeg(c.bytes)) << c.label;
        EXPECT_FALSE(DecodeImage(c.bytes)) << c.label;
    }
}

// ---- Conversion and resizing ------------------------------------------------------------

TEST(ImageTransformTest, ConversionsFollowTheChannelRules) {
    Image rgba = Image::Create(1, 1, PixelFormat::RGBA32);
    rgba.pixels = {200, 100, 50, 77};
    Image rgb = Image::Create(1, 1, PixelFormat::RGB24);
    rgb.pixels = {200, 100, 50};
    Image alpha = Image::Create(1, 1, PixelFormat::Alpha8);
    alpha.pixels = {77};
    // source is a reference, so the three images above have to outlive the table. The 124 agrees
    // with luma weights of 0.299, 0.587 and 0.114: 59.8 + 58.7 + 5.7 = 124.2. An Alpha8 source
    // becomes white with that alpha in RGBA32, but plain grey in RGB24, where there is no alpha to
    // hold it.
    const struct {
        const Image& source;
        PixelFormat format;
        PixelBytes pixels;
    } cases[] = {
        {rgba, PixelFormat::RGB24, {200, 100, 50}},        {rgba, PixelFormat::Alpha8, {77}},
        {rgb, PixelFormat::RGBA32, {200, 100, 50, 255}},   {rgb, PixelFormat::Alpha8, {124}},  // luma
        {alpha, PixelFormat::RGBA32, {255, 255, 255, 77}}, {alpha, PixelFormat::RGB24, {77, 77, 77}},
        {rgba, PixelFormat::RGBA32, {200, 100, 50, 77}},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertImage(c.source, c.format).pixels, c.pixels);
}

TEST(ImageTransformTest, BilinearResizeSamplesPixelCentres) {
    Image row = Image::Create(2, 1, PixelFormat::Alpha8);
    row.pixels = {0, 255};
    // Output centre x maps to (x + 0.5) * 2 / 4 - 0.5, which is -0.25, 0.25, 0.75 and 1.25. The
    // outer two are held at the edge pixels, and the inner two give 63.75 and 191.25, rounded to
    // 64 and 191.
    EXPECT_EQ(Resize(row, 4, 1).pixels, (PixelBytes{0, 64, 191, 255}));

    // The first output pixel averages 0, 16, 64 and 80, which is 40; the last averages 160, 176,
    // 224 and 240, which is 200.
    Image square = Image::Create(4, 4, PixelFormat::Alpha8);
    for (int index = 0; index < 16; ++index)
        square.pixels[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(index * 16);
    // Halving lands every sample between four source pixels: their mean.
    EXPECT_EQ(Resize(square, 2, 2).pixels, (PixelBytes{40, 72, 168, 200}));

    Image flat = Image::Create(7, 5, PixelFormat::RGBA32);
    std::fill(flat.pixels.begin(), flat.pixels.end(), std::uint8_t{93});
    // Widens and flattens in one call. Blend weights that did not add up to one, or a result
    // rounded down, would turn some 93 into 92.
    const Image scaled = Resize(flat, 320, 3);
    EXPECT_EQ(scaled.width, 320);
    EXPECT_TRUE(
        std::all_of(scaled.pixels.begin(), scaled.pixels.end(), [](std::uint8_t v) { return v == 93; }));
    // A zero side gives an empty image, not a crash or a division by zero.
    EXPECT_TRUE(Resize(flat, 0, 4).IsEmpty());
}

}  // namespace
}  // namespace engine
