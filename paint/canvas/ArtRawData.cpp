/*
 * Reads a picture's regions and palette from JSON and answers lookups on the two lists. Parsing is
 * all or nothing: the readers return false with a message, the first failure ends the work, and
 * the partly filled data is dropped. Lookups scan the lists from the front, so with duplicate keys
 * the first entry wins, and the pointers they return are good only until the lists change. Palette
 * entries are addressed in two ways, by id and by list position; UpdatePalatte changes positions
 * but not ids.
 */
#include "paint/canvas/ArtRawData.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>

namespace {

using Json = nlohmann::json;

// Reads an integer field by key; an absent key keeps the default, anything but an integer that
// fits is an error.
bool ReadInt(const Json& object, const char* key, int& out, std::string& error) {
    const auto found = object.find(key);
    // An explicit null counts as absent too.
    if (found == object.end() || found->is_null()) return true;
    if (!found->is_number_integer()) {
        error = std::string("\"") + key + "\" is not an integer";
        return false;
    }
    // The JSON library keeps non-negative integers as unsigned, so they are compared as unsigned
    // before narrowing: 2147483648 is one above the largest int and is refused instead of
    // wrapping.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            error = std::string("\"") + key + "\" is out of range";
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadRegion(const Json& json, ArtRegion& region, std::string& error) {
    if (!json.is_object()) {
        error = "a region is not an object";
        return false;
    }
    // The chain stops at the first bad field, so the message names that field. Fields read before
    // it stay written, but the caller discards the region.
    return ReadInt(json, "centerX", region.centerX, error) &&
           ReadInt(json, "centerY", region.centerY, error) &&
           ReadInt(json, "diameter", region.diameter, error) &&
           ReadInt(json, "palatteId", region.palatteId, error) && ReadInt(json, "uid", region.uid, error);
}

bool ReadPalatte(const Json& json, ArtPalatte& entry, std::string& error) {
    if (!json.is_object()) {
        error = "a palette entry is not an object";
        return false;
    }
    if (!ReadInt(json, "r", entry.r, error) || !ReadInt(json, "g", entry.g, error) ||
        !ReadInt(json, "b", entry.b, error) || !ReadInt(json, "id", entry.id, error)) {
        return false;
    }
    const auto found = json.find("regions");
    if (found == json.end() || found->is_null()) return true;
    if (!found->is_array()) {
        error = "\"regions\" of a palette entry is not an array";
        return false;
    }
    for (const Json& uid : *found) {
        // Wrapping the bare element in an object lets ReadInt apply the same type and range checks
        // as for named fields.
        Json holder = {{"uid", uid}};
        int value = 0;
        if (!ReadInt(holder, "uid", value, error)) return false;
        entry.regions.push_back(value);
    }
    return true;
}

// Appends an element only once its reader accepts it. An absent or null list is no error and
// leaves the output empty, so an empty JSON object parses to empty data.
template <typename T, typename Reader>
bool ReadList(const Json& root, const char* key, std::vector<T>& out, Reader reader, std::string& error) {
    const auto found = root.find(key);
    if (found == root.end() || found->is_null()) return true;
    if (!found->is_array()) {
        error = std::string("\"") + key + "\" is not an array";
        return false;
    }
    out.reserve(found->size());
    for (const Json& item : *found) {
        // A fresh value for each element, so a field missing from one cannot inherit the number of
        // the one before.
        T value;
        if (!reader(item, value, error)) return false;
        out.push_back(std::move(value));
    }
    return true;
}

// Finds the largest or smallest region of the palette entry at a list position. The comparison is
// strict, so the first of equals stays: diameters 8, 12, 12 give the first 12. The result is a
// copy and outlives later changes to the lists.
std::optional<ArtRegion> RegionOfPalette(const ArtRawData& data, int position, bool largest) {
    if (position < 0 || position >= static_cast<int>(data.palatte.size())) return std::nullopt;
    const std::vector<int>& uids = data.palatte[static_cast<size_t>(position)].regions;
    std::optional<ArtRegion> best;
    for (const ArtRegion& region : data.regions) {
        // Membership comes from the entry's own uid list, not from the region's palatteId.
        if (std::find(uids.begin(), uids.end(), region.uid) == uids.end()) continue;
        const bool better =
            !best || (largest ? region.diameter > best->diameter : region.diameter < best->diameter);
        if (better) best = region;
    }
    return best;
}

}  // namespace

engine::Result<ArtRawData> ArtRawData::Parse(std::string_view json) {
    // With exceptions turned off, bad text comes back as a discarded value, which has to be tested
    // before any other use.
    const Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return engine::Error("result.json: not valid JSON");
    if (!root.is_object()) return engine::Error("result.json: expected an object");
    ArtRawData data;
    std::string error;
    if (!ReadList<ArtRegion>(root, "regions", data.regions, ReadRegion, error) ||
        !ReadList<ArtPalatte>(root, "palatte", data.palatte, ReadPalatte, error)) {
        return engine::Error("result.json: " + error);
    }
    return data;
}

const ArtRegion* ArtRawData::GetRegionInfo(int uid) const {
    const auto found =
        std::find_if(regions.begin(), regions.end(), [uid](const ArtRegion& r) { return r.uid == uid; });
    return found == regions.end() ? nullptr : &*found;
}

const ArtPalatte* ArtRawData::GetPalateInfoOfIndex(int id) const {
    const auto found =
        std::find_if(palatte.begin(), palatte.end(), [id](const ArtPalatte& p) { return p.id == id; });
    return found == palatte.end() ? nullptr : &*found;
}

std::vector<int>* ArtRawData::GetRegionsOfPalatte(int pId) {
    const auto found =
        std::find_if(palatte.begin(), palatte.end(), [pId](const ArtPalatte& p) { return p.id == pId; });
    return found == palatte.end() ? nullptr : &found->regions;
}

const std::vector<int>* ArtRawData::GetRegionsOfPalatte(int pId) const {
    // The cast lets both overloads share one search; the other overload changes nothing, and the
    // list is handed out as const.
    return const_cast<ArtRawData*>(this)->GetRegionsOfPalatte(pId);
}

std::set<int> ArtRawData::GetUids() const {
    std::set<int> uids;
    for (const ArtRegion& region : regions) {
        // Uid 0 is left out: the fill code takes it to mean no region.
        if (region.uid != 0) uids.insert(region.uid);
    }
    return uids;
}

IntPoint ArtRawData::GetCenterPointOfRegion(int uid, int texHeight) const {
    const ArtRegion* region = GetRegionInfo(uid);
    // An unknown uid gives (0, 0). For a known one the row is flipped: height 1024 and centerY 10
    // give row 1013.
    return region ? region->ConvertedCenterPoint(texHeight) : IntPoint{};
}

void ArtRawData::UpdatePalatte(int id) {
    const auto found =
        std::find_if(palatte.begin(), palatte.end(), [id](const ArtPalatte& p) { return p.id == id; });
    if (found == palatte.end()) return;
    // Moves the entry to the end and closes the gap: ids 1, 2, 3, 4 become 1, 3, 4, 2 for id 2.
    // Positions and entry pointers obtained earlier may then refer to another colour.
    std::rotate(found, found + 1, palatte.end());
}

std::optional<ArtRegion> ArtRawData::GetMaxSizeRegionOfPalette(int position) const {
    return RegionOfPalette(*this, position, /*largest=*/true);
}

std::optional<ArtRegion> ArtRawData::GetMinSizeRegionOfPalette(int position) const {
    return RegionOfPalette(*this, position, /*largest=*/false);
}

void ArtRawData::GetMinSize(int position) const {
    const std::optional<ArtRegion> smallest = GetMinSizeRegionOfPalette(position);
    if (!smallest) return;
    engine::Log::Info("color number: {}, diameter: {}, uid: {}", position + 1, smallest->diameter,
                      smallest->uid);
}

engine::Rect ArtRawData::GetUVRectOfPalette(int position, int texWidth, int texHeight,
                                            engine::Color& colour) const {
    const std::optional<ArtRegion> largest = GetMaxSizeRegionOfPalette(position);
    // On this exit the caller's colour is left untouched.
    if (!largest || texWidth <= 0 || texHeight <= 0) return {};
    engine::Log::Info("diameter: {}", largest->diameter);
    if (largest->diameter > 4) {
        colour = engine::Color::White();
        const float diameter = static_cast<float>(largest->diameter);
        // The sides are diameter / 1.4142, those of a square inscribed in the circle: a diameter
        // of 100 gives about 70.7 pixels, or 0.069 of a texture 1024 wide. Subtracting from 1
        // turns a row counted from the top into a fraction from the bottom.
        return {(static_cast<float>(largest->centerX) - diameter * 0.5f) / static_cast<float>(texWidth),
                1.0f - static_cast<float>(largest->centerY) / static_cast<float>(texHeight),
                diameter / 1.4142f / static_cast<float>(texWidth),
                diameter / 1.4142f / static_cast<float>(texHeight)};
    }
    // The position needs no second range check, since a largest region is found only for a valid
    // one.
    const ArtPalatte& entry = palatte[static_cast<size_t>(position)];
    colour = {static_cast<float>(entry.r) / 255.0f, static_cast<float>(entry.g) / 255.0f,
              static_cast<float>(entry.b) / 255.0f, 1.0f};
    return {};
}

engine::Color ArtRawData::GetCenterColor(int position, const engine::Image& finalTexture) const {
    const std::optional<ArtRegion> largest = GetMaxSizeRegionOfPalette(position);
    if (!largest) return engine::Color::Clear();
    const int x = largest->centerX;
    const int y = largest->centerY;
    if (x < 0 || y < 0 || x >= finalTexture.width || y >= finalTexture.height) return engine::Color::Clear();
    const std::uint8_t* p = finalTexture.PixelAt(x, y);
    const bool hasAlpha = finalTexture.format == engine::PixelFormat::RGBA32;
    // Handled before the colour formats because such a pixel has a single byte; reading p[1] and
    // p[2] would reach into its neighbours.
    if (finalTexture.format == engine::PixelFormat::Alpha8)
        return {1, 1, 1, static_cast<float>(p[0]) / 255.0f};
    return {static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f,
            static_cast<float>(p[2]) / 255.0f, hasAlpha ? static_cast<float>(p[3]) / 255.0f : 1.0f};
}

void ArtRawData::Destroy() {
    regions.clear();
    // clear alone keeps the capacity; this asks the vector to give its memory back.
    regions.shrink_to_fit();
    palatte.clear();
    palatte.shrink_to_fit();
}
