#include "engine/image/Image.h"

#include <fmt/format.h>
#include <png.h>

#include <cstring>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[256] = {};
};

struct PngSink {
    std::vector<std::uint8_t>* bytes = nullptr;
    char message[256] = {};
};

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

void OnWarning(png_structp, png_const_charp) {}

void ReadFromSpan(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->offset) png_error(png, "file is truncated");
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + count);
}

void FlushNothing(png_structp) {}

// Everything between setjmp and the last libpng call lives here; the containers it fills belong
// to the caller, so the longjmp skips no destructor.
bool ReadPng(png_structp png, png_infop info, const DecodeOptions& options, Image& image,
             std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_benign_errors(png, 1);
    // Colour-management chunks are ignored, so a broken profile must not fail the file.
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    if (static_cast<std::int64_t>(width) * height > PixelBudget(options)) png_error(png, "image too large");

    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
    const bool isGrey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (isGrey && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    if (isGrey && (hasAlpha || options.grey == GreyDecode::ExpandToRgb)) png_set_gray_to_rgb(png);
    // No png_set_gamma or alpha mode: samples come out exactly as stored.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    if (channels != 1 && channels != 3 && channels != 4) png_error(png, "unexpected channel count");
    const PixelFormat format = channels == 4   ? PixelFormat::RGBA32
                               : channels == 3 ? PixelFormat::RGB24
                                               : PixelFormat::Alpha8;
    image = Image::Create(static_cast<int>(width), static_cast<int>(height), format);
    if (png_get_rowbytes(png, info) != image.RowBytes()) png_error(png, "unexpected row layout");

    rows.resize(height);
    for (png_uint_32 row = 0; row < height; ++row)
        rows[row] = image.pixels.data() + static_cast<std::size_t>(height - 1 - row) * image.RowBytes();
    png_read_image(png, rows.data());
    return true;
}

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
    return bytes.size() >= sizeof kPngSignature &&
           std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

}  // namespace

Result<Image> DecodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    if (!IsPngSignature(bytes)) return Error("PNG decode: not a PNG file");
    PngSource source{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnReadError, OnWarning);
    if (!png) return Error("PNG decode: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Error("PNG decode: out of memory");
    }
    png_set_read_fn(png, &source, ReadFromSpan);
    Image image;
    std::vector<png_bytep> rows;
    const bool decoded = ReadPng(png, info, options, image, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) return Error(fmt::format("PNG decode: {}", source.message));
    return image;
}

Result<std::vector<std::uint8_t>> EncodePng(const Image& image) {
    if (image.IsEmpty()) return Error("PNG encode: empty image");
    if (image.pixels.size() != image.RowBytes() * static_cast<std::size_t>(image.height))
        return Error("PNG encode: pixel buffer does not match the size");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.pixels.size() / 2 + 1024);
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
