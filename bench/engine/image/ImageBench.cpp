// Codec cost of the images the game moves on the frame loop, beside a plain libpng loop with the
// same settings: our layer (bottom-up rows, error values) should stay within 1.2x of it.

#include "engine/image/Image.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

using engine::Image;
using engine::PixelFormat;
using Bytes = std::vector<std::uint8_t>;

// Flat regions with soft edges and some noise: closer to painted pictures than a pure gradient.
Image PictureLike(int size, PixelFormat format) {
    // The seed is a constant and unsigned arithmetic wraps modulo 2^32, so each run compresses and
    // decodes the same picture and timings can be compared between runs.
    Image image = Image::Create(size, size, format);
    const int channels = engine::BytesPerPixel(format);
    std::uint32_t noise = 12345;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            noise = noise * 1664525u + 1013904223u;
            // A region is 96 pixels wide and 80 high. Pixel (100, 90) falls in region 1 * 7 + 1 *
            // 13 = 20. Its first channel is 20 * 3 * 11 = 660, plus noise of 0 to 3, plus 100 & 15
            // = 4. That gives 664 to 667, which the cast to a byte wraps to 152 to 155.
            const int region = (x / 96) * 7 + (y / 80) * 13;
            std::uint8_t* pixel = image.PixelAt(x, y);
            for (int c = 0; c < channels; ++c)
                pixel[c] = static_cast<std::uint8_t>(region * (c + 3) * 11 + ((noise >> 28) & 3) + (x & 15));
            // Replaces the alpha the loop above just wrote with diagonal bands 256 pixels wide:
            // (0, 0) is opaque, while (200, 100) sums to 300 and gets 128.
            if (channels == 4) pixel[3] = (x + y) % 512 < 256 ? 255 : 128;
        }
    }
    return image;
}

// Built on the first call and kept until the program exits, so the encode, decode and resize
// benchmarks share one picture and may hold the reference.
const Image& Rgba2048() {
    static const Image image = PictureLike(2048, PixelFormat::RGBA32);
    return image;
}

const Image& Rgb1024() {
    static const Image image = PictureLike(1024, PixelFormat::RGB24);
    return image;
}

// libpng calls this with successive pieces of the file. The io pointer is the vector handed to
// png_set_write_fn, so appending in call order yields the finished file.
void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Read position for ReadBytes. It does not own the bytes, so the vector must outlive the read.
struct Cursor {
    const Bytes* bytes;
    std::size_t offset;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t size) {
    auto* cursor = static_cast<Cursor*>(png_get_io_ptr(png));
    std::memcpy(out, cursor->bytes->data() + cursor->offset, size);
    // Each request continues where the last one ended; without this step libpng would get the
    // start of the file again.
    cursor->offset += size;
}

// The reference: libpng used directly, top-down rows, no checks beyond its own.
Bytes PlainLibpngWrite(const Image& image) {
    Bytes out;
    // Capacity for half the raw size, 8 MiB for a 2048 x 2048 RGBA picture, to cut down on
    // regrowth while libpng appends.
    out.reserve(image.pixels.size() / 2);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. The jump
    // point has to be set before the calls below, and aborting means a failed run cannot report a
    // time.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    // The colour type is fixed at four 8-bit channels, so the caller must pass an RGBA32 image;
    // with RGB24, libpng would read past the end of the rows.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go out in memory order with no flip. The const_cast is there because png_write_image
    // takes non-const row pointers, though it just reads from them.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int row = 0; row < image.height; ++row)
        rows[static_cast<std::size_t>(row)] =
            const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(row) * image.RowBytes());
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes PlainLibpngRead(const Bytes& file) {
    // Points at the caller's vector without copying it, so the file is read straight from memory
    // and no disk time is measured.
    Cursor cursor{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_read_fn(png, &cursor, ReadBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    png_read_update_info(png, info);
    // Taken after png_read_update_info, which settles the row layout. For the 2048 RGBA file this
    // is 8192 bytes a row, 16 MiB in total.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    Bytes pixels(rowBytes * height);
    std::vector<png_bytep> rows(height);
    // The row pointers aim into pixels, so the vector must not be resized between here and
    // png_read_image.
    for (png_uint_32 row = 0; row < height; ++row) rows[row] = pixels.data() + row * rowBytes;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    (void)width;
    return pixels;
}

void BM_PngEncode2048Rgba(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = engine::EncodePng(Rgba2048());
        // Keeps the compiler from dropping the encode as unused work. The result is destroyed at
        // the end of each pass, so freeing it is part of the loop too.
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_PngEncode2048RgbaPlainLibpng(benchmark::State& state) {
    for (auto _ : state) {
        Bytes bytes = PlainLibpngWrite(Rgba2048());
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_PngDecode2048Rgba(benchmark::State& state) {
    // Encoded once before the loop, so the timing covers decoding alone.
    const Bytes file = engine::EncodePng(Rgba2048()).Value();
    state.counters["fileMiB"] = static_cast<double>(file.size()) / (1 << 20);
    for (auto _ : state) {
        auto image = engine::DecodePng(file);
        if (!image) state.SkipWithError(image.GetError().Message().c_str());
        benchmark::DoNotOptimize(image);
    }
}

void BM_PngDecode2048RgbaPlainLibpng(benchmark::State& state) {
    // Uses the engine's encoder here as well, so both decoders are timed on the same compressed
    // bytes.
    const Bytes file = engine::EncodePng(Rgba2048()).Value();
    for (auto _ : state) {
        Bytes pixels = PlainLibpngRead(file);
        benchmark::DoNotOptimize(pixels);
    }
}

void BM_JpegEncode1024Rgb(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = engine::EncodeJpeg(Rgb1024());
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_JpegDecode1024Rgb(benchmark::State& state) {
    const Bytes file = engine::EncodeJpeg(Rgb1024()).Value();
    for (auto _ : state) {
        auto image = engine::DecodeJpeg(file);
        if (!image) state.SkipWithError(image.GetError().Message().c_str());
        benchmark::DoNotOptimize(image);
    }
}

void BM_PngEncode1024Rgb(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = engine::EncodePng(Rgb1024());
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_PngDecode1024Rgb(benchmark::State& state) {
    // The same RGB picture as the JPEG pair, so PNG and JPEG times refer to identical source
    // pixels.
    const Bytes file = engine::EncodePng(Rgb1024()).Value();
    for (auto _ : state) {
        auto image = engine::DecodePng(file);
        benchmark::DoNotOptimize(image);
    }
}

void BM_Resize2048To320(benchmark::State& state) {
    for (auto _ : state) {
        // Shrinks by 2048 / 320 = 6.4 on both axes, which keeps the square shape but is not a
        // whole-number ratio.
        Image small = engine::Resize(Rgba2048(), 320, 320);
        benchmark::DoNotOptimize(small);
    }
}

}  // namespace

// Unit changes just how times are printed; the library picks the iteration count. Each engine PNG
// benchmark at 2048 is registered right before its plain libpng partner, so the two appear
// together in the report.
BENCHMARK(BM_PngEncode2048Rgba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode2048RgbaPlainLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode2048Rgba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode2048RgbaPlainLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEncode1024Rgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecode1024Rgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode1024Rgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode1024Rgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize2048To320)->Unit(benchmark::kMillisecond);
