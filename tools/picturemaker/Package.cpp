// The package zip and its digest. The zip is built in memory with fixed entry dates and order,
// PNGs stored (they are compressed already, as palettes where the colours allow) and the JSON
// deflated, so equal input gives equal bytes.

#include "tools/picturemaker/PictureMaker.h"

#include <openssl/evp.h>
#include <png.h>
#include <zip.h>

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace picturemaker {

// The archive writes into a memory buffer that is read back once the archive is closed. Every
// early return has to release both: zip_discard drops the archive with its reference to the
// buffer, and zip_source_free drops the reference held here.
engine::Result<std::vector<std::uint8_t>> Zip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return engine::Error("zip: cannot make a buffer");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        return engine::Error("zip: cannot open the buffer");
    }
    // Takes a second reference. Closing or discarding the archive releases its own, and without
    // this one the buffer would be gone before its bytes are read below.
    zip_source_keep(buffer);
    for (const ZipEntry& entry : entries) {
        // The last argument 0 leaves the bytes owned by the entry, and libzip reads them only in
        // zip_close. The entries must therefore stay alive and unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The source belongs to the archive once zip_file_add succeeds; only after a failure
            // is it still ours to free.
            if (data) zip_source_free(data);
            zip_discard(archive);
            zip_source_free(buffer);
            return engine::Error("zip: cannot add " + entry.name);
        }
        // The packed date is years since 1980 shifted by 9, month by 5, and day, here 0, 1 and 1,
        // which makes 33. Without a fixed date libzip would stamp the current time, and the digest
        // would change from run to run.
        const auto i = static_cast<zip_uint64_t>(index);
        // 1980-01-01 00:00, the earliest date a zip can hold.
        if (zip_file_set_dostime(archive, i, 0, (0 << 9) | (1 << 5) | 1, 0) != 0 ||
            zip_set_file_compression(archive, i, entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     entry.deflate ? 9 : 0) != 0) {
            zip_discard(archive);
            zip_source_free(buffer);
            return engine::Error("zip: cannot set up " + entry.name);
        }
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return engine::Error("zip: cannot write the archive");
    }
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            if (zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) != size) bytes.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    // A buffer that could not be opened, had no size or came back short all end here as an empty
    // vector.
    if (bytes.empty()) return engine::Error("zip: nothing written");
    return bytes;
}

namespace {

// libpng hands over the file in chunks of its own choosing; each is appended to the vector given
// to png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing to flush in memory. It must still exist, because given a null flush function libpng
// falls back to one that treats the target as a FILE.
void FlushPng(png_structp) {}

// The smallest plain PNG of the image that decodes to the same pixels in the same format: an image
// of at most 256 colours as a palette of the fewest bits (the decoder expands it exactly, with
// a transparency chunk giving alpha back), any other as RGB or RGBA; best compression.
engine::Result<std::vector<std::uint8_t>> EncodeCompactPng(const engine::Image& image) {
    const bool alpha = image.format == engine::PixelFormat::RGBA32;
    if (!alpha && image.format != engine::PixelFormat::RGB24) return engine::EncodePng(image);
    const size_t channels = alpha ? 4 : 3;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    // One number per colour, red in the top byte and opacity in the lowest. RGB pixels count as
    // fully opaque.
    const auto key = [&](size_t i) {
        const std::uint8_t* p = &image.pixels[i * channels];
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               (alpha ? p[3] : 255u);
    };
    std::map<std::uint32_t, int> colours;
    // Stops as soon as a 257th colour turns up, so an image with many colours is not scanned to
    // its end.
    for (size_t i = 0; i < count && colours.size() <= 256; ++i) colours.emplace(key(i), 0);
    const bool palette = colours.size() <= 256;
    int index = 0;
    // Slots follow the sorted keys and not the order in which pixels appear, so slot i is also
    // entry i when the map is walked again for the palette.
    for (auto& [colour, slot] : colours) slot = index++;
    // Three colours need 2 bits and five need 4, so a row 1000 pixels wide with five colours packs
    // into 500 bytes.
    const int depth = !palette               ? 8
                      : colours.size() <= 2  ? 1
                      : colours.size() <= 4  ? 2
                      : colours.size() <= 16 ? 4
                                             : 8;

    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return engine::Error("PNG encode: out of memory");
    }
    const size_t width = static_cast<size_t>(image.width);
    std::vector<std::vector<std::uint8_t>> packed;
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // libpng reports an error by jumping back to this test, so it has to stand before the first
    // call that can fail while writing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return engine::Error("PNG encode failed");
    }
    png_set_write_fn(png, &out, AppendPng, FlushPng);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 depth,
                 palette ? PNG_COLOR_TYPE_PALETTE
                 : alpha ? PNG_COLOR_TYPE_RGB_ALPHA
                         : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    std::vector<png_byte> opacity;
    if (palette) {
        for (const auto& [colour, slot] : colours) {
            entries.push_back({static_cast<png_byte>(colour >> 24), static_cast<png_byte>(colour >> 16),
                               static_cast<png_byte>(colour >> 8)});
            opacity.push_back(static_cast<png_byte>(colour));
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        // Only an RGBA image gets the transparency chunk; with it, an RGB image would decode with
        // an alpha channel.
        if (alpha) png_set_tRNS(png, info, opacity.data(), static_cast<int>(opacity.size()), nullptr);
        // No filter suits an index image best.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        // Bytes per row are rounded up: 5 pixels of 2 bits are 10 bits and take 2 bytes. They
        // start at zero because the slots are OR-ed in.
        packed.assign(static_cast<size_t>(image.height),
                      std::vector<std::uint8_t>((width * static_cast<size_t>(depth) + 7) / 8, 0));
    }
    png_write_info(png, info);
    for (int row = 0; row < image.height; ++row) {
        // Engine rows count from the bottom, PNG rows from the top.
        const size_t source = static_cast<size_t>(image.height - 1 - row);
        if (!palette) {
            // True-colour rows point straight into the image, which libpng only reads here.
            rows[static_cast<size_t>(row)] =
                const_cast<png_bytep>(image.pixels.data() + source * image.RowBytes());
            continue;
        }
        std::vector<std::uint8_t>& line = packed[static_cast<size_t>(row)];
        for (size_t x = 0; x < width; ++x) {
            const auto slot = static_cast<unsigned>(colours[key(source * width + x)]);
            const size_t bit = x * static_cast<size_t>(depth);
            // The leftmost pixel takes the highest bits of a byte. At depth 2, pixel 1 starts at
            // bit 2 and is shifted by 8 - 2 - 2 = 4, so slot 3 becomes 48.
            line[bit / 8] |= static_cast<std::uint8_t>(slot << (8 - depth - static_cast<int>(bit % 8)));
        }
        rows[static_cast<size_t>(row)] = line.data();
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

engine::Result<std::vector<std::uint8_t>> CompactPng(const engine::Image& image) {
    return EncodeCompactPng(image);
}

// The JSON goes in first, then the images in a fixed order, since the order is part of the bytes
// the digest covers. Montage finds its two images by these suffixes, so their spelling has to
// match there.
engine::Result<Package> BuildPackage(const Picture& picture) {
    std::vector<ZipEntry> entries;
    entries.push_back({"result.json",
                       std::vector<std::uint8_t>(picture.resultJson.begin(), picture.resultJson.end()),
                       true});
    const std::pair<const char*, const engine::Image*> images[] = {{"_region.png", &picture.regionMap},
                                                                   {"_la.png", &picture.lineArt},
                                                                   {"_finial.png", &picture.finalImage},
                                                                   {"_thu.png", &picture.thumbnail}};
    for (const auto& [suffix, image] : images) {
        engine::Result<std::vector<std::uint8_t>> png = EncodeCompactPng(*image);
        if (!png) return png.GetError();
        entries.push_back({picture.id + suffix, std::move(png).Value(), false});
    }
    engine::Result<std::vector<std::uint8_t>> zip = Zip(entries);
    if (!zip) return zip.GetError();
    // The digest has to be taken before the bytes are moved into the package.
    Package package;
    package.sha256 = Sha256Hex(*zip);
    package.zip = std::move(zip).Value();
    return package;
}

}  // namespace picturemaker
