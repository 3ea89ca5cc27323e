/*
 * Decodes PNG through libspng where the file suits it and through libpng otherwise, and encodes
 * through libpng. OpenFast examines the header and either returns a context ready to give rows or
 * nothing, which means "ask libpng" and not "bad file"; a failure while rows decode leads to the
 * same fallback. DecodePng fills an Image either way, while DecodePngRows hands rows to a sink and
 * may have to start over with a new header. As libpng jumps on errors, its calls sit in ReadPng
 * and WritePng, with the containers owned by their callers.
 */
#include "engine/image/Image.h"

#include <fmt/format.h>
#include <png.h>
#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Serves libpng as both its error pointer and its io pointer, so the read callback and the error
// handler reach the same state. The offset never passes the size of bytes.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[256] = {};
};

struct PngSink {
    std::vector<std::uint8_t>* bytes = nullptr;
    char message[256] = {};
};

// Copies at most 255 characters into a zeroed array, so the last byte stays 0 and a long text is
// cut but still terminated.
void StoreMessage(char (&message)[256], png_const_charp text) {
    std::strncpy(message, text ? text : "unknown error", sizeof message - 1);
}

// libpng reports errors by longjmp; the message is kept for the error value.
[[noreturn]] void OnReadError(png_structp png, png_const_charp text) {
    StoreMessage(static_cast<PngSource*>(png_get_error_ptr(png))->message, text);
    png_longjmp(png, 1);
}

[[noreturn]] void OnWriteError(png_structp png, png_const_charp text) {
    StoreMessage(static_cast<PngSink*>(png_get_error_ptr(png))->message, text);
    png_longjmp(png, 1);
}

// Warnings are dropped here; libpng's own handler would print them.
void OnWarning(png_structp, png_const_charp) {}

void ReadFromSpan(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left avoids the overflow that offset + count could have. With 100
    // bytes and offset 90, a request for 20 exceeds the remaining 10 and ends in the error
    // handler, which does not return.
    if (count > source->bytes.size() - source->offset) png_error(png, "file is truncated");
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + count);
}

// Given explicitly because libpng's default flush would treat the io pointer as a FILE.
void FlushNothing(png_structp) {}

// Everything between setjmp and the last libpng call lives here; the containers it fills belong
// to the caller, so the longjmp skips no destructor.
bool ReadPng(png_structp png, png_infop info, const DecodeOptions& options, Image& image,
             std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    // Faults libpng regards as benign become warnings, which OnWarning drops, so they do not fail
    // the file.
    png_set_benign_errors(png, 1);
    // Colour-management chunks are ignored, so a broken profile must not fail the file.
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    // The side limits alone would let through 16384 x 16384. At the default budget 16384 x 4096
    // just fits, being equal to 8192 x 8192, and one more row is refused.
    if (static_cast<std::int64_t>(width) * height > PixelBudget(options)) png_error(png, "image too large");

    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
    // A palette type carries the colour bit, so indexed files do not count as grey even if all
    // their entries are.
    const bool isGrey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    // From here to png_read_update_info the calls only register conversions. Together they bring
    // each file to 8-bit samples; a 16-bit 0x12FF becomes 0x12, and a 1-bit grey 1 becomes 255.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (isGrey && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    // Grey with alpha would have two channels, which no PixelFormat has, so it is widened to RGBA
    // whatever the grey option says.
    const bool toRgb = isGrey && (hasAlpha || options.grey == GreyDecode::ExpandToRgb);
    if (toRgb) png_set_gray_to_rgb(png);
    // The opaque alpha is left out for a grey file kept as Alpha8, since that would also give two
    // channels.
    if (!hasAlpha && options.alpha == AlphaDecode::Opaque && (!isGrey || toRgb))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // No png_set_gamma or alpha mode: samples come out exactly as stored.
    png_set_interlace_handling(png);
    // Applies the registered conversions to info. Without it the channel count and row size read
    // below would still describe the file's stored layout.
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    if (channels != 1 && channels != 3 && channels != 4) png_error(png, "unexpected channel count");
    const PixelFormat format = channels == 4   ? PixelFormat::RGBA32
                               : channels == 3 ? PixelFormat::RGB24
                                               : PixelFormat::Alpha8;
    image = Image::CreateUninitialised(static_cast<int>(width), static_cast<int>(height), format);
    // libpng writes its own row size through each pointer, so it must equal the image's or rows
    // would run into each other and past the buffer.
    if (png_get_rowbytes(png, info) != image.RowBytes()) png_error(png, "unexpected row layout");

    // The pointer table does the flip: in an image 3 rows high, file row 0 points at buffer row 2.
    // An interlaced file needs all rows at hand, as its passes come back to them.
    rows.resize(height);
    for (png_uint_32 row = 0; row < height; ++row)
        rows[row] = image.pixels.data() + static_cast<std::size_t>(height - 1 - row) * image.RowBytes();
    png_read_image(png, rows.data());
    return true;
}

// Mirrors ReadPng: a jump from any libpng call returns here as false, and the row table belongs to
// the caller. The flipped pointers make the last buffer row the first one written.
bool WritePng(png_structp png, png_infop info, const Image& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int colorType = image.format == PixelFormat::RGBA32  ? PNG_COLOR_TYPE_RGB_ALPHA
                          : image.format == PixelFormat::RGB24 ? PNG_COLOR_TYPE_RGB
                                                               : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    rows.resize(static_cast<std::size_t>(image.height));
    for (int row = 0; row < image.height; ++row)
        rows[static_cast<std::size_t>(row)] = const_cast<png_bytep>(
            image.pixels.data() + static_cast<std::size_t>(image.height - 1 - row) * image.RowBytes());
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

bool IsPngSignature(std::span<const std::uint8_t> bytes) {
    // The length is tested first, so memcmp does not read past a short input.
    return bytes.size() >= sizeof kPngSignature &&
           std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

}  // namespace

namespace {

// The path that decides when libspng does not: its error is the one the caller sees. It does not
// call options.onHeader.
Result<Image> DecodeWithLibpng(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    PngSource source{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnReadError, OnWarning);
    if (!png) return Error("PNG decode: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Error("PNG decode: out of memory");
    }
    png_set_read_fn(png, &source, ReadFromSpan);
    // Declared outside ReadPng so that their destructors run normally here after a jump has cut
    // that function short.
    Image image;
    std::vector<png_bytep> rows;
    const bool decoded = ReadPng(png, info, options, image, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) return Error(fmt::format("PNG decode: {}", source.message));
    return image;
}

struct SpngFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngFree>;

// The files the game ships (8-bit RGB or RGBA without a transparency chunk, or indexed colour with
// or without one; not interlaced) decode through libspng, which is faster; samples come out as
// stored and palettes expand exactly, so the result is the same byte for byte. Every other file,
// and any file libspng refuses, goes to libpng, which decides.
struct FastPng {
    // Reads from the caller's bytes as rows are decoded, so those bytes must outlive it.
    SpngContext context;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA32;
    // Rows of palette indexes, with the palette expanded to the format.
    bool indexes = false;
    // Filled only when indexes is set: 3 bytes an entry for RGB24, 4 for RGBA32.
    std::vector<std::uint8_t> palette;
};

std::optional<FastPng> OpenFast(std::span<const std::uint8_t> bytes, const DecodeOptions& options,
                                bool wantIndexes = false) {
    FastPng fast{SpngContext(spng_ctx_new(0))};
    spng_ctx* context = fast.context.get();
    if (!context) return std::nullopt;
    // A bad checksum in a critical chunk fails the decode, while an ancillary chunk with one is
    // discarded.
    spng_set_crc_action(context, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_image_limits(context, kMaxImageSide, kMaxImageSide);
    if (spng_set_png_buffer(context, bytes.data(), bytes.size()) != 0) return std::nullopt;
    spng_ihdr header{};
    if (spng_get_ihdr(context, &header) != 0 || header.interlace_method != 0) return std::nullopt;
    const bool indexed = header.color_type == SPNG_COLOR_TYPE_INDEXED;
    // Grey files and 16-bit ones leave here for libpng; indexed files may have any bit depth.
    if (!indexed && (header.bit_depth != 8 || (header.color_type != SPNG_COLOR_TYPE_TRUECOLOR &&
                                               header.color_type != SPNG_COLOR_TYPE_TRUECOLOR_ALPHA)))
        return std::nullopt;
    if (static_cast<std::int64_t>(header.width) * header.height > PixelBudget(options)) return std::nullopt;
    spng_trns transparency{};
    // Anything but "no such chunk" counts as transparency, so an RGB or RGBA file whose chunk
    // could not be read goes to libpng as well.
    const bool hasTransparency = spng_get_trns(context, &transparency) != SPNG_ECHUNKAVAIL;
    if (hasTransparency && !indexed) return std::nullopt;
    const bool rgba = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || hasTransparency ||
                      options.alpha == AlphaDecode::Opaque;
    // RGBA8 gives an RGB file's samples with alpha 255 and a palette entry's alpha from its
    // transparency chunk (255 past its end), as libpng's expansion does; RGB8 the palette's colours.
    fast.indexes = wantIndexes && indexed && header.bit_depth == 8;
    // SPNG_FMT_PNG keeps the stored layout: palette indexes in the first case, plain 8-bit RGB in
    // the last.
    const int format = fast.indexes ? SPNG_FMT_PNG
                       : rgba       ? SPNG_FMT_RGBA8
                       : indexed    ? SPNG_FMT_RGB8
                                    : SPNG_FMT_PNG;
    // With indexes the rows carry no alpha to fill in, so the transparency chunk goes into the
    // palette below and not into the decode.
    const int flags = SPNG_DECODE_PROGRESSIVE | (hasTransparency && !fast.indexes ? SPNG_DECODE_TRNS : 0);
    // In progressive mode with no output buffer this only prepares the decoder; the pixels come
    // later from spng_decode_row.
    if (spng_decode_image(context, nullptr, 0, format, flags) != 0) return std::nullopt;
    fast.width = static_cast<int>(header.width);
    fast.height = static_cast<int>(header.height);
    fast.format = rgba ? PixelFormat::RGBA32 : PixelFormat::RGB24;
    if (fast.indexes) {
        spng_plte colours{};
        if (spng_get_plte(context, &colours) != 0) return std::nullopt;
        // As the expansion gives them: the transparency chunk's alpha, 255 past its end.
        for (std::uint32_t i = 0; i < colours.n_entries; ++i) {
            fast.palette.insert(fast.palette.end(),
                                {colours.entries[i].red, colours.entries[i].green, colours.entries[i].blue});
            // With 5 colours and 3 transparency entries, colours 0 to 2 take the chunk's alpha and
            // colours 3 and 4 take 255. In an RGB24 palette no fourth byte is added, so the entry
            // size stays that of the format.
            if (rgba)
                fast.palette.push_back(hasTransparency && i < transparency.n_type3_entries
                                           ? transparency.type3_alpha[i]
                                           : std::uint8_t{255});
        }
    }
    return fast;
}

// Decodes every row of an opened file, top row first, into rowAt(y) with y from the bottom.
template <typename RowAt>
bool DecodeFastRows(FastPng& fast, RowAt rowAt) {
    // rowAt must return room for this many bytes. It is called just before each row decodes, which
    // DecodePngRows uses to pass on the row before.
    const size_t rowBytes =
        static_cast<size_t>(fast.width) * static_cast<size_t>(fast.indexes ? 1 : BytesPerPixel(fast.format));
    int status = 0;
    for (int row = 0; row < fast.height; ++row) {
        status = spng_decode_row(fast.context.get(), rowAt(fast.height - 1 - row), rowBytes);
        // libspng answers the last row with SPNG_EOI instead of 0, so that code is success there
        // and a failure on an earlier row.
        if (status != 0 && !(status == SPNG_EOI && row == fast.height - 1)) return false;
    }
    // The chunks after the image must be whole too, or libpng is asked instead.
    return status == SPNG_EOI && spng_decode_chunks(fast.context.get()) == 0;
}

}  // namespace

Result<Image> DecodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    if (!IsPngSignature(bytes)) return Error("PNG decode: not a PNG file");
    // When rows fail part way, the half-filled image is dropped and libpng starts from the first
    // byte. onHeader has run by then and is not called again.
    if (std::optional<FastPng> fast = OpenFast(bytes, options)) {
        if (options.onHeader) options.onHeader(fast->width, fast->height, fast->format);
        Image image = Image::CreateUninitialised(fast->width, fast->height, fast->format);
        const size_t rowBytes = image.RowBytes();
        if (DecodeFastRows(*fast,
                           [&](int y) { return image.pixels.data() + static_cast<size_t>(y) * rowBytes; }))
            return image;
    }
    return DecodeWithLibpng(bytes, options);
}

Status DecodePngRows(std::span<const std::uint8_t> bytes, const PngRowSink& sink,
                     const DecodeOptions& options) {
    if (!IsPngSignature(bytes)) return Error("PNG decode: not a PNG file");
    // Indexes are used only if the sink takes both calls, since index rows mean nothing without
    // their palette.
    const bool wantIndexes = sink.palette && sink.indexRow;
    if (std::optional<FastPng> fast = OpenFast(bytes, options, wantIndexes)) {
        // A refusal by the sink is final: it returns at once and does not try libpng.
        if (Status accepted = sink.header(fast->width, fast->height, fast->format); !accepted)
            return accepted;
        // Turns bytes into a count: 1024 palette bytes in RGBA32 are 256 entries. It stays 0, and
        // unused, for rows that are not indexes.
        const size_t entries = fast->palette.size() / static_cast<size_t>(BytesPerPixel(fast->format));
        if (fast->indexes) sink.palette(fast->palette);
        PixelBytes row(static_cast<size_t>(fast->width) *
                       static_cast<size_t>(fast->indexes ? 1 : BytesPerPixel(fast->format)));
        // The one row buffer is reused, so a row is handed over only when the next is asked for,
        // which shows it decoded. With 3 rows, asking for y = 1 hands over 2, asking for 0 hands
        // over 1, and 0 itself waits until the whole decode has succeeded.
        int pending = -1;
        // An index past the palette is left to the reference decoder, which decides what it means.
        bool inPalette = true;
        // Once an index is out of range inPalette stays false, so no later row is handed over as
        // indexes, though decoding runs on to its end.
        const auto hand = [&](int y) {
            if (!fast->indexes) return sink.row(y, row);
            inPalette =
                inPalette && std::ranges::all_of(row, [entries](std::uint8_t i) { return i < entries; });
            if (inPalette) sink.indexRow(y, row);
        };
        const bool decoded = DecodeFastRows(*fast, [&](int y) {
            if (pending >= 0) hand(pending);
            pending = y;
            return row.data();
        });
        if (decoded) {
            // The last row is held back until the chunks after the image have passed too. If the
            // palette check failed, control falls through and the sink gets everything again.
            hand(pending);
            if (inPalette) return {};
        }
    }
    // The reference decoder, whole; its rows are handed over as if they had come one by one.
    Result<Image> image = DecodeWithLibpng(bytes, options);
    if (!image) return image.GetError();
    // For a sink that already had a header this is the sign to begin again. From here rows come
    // through sink.row even if it takes indexes, so row must be set in any case.
    if (Status accepted = sink.header(image->width, image->height, image->format); !accepted) return accepted;
    const size_t rowBytes = image->RowBytes();
    // Counts down from the top row, the same order as the fast path. Each span points into image
    // and is valid only during the call.
    for (int y = image->height - 1; y >= 0; --y)
        sink.row(y, std::span<const std::uint8_t>(image->pixels.data() + static_cast<size_t>(y) * rowBytes,
                                                  rowBytes));
    return {};
}

Result<std::vector<std::uint8_t>> EncodePng(const Image& image) {
    if (image.IsEmpty()) return Error("PNG encode: empty image");
    // The row pointers in WritePng come from width and height alone, so a buffer of another size
    // would be read out of bounds.
    if (image.pixels.size() != image.RowBytes() * static_cast<std::size_t>(image.height))
        return Error("PNG encode: pixel buffer does not match the size");
    std::vector<std::uint8_t> bytes;
    // A starting guess that spares early regrowth, not a limit: 40000 pixel bytes reserve 21024,
    // and WriteToVector grows past that if needed.
    bytes.reserve(image.pixels.size() / 2 + 1024);
    // Handed to libpng as both error and io pointer, so it must live until the write struct is
    // destroyed.
    PngSink sink{&bytes};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnWriteError, OnWarning);
    if (!png) return Error("PNG encode: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return Error("PNG encode: out of memory");
    }
    png_set_write_fn(png, &sink, WriteToVector, FlushNothing);
    std::vector<png_bytep> rows;
    const bool encoded = WritePng(png, info, image, rows);
    png_destroy_write_struct(&png, &info);
    if (!encoded) return Error(fmt::format("PNG encode: {}", sink.message));
    return bytes;
}

}  // namespace engine
