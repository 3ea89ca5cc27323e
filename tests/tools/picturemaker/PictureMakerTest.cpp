// The package maker on small clip art written here: faithful palette, specks merged, labels
// inside their regions, the package layout, the same bytes from the same input, and the
// playability rules on what it makes: gradients and look-alike colours merged, no region too
// small to tap once the outlines are drawn, text left out whole, the drawing kept inside the page,
// few colours a warning.

#include "engine/io/Io.h"
#include "paint/canvas/ArtRawData.h"
#include "tools/picturemaker/Checks.h"
#include "tools/picturemaker/Library.h"
#include "tools/picturemaker/PictureMaker.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

using picturemaker::MakeOptions;
using picturemaker::Picture;

// Eight flat colours in a 4 x 2 grid of squares on white, each square with a speck of another
// colour and a hairline across it, neither big enough to tap.
std::string GridSvg() {
    const char* fills[] = {"#e53935", "#fb8c00", "#fdd835", "#43a047",
                           "#1e88e5", "#8e24aa", "#6d4c41", "#00acc1"};
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 200" width="400" height="200">)";
    for (int i = 0; i < 8; ++i) {
        const int x = (i % 4) * 100, y = (i / 4) * 100;
        svg += fmt::format(R"(<rect x="{}" y="{}" width="100" height="100" fill="{}"/>)", x, y, fills[i]);
        svg +=
            fmt::format(R"(<circle cx="{}" cy="{}" r="0.6" fill="{}"/>)", x + 30, y + 30, fills[(i + 3) % 8]);
        svg += fmt::format(R"(<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="{}" stroke-width="0.3"/>)",
                           x + 10, y + 70, x + 90, y + 72, fills[(i + 5) % 8]);
    }
    return svg + "</svg>";
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

MakeOptions Options(int width = 256, int height = 160) {
    MakeOptions options;
    options.id = "grid";
    options.width = width;
    options.height = height;
    return options;
}

}  // namespace

TEST(PictureMakerTest, GridBecomesEightRegionsPlusBackgroundInItsOwnColours) {
    const std::string svg = GridSvg();
    engine::Result<Picture> picture = picturemaker::Make(Bytes(svg), Options());
    ASSERT_TRUE(picture) << picture.GetError().Message();
    // The eight squares and the white margin around them, which gets a tint of its own.
    ASSERT_EQ(picture->regions.size(), 9u);
    ASSERT_EQ(picture->palette.size(), 9u);
    std::set<std::uint32_t> colours;
    for (const engine::Color32 c : picture->palette) colours.insert(c.r << 16 | c.g << 8 | c.b);
    for (const std::uint32_t expected :
         {0xe53935u, 0xfb8c00u, 0xfdd835u, 0x43a047u, 0x1e88e5u, 0x8e24aau, 0x6d4c41u, 0x00acc1u})
        EXPECT_TRUE(colours.contains(expected)) << std::hex << expected;

    for (const picturemaker::RegionInfo& region : picture->regions) {
        // The label point decodes to its own region and colour in the region map.
        const std::uint8_t* p =
            picture->regionMap.PixelAt(region.centerX, picture->height - 1 - region.centerY);
        EXPECT_EQ(ArtRawDataUtils::RGB2RegionUid(p[0], p[1], p[2]), region.uid);
        EXPECT_EQ(ArtRawDataUtils::RGB2PalatteIndex(p[0], p[1], p[2]), region.palatteId);
        EXPECT_GT(region.diameter, 10);
        EXPECT_GT(region.pixelCount, 500);
    }
    engine::Result<ArtRawData> description = ArtRawData::Parse(picture->resultJson);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->TotalRegionCount(), 9);
    EXPECT_EQ(description->GetRegionInfo(1)->centerY, picture->regions[0].centerY) << "rows from the top";
}

TEST(PictureMakerTest, PackageLayoutAndSameBytesFromTheSameInput) {
    const std::string svg = GridSvg();
    engine::Result<Picture> first = picturemaker::Make(Bytes(svg), Options());
    engine::Result<Picture> second = picturemaker::Make(Bytes(svg), Options());
    ASSERT_TRUE(first && second);
    engine::Result<picturemaker::Package> a = picturemaker::BuildPackage(*first);
    engine::Result<picturemaker::Package> b = picturemaker::BuildPackage(*second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->zip, b->zip);
    EXPECT_EQ(a->sha256, picturemaker::Sha256Hex(a->zip));
    EXPECT_EQ(picturemaker::Sha256Hex({}),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    test_support::TempFolder temp;
    const auto path = temp.Path() / "grid.zip";
    ASSERT_TRUE(engine::io::WriteBytes(path, a->zip));
    engine::Result<engine::io::ZipArchive> zip = engine::io::ZipArchive::Open(path);
    ASSERT_TRUE(zip);
    std::vector<std::string> names;
    for (const engine::io::ZipEntry& entry : zip->Entries()) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"result.json", "grid_region.png", "grid_la.png",
                                               "grid_finial.png", "grid_thu.png"}));
    engine::Result<engine::io::Bytes> thumb = zip->Extract("grid_thu.png", 1u << 20);
    ASSERT_TRUE(thumb);
    engine::Result<engine::Image> thumbnail = engine::DecodeImage(*thumb);
    ASSERT_TRUE(thumbnail);
    EXPECT_LE(std::max(thumbnail->width, thumbnail->height), 512);
}

TEST(PictureMakerTest, PngSourceAndRefusals) {
    // A PNG with the same eight colours in vertical stripes.
    engine::Image stripes = engine::Image::Create(80, 40, engine::PixelFormat::RGB24);
    const std::uint32_t fills[] = {0xe53935, 0xfb8c00, 0xfdd835, 0x43a047,
                                   0x1e88e5, 0x8e24aa, 0x6d4c41, 0x00acc1};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            std::uint8_t* p = stripes.PixelAt(x, y);
            const std::uint32_t c = fills[x / 10];
            p[0] = static_cast<std::uint8_t>(c >> 16), p[1] = static_cast<std::uint8_t>(c >> 8),
            p[2] = static_cast<std::uint8_t>(c);
        }
    engine::Result<std::vector<std::uint8_t>> png = engine::EncodePng(stripes);
    ASSERT_TRUE(png);
    engine::Result<Picture> picture = picturemaker::Make(*png, Options(320, 160));
    ASSERT_TRUE(picture) << picture.GetError().Message();
    EXPECT_EQ(picture->regions.size(), 9u);

    MakeOptions many = Options();
    many.minColours = 12;
    const std::string svg = GridSvg();
    EXPECT_FALSE(picturemaker::Make(Bytes(svg), many)) << "fewer colours than asked for";
    // Few colours are a warning, not a refusal.
    const std::string flag =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 200" width="300" height="200">)"
        R"(<rect width="100" height="200" fill="#0055a4"/><rect x="100" width="100" height="200" fill="#ffffff"/>)"
        R"(<rect x="200" width="100" height="200" fill="#ef4135"/></svg>)";
    engine::Result<Picture> few = picturemaker::Make(Bytes(flag), Options());
    ASSERT_TRUE(few) << few.GetError().Message();
    EXPECT_LT(few->palette.size(), 8u);
    EXPECT_NE(std::find(few->warnings.begin(), few->warnings.end(),
                        "only " + std::to_string(few->palette.size()) + " colours"),
              few->warnings.end());
    EXPECT_FALSE(picturemaker::Make(Bytes(std::string("<svg")), Options())) << "broken SVG";
    EXPECT_FALSE(picturemaker::Make(Bytes(svg), Options(8, 8))) << "too small";
    // Ids the game could not store or name a file by.
    for (const char* id : {"", "Apple", "../apple", "apple tree", "a.zip"}) {
        MakeOptions named = Options();
        named.id = id;
        EXPECT_FALSE(picturemaker::Make(Bytes(svg), named)) << '"' << id << '"';
    }
}

// Measured on the package the maker writes, as the game and the library's test see it.
picturemaker::PackageCheck Checked(const Picture& picture) {
    return picturemaker::CheckPicture(picture.id, picture.resultJson, picture.regionMap);
}

TEST(PictureMakerTest, GradientStepsAndLookAlikeColoursBecomeOneArea) {
    // A sky of eight steps a few dE apart above a field of two greens 3 dE apart, on one page.
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400" width="400" height="400">)";
    for (int step = 0; step < 8; ++step)
        svg += fmt::format(R"svg(<rect x="0" y="{}" width="400" height="25" fill="rgb({},{},255)"/>)svg",
                           step * 25, 110 + step * 6, 150 + step * 5);
    svg +=
        R"(<rect x="0" y="200" width="200" height="200" fill="#2e7d32"/>)"
        R"(<rect x="200" y="200" width="200" height="200" fill="#327f35"/>)"
        R"(<circle cx="100" cy="300" r="40" fill="#fdd835"/><circle cx="300" cy="300" r="40" fill="#e53935"/></svg>)";
    engine::Result<Picture> picture = picturemaker::Make(Bytes(svg), Options(512, 512));
    ASSERT_TRUE(picture) << picture.GetError().Message();
    // The sky's eight steps become a band or two, the two greens one field.
    EXPECT_LE(picture->regions.size(), 7u);
    int greens = 0;
    for (const picturemaker::RegionInfo& region : picture->regions) {
        const engine::Color32 c = picture->palette[static_cast<size_t>(region.palatteId - 1)];
        greens += c.g > c.r + 40 && c.g > c.b + 40 ? 1 : 0;
    }
    EXPECT_EQ(greens, 1);
    // The seams where two steps of one colour meet close: each sky colour is one area.
    std::map<int, int> areasOfColour;
    for (const picturemaker::RegionInfo& region : picture->regions) ++areasOfColour[region.palatteId];
    for (const picturemaker::RegionInfo& region : picture->regions) {
        const engine::Color32 c = picture->palette[static_cast<size_t>(region.palatteId - 1)];
        if (c.b > 240 && c.r < 200) EXPECT_EQ(areasOfColour[region.palatteId], 1) << region.uid;
    }
    const picturemaker::PackageCheck check = Checked(*picture);
    EXPECT_EQ(check.closePairs, 0) << "closest pair dE " << check.minDeltaE;
    EXPECT_TRUE(check.loadError.empty()) << check.loadError;
}

TEST(PictureMakerTest, EveryFinalRegionIsTappableOnceTheOutlinesAreDrawn) {
    // Bands and rings just wide enough before the outlines, and hairlines of ink enclosing thin
    // stripes: the kinds of region the outlines used to leave too small to tap.
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400" width="400" height="400">)"
        R"(<rect width="400" height="400" fill="#90caf9"/>)";
    const char* fills[] = {"#e53935", "#fdd835", "#43a047", "#8e24aa"};
    for (int band = 0; band < 12; ++band)
        svg += fmt::format(R"(<rect x="{}" y="20" width="{}" height="160" fill="{}"/>)", 20 + band * 30,
                           4 + band % 4 * 3, fills[band % 4]);
    for (int stripe = 0; stripe < 10; ++stripe)
        svg += fmt::format(R"(<rect x="20" y="{}" width="360" height="6" fill="{}"/>)"
                           R"(<rect x="20" y="{}" width="360" height="2" fill="#000000"/>)",
                           200 + stripe * 18, fills[stripe % 4], 206 + stripe * 18);
    for (int ring = 0; ring < 4; ++ring)
        svg += fmt::format(R"(<circle cx="330" cy="330" r="{}" fill="none" stroke="{}" stroke-width="5"/>)",
                           10 + ring * 12, fills[ring]);
    svg += "</svg>";
    engine::Result<Picture> picture = picturemaker::Make(Bytes(svg), Options(512, 512));
    ASSERT_TRUE(picture) << picture.GetError().Message();
    const picturemaker::PackageCheck check = Checked(*picture);
    EXPECT_TRUE(check.loadError.empty()) << check.loadError;
    EXPECT_EQ(check.hardRegions, 0) << "under " << check.minDiameter << " pixels across";
    EXPECT_EQ(check.slivers, 0);
    EXPECT_GT(check.regions.size(), 3u) << "the wide enough ones stay regions";
}

TEST(PictureMakerTest, TextIsLeftOutWholeAndTheDrawingStaysInsideThePage) {
    const std::string art = R"(<rect x="40" y="40" width="120" height="120" fill="#e53935"/>)"
                            R"(<circle cx="100" cy="100" r="30" fill="#fdd835"/>)";
    const auto page = [](const std::string& body) {
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200" width="200" height="200">)" +
               body + "</svg>";
    };
    const std::string signed_ =
        page(art + R"(<text x="120" y="190" font-size="14" fill="#000">A. Artist</text>)" +
             R"(<g><text x="20" y="30" font-size="20" fill="#1e88e5">Title<tspan>!</tspan></text></g>)");
    engine::Result<Picture> plain = picturemaker::Make(Bytes(page(art)), Options(256, 256));
    engine::Result<Picture> withText = picturemaker::Make(Bytes(signed_), Options(256, 256));
    ASSERT_TRUE(plain && withText);
    EXPECT_EQ(withText->resultJson, plain->resultJson) << "no letter fragments";
    EXPECT_EQ(withText->lineArt.pixels, plain->lineArt.pixels);
    EXPECT_NE(std::find(withText->warnings.begin(), withText->warnings.end(), "the clip art's text left out"),
              withText->warnings.end());

    // A drawing that runs past its page's top edge is fitted whole: no outline touches the border.
    const std::string overflowing = page(R"(<rect x="50" y="-60" width="100" height="220" fill="#43a047"/>)"
                                         R"(<circle cx="100" cy="-20" r="25" fill="#fdd835"/>)");
    engine::Result<Picture> fitted = picturemaker::Make(Bytes(overflowing), Options(256, 256));
    ASSERT_TRUE(fitted) << fitted.GetError().Message();
    EXPECT_EQ(Checked(*fitted).edgeOutlinePixels, 0);
    // The circle above the page is there: a yellow region.
    bool yellow = false;
    for (const engine::Color32 c : fitted->palette) yellow = yellow || (c.r > 240 && c.g > 200 && c.b < 80);
    EXPECT_TRUE(yellow);
}

TEST(PictureMakerTest, LibraryListLines) {
    engine::Result<std::vector<picturemaker::LibraryEntry>> good =
        picturemaker::ReadLibraryList("# comment\n\ncat 1024x768 animals/cat.svg public domain\n");
    ASSERT_TRUE(good);
    ASSERT_EQ(good->size(), 1u);
    EXPECT_EQ((*good)[0].width, 1024);
    EXPECT_EQ((*good)[0].height, 768);
    EXPECT_EQ((*good)[0].licence, "public domain");
    for (const char* bad : {"cat 1024 a.svg", "Cat 64x64 a.svg", "cat 64x64 ../a.svg", "cat 64x64 /etc/a.svg",
                            "cat 64x64 a.svg\ncat 64x64 b.svg"})
        EXPECT_FALSE(picturemaker::ReadLibraryList(bad)) << bad;
}
