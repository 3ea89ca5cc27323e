/*
 * Paints a list of shapes into a grid of region numbers and derives a whole picture package from
 * that grid. Generate checks the spec, paints, cuts outlines, then fills the region map, line art
 * and final image in one pass; DistanceToBorder then supplies the label positions for the JSON.
 * GridSpec builds a spec that Generate can take, and WritePackage stores the result on disk. A uid
 * is the shape's index plus one throughout, and 0 stands for a pixel of no region.
 */
#include "tools/picturegen/PictureGen.h"

#include "engine/io/Io.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace picturegen {

namespace {

// Highest uid whose region map value fits in 24 bits with the largest palette id: 5592 * 3000 +
// 121 * 10 = 16777210, and the limit is 16777215. Changing the factors in Generate or the palette
// limit means working this out again.
constexpr int kMaxUid = 5592;

// Gives the same colour for the same id on every run. Channels stay within 64..255, so no default
// colour is near black like the outlines; id 1 becomes (175, 94, 205).
engine::Color32 DefaultColour(int id) {
    // Spread hues so neighbouring colours are told apart in a hand check.
    const auto channel = [](int v) { return static_cast<std::uint8_t>(64 + (v * 37) % 192); };
    return {channel(id * 3), channel(id * 5 + 1), channel(id * 7 + 2), 255};
}

// Rectangles leave out their right and top edges, so neighbours that share a coordinate don't
// overlap. Circles include their rim and ignore height; the radius is halved as an integer, so
// widths 4 and 5 both give radius 2 and five pixels across.
bool Inside(const ShapeSpec& shape, int x, int y) {
    if (shape.kind == ShapeKind::Rect) {
        return x >= shape.x && x < shape.x + shape.width && y >= shape.y && y < shape.y + shape.height;
    }
    const long dx = x - shape.x;
    const long dy = y - shape.y;
    const long r = shape.width / 2;
    return dx * dx + dy * dy <= r * r;
}

// Chessboard distance from each region pixel to the nearest pixel of another uid (or the edge).
std::vector<int> DistanceToBorder(const std::vector<int>& uids, int width, int height) {
    const auto at = [width](int x, int y) { return static_cast<size_t>(x + y * width); };
    std::vector<int> distance(uids.size(), 0);
    // The first pass looks at the left neighbour and the three in the row before, which already
    // have their values. A pixel rises above 1 only if those neighbours carry its uid.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int uid = uids[at(x, y)];
            if (uid == 0) continue;
            int best = 1;
            if (x > 0 && y > 0 && uids[at(x - 1, y)] == uid && uids[at(x, y - 1)] == uid &&
                uids[at(x - 1, y - 1)] == uid && (x + 1 >= width || uids[at(x + 1, y - 1)] == uid)) {
                // In the last column the missing neighbour counts as 0, which gives 1, the value
                // for a pixel on the edge.
                best =
                    1 + std::min({distance[at(x - 1, y)], distance[at(x, y - 1)], distance[at(x - 1, y - 1)],
                                  x + 1 < width ? distance[at(x + 1, y - 1)] : 0});
            }
            distance[at(x, y)] = best;
        }
    }
    // The second pass runs backwards over the other four neighbours and can only lower a value.
    // Both passes are needed: the first alone knows nothing of borders to the right or in later
    // rows. A 5 x 5 region filling the picture ends with 3 at its centre and 1 along its rim.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            const int uid = uids[at(x, y)];
            if (uid == 0) continue;
            int best = distance[at(x, y)];
            const auto consider = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                    best = std::min(best, 1);
                } else if (uids[at(nx, ny)] != uid) {
                    best = std::min(best, 1);
                } else {
                    best = std::min(best, distance[at(nx, ny)] + 1);
                }
            };
            consider(x + 1, y), consider(x, y + 1), consider(x + 1, y + 1), consider(x - 1, y + 1);
            distance[at(x, y)] = best;
        }
    }
    return distance;
}

}  // namespace

engine::Result<Picture> Generate(const PictureSpec& spec) {
    // The upper limit also keeps the int index x + y * width in range: 16384 * 16384 is 268435456.
    if (spec.width <= 0 || spec.height <= 0 || spec.width > 16384 || spec.height > 16384) {
        return engine::Error("picturegen: bad picture size");
    }
    if (spec.shapes.size() > static_cast<size_t>(kMaxUid))
        return engine::Error("picturegen: too many shapes");
    std::map<int, engine::Color32> colours;
    // If an id occurs twice in the palette, the later entry wins.
    for (const PaletteColour& entry : spec.palette) colours[entry.id] = entry.colour;
    for (const ShapeSpec& shape : spec.shapes) {
        if (shape.palatteId <= 0 || shape.palatteId > 121)
            return engine::Error("picturegen: palette id out of 1..121");
        // Ids without a palette entry get a default here, so the lookup by palatteId in the pixel
        // loop below finds a real colour.
        if (!colours.contains(shape.palatteId)) colours[shape.palatteId] = DefaultColour(shape.palatteId);
    }

    const int width = spec.width;
    const int height = spec.height;
    const auto length = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<int> uids(length, 0);
    for (size_t s = 0; s < spec.shapes.size(); ++s) {
        const ShapeSpec& shape = spec.shapes[s];
        // The loop below visits just the shape's bounding box, clipped to the picture. Its right
        // and top limits are exclusive, hence the + 1 for circles: radius 2 at x = 10 covers
        // 8..12, so left is 8 and right is 13.
        const int r = shape.kind == ShapeKind::Circle ? shape.width / 2 : 0;
        const int left = std::max(0, shape.kind == ShapeKind::Rect ? shape.x : shape.x - r);
        const int bottom = std::max(0, shape.kind == ShapeKind::Rect ? shape.y : shape.y - r);
        const int right =
            std::min(width, shape.kind == ShapeKind::Rect ? shape.x + shape.width : shape.x + r + 1);
        const int top =
            std::min(height, shape.kind == ShapeKind::Rect ? shape.y + shape.height : shape.y + r + 1);
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                // Overwriting is what puts later shapes on top; a shape may lose some or all of
                // its pixels this way.
                if (Inside(shape, x, y)) uids[static_cast<size_t>(x + y * width)] = static_cast<int>(s) + 1;
            }
        }
    }
    if (spec.outlines) {
        // Where two regions meet, the pixel of the higher uid side becomes outline.
        const std::vector<int> painted = uids;
        // Neighbours are read from the untouched copy, since a pixel already cleared would hide
        // the border behind it. The row 1 2 3 becomes 1 0 0; reading uids itself would give 1 0 3.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(x + y * width);
                const int uid = painted[i];
                if (uid == 0) continue;
                // Only the four side neighbours count, not diagonals. The test for 0 means that a
                // region beside unpainted background gets no outline there.
                const bool border = (x > 0 && painted[i - 1] != 0 && painted[i - 1] < uid) ||
                                    (y > 0 && painted[i - static_cast<size_t>(width)] != 0 &&
                                     painted[i - static_cast<size_t>(width)] < uid) ||
                                    (x + 1 < width && painted[i + 1] != 0 && painted[i + 1] < uid) ||
                                    (y + 1 < height && painted[i + static_cast<size_t>(width)] != 0 &&
                                     painted[i + static_cast<size_t>(width)] < uid);
                if (border) uids[i] = 0;
            }
        }
    }

    Picture picture;
    picture.id = spec.id;
    picture.regionMap = engine::Image::Create(width, height, engine::PixelFormat::RGB24);
    picture.lineArt = engine::Image::Create(width, height, engine::PixelFormat::RGBA32);
    picture.finalImage = engine::Image::Create(width, height, engine::PixelFormat::RGB24);
    std::vector<int> counts(spec.shapes.size() + 1, 0);
    for (size_t i = 0; i < length; ++i) {
        const int uid = uids[i];
        std::uint8_t* region = picture.regionMap.pixels.data() + i * 3;
        std::uint8_t* line = picture.lineArt.pixels.data() + i * 4;
        std::uint8_t* final = picture.finalImage.pixels.data() + i * 3;
        if (uid == 0) {
            const bool outline = spec.outlines;
            // Uid 0 covers both cut outlines and background no shape painted, so with outlines on
            // both become opaque.
            line[3] = outline ? 255 : 0;
            final[0] = final[1] = final[2] = 0;
            continue;
        }
        ++counts[static_cast<size_t>(uid)];
        const int palatteId = spec.shapes[static_cast<size_t>(uid - 1)].palatteId;
        // Packs uid and palette id into one number, stored lowest byte first. Uid 2 with palette
        // id 5 gives 6050, which is bytes 162, 23, 0.
        const std::uint32_t v =
            static_cast<std::uint32_t>(uid) * 3000u + static_cast<std::uint32_t>(palatteId) * 10u;
        region[0] = static_cast<std::uint8_t>(v & 0xFF);
        region[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        region[2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
        const engine::Color32 c = colours[palatteId];
        final[0] = c.r, final[1] = c.g, final[2] = c.b;
    }

    const std::vector<int> distance = DistanceToBorder(uids, width, height);
    struct Label {
        int x = 0, y = 0, distance = 0;
    };
    std::vector<Label> labels(spec.shapes.size() + 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(x + y * width);
            const int uid = uids[i];
            // Picks the pixel deepest inside the region as the label centre. The strict comparison
            // keeps the first of equals, the one in the lowest row and then furthest left.
            if (uid != 0 && distance[i] > labels[static_cast<size_t>(uid)].distance) {
                labels[static_cast<size_t>(uid)] = {x, y, distance[i]};
            }
        }
    }

    nlohmann::ordered_json regions = nlohmann::ordered_json::array();
    std::map<int, std::vector<int>> regionsOfColour;
    for (size_t uid = 1; uid < counts.size(); ++uid) {
        // Shapes that are fully covered, outside the picture or cut away get no entry, so the uids
        // in the JSON can have gaps.
        if (counts[uid] == 0) continue;
        const int palatteId = spec.shapes[uid - 1].palatteId;
        const Label& label = labels[uid];
        // The JSON counts rows from the top, the grid from the bottom: with height 64, row 10
        // becomes 53. A distance of 3 means two pixels on either side of the centre, hence
        // diameter 5.
        regions.push_back({{"centerX", label.x},
                           {"centerY", height - 1 - label.y},
                           {"diameter", std::max(1, 2 * label.distance - 1)},
                           {"palatteId", palatteId},
                           {"uid", static_cast<int>(uid)}});
        regionsOfColour[palatteId].push_back(static_cast<int>(uid));
        picture.regions.push_back({static_cast<int>(uid), palatteId, counts[uid]});
    }
    nlohmann::ordered_json palatte = nlohmann::ordered_json::array();
    // Colours that no surviving region uses are dropped. The map yields the rest in ascending id
    // order.
    for (const auto& [id, colour] : colours) {
        if (!regionsOfColour.contains(id)) continue;
        palatte.push_back({{"r", colour.r},
                           {"g", colour.g},
                           {"b", colour.b},
                           {"id", id},
                           {"regions", regionsOfColour[id]}});
    }
    picture.resultJson = nlohmann::ordered_json{{"regions", regions}, {"palatte", palatte}}.dump();
    return picture;
}

// Column, row and colour counts are raised to at least 1, which keeps the divisions below valid.
// Picture size and shape count are left for Generate to refuse.
PictureSpec GridSpec(std::string id, int width, int height, int columns, int rows, int paletteCount) {
    PictureSpec spec;
    spec.id = std::move(id);
    spec.width = width;
    spec.height = height;
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    paletteCount = std::clamp(paletteCount, 1, 121);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // A cell's end uses the same formula as the next cell's start, so rounding leaves no
            // gaps or overlaps: width 10 in 3 columns gives edges 0, 3, 6, 10. With more columns
            // than pixels some cells are empty, and Generate leaves them out.
            const int x0 = column * width / columns;
            const int y0 = row * height / rows;
            const int x1 = (column + 1) * width / columns;
            const int y1 = (row + 1) * height / rows;
            // Colours run on across rows: 3 columns and 2 colours give 1 2 1, then 2 1 2.
            const int palatteId = 1 + (row * columns + column) % paletteCount;
            spec.shapes.push_back({ShapeKind::Rect, x0, y0, x1 - x0, y1 - y0, palatteId});
        }
    }
    return spec;
}

// Stops at the first failure and returns it; files written before that stay in the folder.
engine::Status WritePackage(const Picture& picture, const std::filesystem::path& folder) {
    if (engine::Status made = engine::io::CreateFolders(folder); !made) return made;
    if (engine::Status written = engine::io::WriteText(folder / "result.json", picture.resultJson); !written)
        return written;
    const std::pair<const char*, const engine::Image*> images[] = {{"_region.png", &picture.regionMap},
                                                                   {"_la.png", &picture.lineArt},
                                                                   {"_finial.png", &picture.finalImage}};
    for (const auto& [suffix, image] : images) {
        engine::Result<std::vector<std::uint8_t>> png = engine::EncodePng(*image);
        if (!png) return png.GetError();
        engine::Result<std::filesystem::path> path = engine::io::ChildPath(folder, picture.id + suffix);
        if (!path) return path.GetError();
        if (engine::Status written = engine::io::WriteBytes(*path, *png); !written) return written;
    }
    return {};
}

}  // namespace picturegen
