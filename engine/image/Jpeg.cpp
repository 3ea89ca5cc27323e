/*
 * Decodes and encodes JPEG in memory through libjpeg, turning its fatal errors into error values.
 * DecodeJpeg and EncodeJpeg own the libjpeg struct, the error state and the buffers; ReadJpeg and
 * WriteJpeg hold the setjmp and make the calls that may jump back to it. A jump therefore ends in
 * a plain false return, after which the public function destroys the struct and reports the stored
 * message. Rows are flipped both ways, since files run top-down and Image runs bottom-up.
 */
#include "engine/image/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace engine {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool truncated = false;
};

// Takes the place of libjpeg's default handler, which would exit the process. The jump lands in
// whichever of ReadJpeg or WriteJpeg is running.
[[noreturn]] void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg pads a cut-off file with grey and calls it a warning; for us a truncated file is an error.
void OnMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    // Negative levels are warnings. Those other than a premature end are dropped, so such a file
    // still decodes.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) errors->truncated = true;
}

JpegErrors* InstallErrors(JpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnError;
    errors.manager.emit_message = OnMessage;
    return &errors;
}

// setjmp lives in this frame with the libjpeg calls; the caller owns every C++ object.
bool ReadJpeg(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const std::uint8_t> bytes,
              const DecodeOptions& options, Image& image) {
    // Set before the create call, because that one can already fail and jump.
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked on the header alone, before jpeg_start_decompress and the pixel buffer take memory.
    // The 64-bit product cannot overflow.
    if (info.image_width > static_cast<JDIMENSION>(kMaxImageSide) ||
        info.image_height > static_cast<JDIMENSION>(kMaxImageSide) ||
        static_cast<std::int64_t>(info.image_width) * info.image_height > PixelBudget(options)) {
        std::strncpy(errors.message, "image too large", sizeof errors.message - 1);
        return false;
    }
    // Only a file stored as grey can keep one channel, and only on request; otherwise libjpeg is
    // asked to convert to RGB.
    const bool keepGrey = info.jpeg_color_space == JCS_GRAYSCALE && options.grey == GreyDecode::Alpha8;
    info.out_color_space = keepGrey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const PixelFormat format = keepGrey ? PixelFormat::Alpha8 : PixelFormat::RGB24;
    // The buffer is sized from format while libjpeg writes output_components bytes per pixel, so a
    // mismatch would overrun the rows.
    if (info.output_components != BytesPerPixel(format)) {
        std::strncpy(errors.message, "unexpected component count", sizeof errors.message - 1);
        return false;
    }
    image = Image::CreateUninitialised(static_cast<int>(info.output_width),
                                       static_cast<int>(info.output_height), format);
    while (info.output_scanline < info.output_height) {
        // Scanline 0 is the top row and goes to the end of the buffer: with a height of 4 it lands
        // at row 3, and scanline 3 at row 0.
        JSAMPROW row =
            image.pixels.data() +
            static_cast<std::size_t>(info.output_height - 1 - info.output_scanline) * image.RowBytes();
        jpeg_read_scanlines(&info, &row, 1);
        if (errors.truncated) break;
    }
    if (errors.truncated) {
        std::strncpy(errors.message, "file is truncated", sizeof errors.message - 1);
        return false;
    }
    // Finishing reads on to the end marker, which can be where the cut shows, so the flag is
    // looked at once more.
    jpeg_finish_decompress(&info);
    return !errors.truncated;
}

bool WriteJpeg(jpeg_compress_struct& info, JpegErrors& errors, const Image& image, int quality,
               unsigned char** buffer, unsigned long* size) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    // Component count and colour space must describe the bytes per pixel in the image, as they
    // tell the encoder how far to step.
    switch (image.format) {
        case PixelFormat::RGBA32:
            info.input_components = 4;
            info.in_color_space = JCS_EXT_RGBA;  // the encoder skips the alpha byte itself
            break;
        case PixelFormat::RGB24:
            info.input_components = 3;
            info.in_color_space = JCS_RGB;
            break;
        case PixelFormat::Alpha8:
            info.input_components = 1;
            info.in_color_space = JCS_GRAYSCALE;
            break;
    }
    // Defaults depend on in_color_space and include a quality, so they come after the switch and
    // before jpeg_set_quality.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The cast only satisfies libjpeg's non-const row type; the encoder reads the row and does
        // not write it.
        JSAMPROW row = const_cast<JSAMPROW>(
            image.pixels.data() +
            static_cast<std::size_t>(info.image_height - 1 - info.next_scanline) * image.RowBytes());
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

Result<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        return Error("JPEG decode: not a JPEG file");
    // Zeroed so that the destroy call below finds nothing to free if creation itself failed.
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = &InstallErrors(errors)->manager;
    Image image;
    const bool decoded = ReadJpeg(info, errors, bytes, options, image);
    jpeg_destroy_decompress(&info);
    if (!decoded) return Error(fmt::format("JPEG decode: {}", errors.message));
    return image;
}

Result<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality) {
    if (image.IsEmpty()) return Error("JPEG encode: empty image");
    // WriteJpeg computes row addresses from width and height alone, so a shorter buffer would be
    // read past its end.
    if (image.pixels.size() != image.RowBytes() * static_cast<std::size_t>(image.height))
        return Error("JPEG encode: pixel buffer does not match the size");
    if (image.width > kMaxImageSide || image.height > kMaxImageSide)
        return Error("JPEG encode: image too large");
    jpeg_compress_struct info{};
    JpegErrors errors;
    info.err = &InstallErrors(errors)->manager;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Quality is clamped rather than refused: 0 becomes 1 and 150 becomes 100.
    const bool encoded = WriteJpeg(info, errors, image, std::clamp(quality, 1, 100), &buffer, &size);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes;
    if (encoded && buffer) bytes.assign(buffer, buffer + size);
    // The memory destination allocates with malloc and leaves freeing to us, also after an error.
    std::free(buffer);
    if (!encoded) return Error(fmt::format("JPEG encode: {}", errors.message));
    return bytes;
}

}  // namespace engine
