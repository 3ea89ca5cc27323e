// The package zip and its digest. The zip is built in memory with fixed entry dates and order,
// PNGs stored (they are compressed already) and the JSON deflated, so equal input gives equal bytes.

#include "tools/picturemaker/PictureMaker.h"

#include <openssl/evp.h>
#include <zip.h>

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>

namespace picturemaker {

namespace {

struct Entry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool deflate = false;
};

engine::Result<std::vector<std::uint8_t>> Zip(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return engine::Error("zip: cannot make a buffer");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        return engine::Error("zip: cannot open the buffer");
    }
    zip_source_keep(buffer);
    for (const Entry& entry : entries) {
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data) zip_source_free(data);
            zip_discard(archive);
            zip_source_free(buffer);
            return engine::Error("zip: cannot add " + entry.name);
        }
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
    if (bytes.empty()) return engine::Error("zip: nothing written");
    return bytes;
}

}  // namespace

engine::Result<Package> BuildPackage(const Picture& picture) {
    std::vector<Entry> entries;
    entries.push_back({"result.json",
                       std::vector<std::uint8_t>(picture.resultJson.begin(), picture.resultJson.end()),
                       true});
    const std::pair<const char*, const engine::Image*> images[] = {{"_region.png", &picture.regionMap},
                                                                   {"_la.png", &picture.lineArt},
                                                                   {"_finial.png", &picture.finalImage},
                                                                   {"_thu.png", &picture.thumbnail}};
    for (const auto& [suffix, image] : images) {
        engine::Result<std::vector<std::uint8_t>> png = engine::EncodePng(*image);
        if (!png) return png.GetError();
        entries.push_back({picture.id + suffix, std::move(png).Value(), false});
    }
    engine::Result<std::vector<std::uint8_t>> zip = Zip(entries);
    if (!zip) return zip.GetError();
    Package package;
    package.sha256 = Sha256Hex(*zip);
    package.zip = std::move(zip).Value();
    return package;
}

}  // namespace picturemaker
