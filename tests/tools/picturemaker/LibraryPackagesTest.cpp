// Every built-in picture package, as the game opens it: the zip holds exactly the package files,
// its size and digest match the manifest, the pixel model loads it with the region and pixel
// counts the maker wrote, outlines keep regions apart, filling every region from its label point
// reveals the final image's colours wherever the mask was, and the picture keeps the playability
// rules (every region tappable and its number readable at 4x on a 1080x1920 screen, no sliver,
// no look-alike colours, nothing cut at the page edge). The library holds enough pictures in
// every category.

#include "engine/io/Io.h"
#include "paint/canvas/ArtRawData.h"
#include "paint/canvas/CardMaskFill.h"
#include "tools/picturemaker/Checks.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <png.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

const std::filesystem::path kLibrary = PICTURE_LIBRARY_FOLDER;

// An unreadable file and one that does not parse both come back as a null value, on which
// contains() is false and a range loop runs zero times.
nlohmann::ordered_json ReadJson(const std::string& name) {
    engine::Result<std::string> text = engine::io::ReadText(kLibrary / name);
    if (!text) return {};
    engine::Result<nlohmann::ordered_json> json = engine::io::ParseJson(*text);
    return json ? *json : nlohmann::ordered_json{};
}

// Also called to register the parameterised tests, outside any running test, so it can't assert.
// An unreadable index gives an empty list and therefore no package tests; the minimum sizes asked
// for in the LibraryIndexTest cases turn that into a failure.
std::vector<std::string> PictureIds() {
    std::vector<std::string> ids;
    const nlohmann::ordered_json index = ReadJson("index.json");
    if (index.contains("pictures")) {
        for (const auto& picture : index["pictures"]) ids.push_back(picture.value("id", ""));
    }
    return ids;
}

// Two lower-case digits per byte, so byte 10 becomes "0a" and the digest is 64 characters. The
// manifest's text is compared as it stands, so it has to be lower case too.
std::string Sha256(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

// The result points into `list`, so the caller has to keep the parsed JSON in a variable for as
// long as it uses the entry. The first match wins; null means no entry has that id.
const nlohmann::ordered_json* Find(const nlohmann::ordered_json& list, const char* key,
                                   const std::string& id) {
    for (const auto& entry : list) {
        if (entry.value(key, "") == id) return &entry;
    }
    return nullptr;
}

// Pictures the library has kept under their ids whose clip art holds fewer than 60 regions large
// enough to tap: they stay simpler pictures, with at least 25 regions.
// The first start's tutorial picture is short on purpose.
const std::set<std::string> kFewRegions = {
    "000butterfly1",  "anime_boy",  "apple",     "balloons",    "billiard_balls", "country_house",
    "drum_kit",       "dump_truck", "fries",     "gift",        "green_house",    "green_monster",
    "hiker",          "hot_dog",    "igloo",     "lucky_seven", "orange_gears",   "pumpkin",
    "puppy",          "radishes",   "red_house", "rose",        "seahorse",       "stilt_house",
    "striding_tiger", "swallowtail"};
// Replaces picturemaker::kMinRegions for the ids above; the upper limit stays the same for them.
constexpr int kFewRegionsFloor = 25;

// The parameter is a picture id, so every picture passes or fails as a test of its own.
class LibraryPackageTest : public ::testing::TestWithParam<std::string> {};

}  // namespace

// libpng's own reader, rows bottom-up as the engine keeps them.
engine::PixelBytes ReferenceDecode(std::span<const std::uint8_t> bytes, engine::PixelFormat format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // The buffer gets the same channel layout as the image it is compared with; any format other
    // than RGBA32 is read as RGB.
    image.format = format == engine::PixelFormat::RGBA32 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    engine::PixelBytes pixels(PNG_IMAGE_SIZE(image));
    // A negative stride makes libpng fill the buffer from its end. For an RGB image 4 wide and 3
    // high the stride is 12, so the top row lands at byte 24 and the bottom row at byte 0.
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), -stride, nullptr)) return {};
    return pixels;
}

TEST(LibraryIndexTest, IndexManifestCountsAndCreditsAgree) {
    const std::vector<std::string> ids = PictureIds();
    ASSERT_GE(ids.size(), 40u) << kLibrary;
    const nlohmann::ordered_json manifest = ReadJson("manifest.json");
    const nlohmann::ordered_json counts = ReadJson("pixelcounts.json");
    engine::Result<std::string> credits = engine::io::ReadText(kLibrary / "CREDITS.md");
    ASSERT_TRUE(credits);
    std::uint64_t total = 0;
    for (const std::string& id : ids) {
        ASSERT_NE(Find(manifest["packages"], "name", id), nullptr) << id;
        EXPECT_TRUE(counts.contains(id)) << id;
        // The bars match a whole table cell, so an id that is only part of a longer one does not
        // count as credited.
        EXPECT_NE(credits->find("| " + id + " |"), std::string::npos) << id;
        total += engine::io::FileLength(kLibrary / (id + ".zip")).Value();
    }
    // The loop proves that each indexed picture has a package; equal sizes then rule out packages
    // the index does not list, as long as ids are not repeated.
    EXPECT_EQ(manifest["packages"].size(), ids.size());
    EXPECT_LT(total, 40ull << 20);
}

TEST(LibraryIndexTest, EveryCategoryOfTheBuiltInCatalogueHoldsSixPicturesPortraitsIncluded) {
    const std::vector<std::string> ids = PictureIds();
    EXPECT_GE(ids.size(), 100u);
    const std::filesystem::path tables = kLibrary.parent_path() / "Base" / "JsonData";
    engine::Result<std::string> cardsText = engine::io::ReadText(tables / "Cards.json");
    engine::Result<std::string> categoriesText = engine::io::ReadText(tables / "Category.json");
    ASSERT_TRUE(cardsText && categoriesText);
    const nlohmann::ordered_json cards = *engine::io::ParseJson(*cardsText);
    std::map<std::string, int> perCategory;
    for (const auto& card : cards) {
        std::string categories = card.value("categoryId", "");
        // Splits on commas and skips empty parts. For "1,,7" start goes 0, 2, 3 and counts "1" and
        // "7"; the missing last comma is clamped to the length 4, so start becomes 5 and the loop
        // ends. A card in several categories counts once for each.
        for (size_t start = 0; start <= categories.size();) {
            const size_t comma = std::min(categories.find(',', start), categories.size());
            if (comma > start) ++perCategory[categories.substr(start, comma - start)];
            start = comma + 1;
        }
    }
    // New and Featured are made from the others at run time, Activity from the pictures a player wins.
    const nlohmann::ordered_json categoryList = *engine::io::ParseJson(*categoriesText);
    for (const auto& category : categoryList) {
        const std::string id = category.value("id", "");
        if (id == "1" || id == "2" || category.value("category", "") == "Activity") continue;
        // Indexing the map creates a zero for a category no card names, so an empty category fails
        // here instead of being passed over.
        EXPECT_GE(perCategory[id], 6) << "category " << id << " " << category.value("category", "");
    }
    int portraits = 0;
    const nlohmann::ordered_json index = ReadJson("index.json");
    for (const auto& picture : index["pictures"])
        portraits += picture["height"].get<int>() > picture["width"].get<int>() ? 1 : 0;
    EXPECT_GE(portraits, 12);
}

// Works inwards: the index and manifest entries, the zip's bytes, its file names, the decoded
// images, and at last the fill model. ASSERT is used where later steps would read through a
// missing value, EXPECT where the remaining checks still tell something.
TEST_P(LibraryPackageTest, LoadsFillsAndRevealsTheFinalImage) {
    const std::string id = GetParam();
    const nlohmann::ordered_json index = ReadJson("index.json");
    const nlohmann::ordered_json* entry = Find(index["pictures"], "id", id);
    ASSERT_NE(entry, nullptr);
    const nlohmann::ordered_json manifests = ReadJson("manifest.json");
    const nlohmann::ordered_json* manifest = Find(manifests["packages"], "name", id);
    ASSERT_NE(manifest, nullptr);

    const std::filesystem::path zipPath = kLibrary / (id + ".zip");
    engine::Result<engine::io::Bytes> zipBytes = engine::io::ReadBytes(zipPath);
    ASSERT_TRUE(zipBytes);
    // Size and digest cover the zip file itself, not what it unpacks to, so packing the same
    // images again with different compression also needs a new manifest entry.
    EXPECT_EQ(zipBytes->size(), (*manifest)["size"].get<std::uint64_t>());
    EXPECT_EQ(Sha256(*zipBytes), (*manifest)["sha256"].get<std::string>());

    engine::Result<engine::io::ZipArchive> zip = engine::io::ZipArchive::Open(zipPath);
    ASSERT_TRUE(zip);
    std::set<std::string> names;
    for (const engine::io::ZipEntry& file : zip->Entries()) names.insert(file.name);
    // Comparing whole sets catches an extra file as well as a missing one.
    EXPECT_EQ(names, (std::set<std::string>{"result.json", id + "_region.png", id + "_la.png",
                                            id + "_finial.png", id + "_thu.png"}));
    // Passes on either the extraction error or the decoder's result, so one check of the returned
    // value covers both steps.
    const auto image = [&](const std::string& name) {
        engine::Result<engine::io::Bytes> png = zip->Extract(name, 64u << 20);
        return png ? engine::DecodeImage(*png) : engine::Result<engine::Image>(png.GetError());
    };
    engine::Result<engine::io::Bytes> json = zip->Extract("result.json", 16u << 20);
    ASSERT_TRUE(json);
    engine::Result<ArtRawData> description =
        ArtRawData::Parse(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()));
    ASSERT_TRUE(description);
    engine::Result<engine::Image> regionMap = image(id + "_region.png");
    engine::Result<engine::Image> finalImage = image(id + "_finial.png");
    engine::Result<engine::Image> lineArt = image(id + "_la.png");
    // The thumbnail only has to decode; its pixels are not compared with anything.
    ASSERT_TRUE(regionMap && finalImage && lineArt && image(id + "_thu.png"));
    // The game's decoder gives libpng's samples byte for byte: a region id is its pixel value.
    for (const auto& [name, decoded] :
         {std::pair{"_region.png", &*regionMap}, std::pair{"_finial.png", &*finalImage},
          std::pair{"_la.png", &*lineArt}}) {
        engine::Result<engine::io::Bytes> png = zip->Extract(id + name, 64u << 20);
        ASSERT_TRUE(png);
        ASSERT_TRUE(decoded->pixels == ReferenceDecode(*png, decoded->format)) << id << name;
    }
    ASSERT_EQ(regionMap->format, engine::PixelFormat::RGB24);
    EXPECT_EQ(regionMap->width, (*entry)["width"].get<int>());
    EXPECT_EQ(regionMap->height, (*entry)["height"].get<int>());
    const int regionCount = (*entry)["regions"].get<int>();
    EXPECT_GE(regionCount, kFewRegions.contains(id) ? kFewRegionsFloor : picturemaker::kMinRegions);
    EXPECT_LE(regionCount, picturemaker::kMaxRegions);
    // Takes the raw JSON text and the decoded region map, not the description parsed above, so a
    // load error of its own is reported first.
    const picturemaker::PackageCheck check = picturemaker::CheckPicture(
        id, std::string_view(reinterpret_cast<const char*>(json->data()), json->size()), *regionMap);
    EXPECT_TRUE(check.loadError.empty()) << check.loadError;
    EXPECT_EQ(check.hardRegions, 0) << "under " << check.minDiameter << " pixels across";
    EXPECT_EQ(check.slivers, 0);
    EXPECT_EQ(check.closePairs, 0) << "closest pair dE " << check.minDeltaE;
    EXPECT_EQ(check.edgeOutlinePixels, 0) << "content cut at the page edge";
    EXPECT_GE(description->palatte.size(), 3u);
    EXPECT_LE(description->palatte.size(), static_cast<size_t>(picturemaker::kMaxColours));

    CardMaskFill canvas;
    ASSERT_TRUE(canvas.Load(*description, *regionMap, FillProgress{}));
    // A reference into `canvas`, so the fills made through the canvas further down and the maps
    // read here belong to the same model.
    CardFillEngine& model = canvas.fillEng;
    ASSERT_EQ(canvas.artData->TotalRegionCount(), regionCount);
    const nlohmann::ordered_json counts =
        ReadJson("pixelcounts.json").value(id, nlohmann::ordered_json::array());
    ASSERT_EQ(counts.size(), static_cast<size_t>(regionCount));
    // Region ids run from 1 to regionCount without gaps, while the counts list starts at 0: region
    // 1 is compared with counts[0].
    for (int uid = 1; uid <= regionCount; ++uid)
        ASSERT_EQ(model.regionDict.Get(uid).size(), counts[static_cast<size_t>(uid - 1)].get<size_t>())
            << uid;

    // Outlines are closed: two different regions never touch without a line pixel between.
    const int width = model.width, height = model.height;
    // Looking only right and up is enough, because every side-by-side pair is met from its left or
    // lower pixel. Beyond the page counts as 0, like a line pixel. Diagonal neighbours are not
    // compared.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int uid = model.uidMap[static_cast<size_t>(x + y * width)];
            if (uid == 0) continue;
            const int right = x + 1 < width ? model.uidMap[static_cast<size_t>(x + 1 + y * width)] : 0;
            const int up = y + 1 < height ? model.uidMap[static_cast<size_t>(x + (y + 1) * width)] : 0;
            ASSERT_TRUE(right == 0 || right == uid) << x << "," << y;
            ASSERT_TRUE(up == 0 || up == uid) << x << "," << y;
        }
    }

    // Turns the palette's lists of regions round into one colour per region. Every region on the
    // map must be in some palette entry, or the at() below throws.
    std::map<int, engine::Color32> colourOfUid;
    for (const ArtPalatte& colour : canvas.artData->palatte) {
        for (const int uid : colour.regions)
            colourOfUid[uid] = {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                                static_cast<std::uint8_t>(colour.b), 255};
    }
    for (const ArtRegion& region : canvas.artData->regions) {
        const IntPoint label = region.ConvertedCenterPoint(height);
        // The label must lie on its own region before it is used as the tap point; otherwise the
        // fill below would start from a line or another region.
        ASSERT_EQ(model.uidMap[static_cast<size_t>(label.x + label.y * width)], region.uid)
            << "label off its region";
        QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
        int count = 0;
        ASSERT_TRUE(canvas.DoFillAlgorithm(label.x, label.y, minPoint, maxPoint, count)) << region.uid;
        // The fill has to report exactly the stored pixel count, so one that stops short or spills
        // over is caught at the region where it happens.
        ASSERT_EQ(count, counts[static_cast<size_t>(region.uid - 1)].get<int>()) << region.uid;
    }
    const engine::Image& mask = canvas.whiteTex->GetImage();
    // One index walks images of different pixel sizes: for i = 10 the region is uidMap[10], the
    // mask's alpha is byte 43 and the final colour is bytes 30 to 32. This runs after all regions
    // are filled, so the mask must be clear everywhere, outlines included.
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
        const int uid = model.uidMap[i];
        ASSERT_EQ(mask.pixels[i * 4 + 3], 0) << "mask left at " << i;
        // Line art without an alpha channel counts as opaque everywhere, so it fails at the first
        // pixel that belongs to a region.
        const std::uint8_t lineAlpha =
            lineArt->format == engine::PixelFormat::RGBA32 ? lineArt->pixels[i * 4 + 3] : 255;
        if (uid == 0) {
            ASSERT_EQ(lineAlpha, 255) << "a pixel of no region needs the line art over it: " << i;
            continue;
        }
        // Inside a region the line art must be fully transparent, so the final image's palette
        // colour shows unchanged.
        ASSERT_EQ(lineAlpha, 0) << i;
        const std::uint8_t* final = &finalImage->pixels[i * 3];
        const engine::Color32 expected = colourOfUid.at(uid);
        ASSERT_TRUE(final[0] == expected.r && final[1] == expected.g && final[2] == expected.b) << i;
    }
}

// The id itself becomes the test's name. GoogleTest accepts only letters, digits and underscores
// there and no name twice, so ids have to keep to that.
INSTANTIATE_TEST_SUITE_P(Library, LibraryPackageTest, ::testing::ValuesIn(PictureIds()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });
