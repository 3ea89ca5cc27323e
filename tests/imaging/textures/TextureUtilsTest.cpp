/*
 * Checks the arithmetic of the texture helpers against values worked out by hand, and the cache
 * component against real files. The plain tests build small textures in memory and need no folders
 * or server. The cache test derives from the shared fixture, because it reads pictures from the
 * persistent folder and needs a world for its components. Pixel indices run row by row, x + y *
 * width, throughout.
 */
#include "TextureFixture.h"

#include "imaging/pixels/ColorSpaceConstant.h"
#include "imaging/textures/CacheManager.h"
#include "imaging/textures/TextureUtils.h"

#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"

namespace {

using imagingtest::Png;
using imagingtest::TextureTest;
using QuilletSpace::Point;

TEST(TextureUtilsTest, ScreenPointsRoundHalfToEvenAndShiftToTheCentre) {
    engine::World world{engine::ClockMode::Virtual};
    // Without a device the camera's target is 1 x 1 pixel: screen x 0..1 spans the 16 world units
    // of an orthographic size of 8, so these screen points land on exact local halves.
    auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(8.0f);
    // The camera stands 10 units in front of the picture, and the z of 10 in the screen points
    // brings them onto its plane.
    camera.GetTransform()->SetPosition({0, 0, -10});
    engine::Transform* picture = &world.CreateObject("Picture").GetTransform();
    picture->SetPosition({0, 0, 0});

    struct Case {
        float localX;  // world units at unitsToPixels 1
        int pixel;
    };
    // Ties go to the even neighbour: 10.5 gives 10, 11.5 gives 12, -0.5 gives 0 and -1.5 gives -2.
    // The 2.4 is an ordinary rounding for comparison.
    for (const Case& c : {Case{10.5f, 10}, Case{11.5f, 12}, Case{-0.5f, 0}, Case{2.4f, 2}, Case{-1.5f, -2}}) {
        // Turns the wanted local x back into a screen x: 10.5 gives (1.3125 + 1) / 2 = 1.15625.
        // Values beyond 1 lie off the screen but still project linearly.
        const float screenX = (c.localX / 8.0f + 1.0f) / 2.0f;
        const TexturePixel corner = TextureUtils::ScreenPosToTextureCoordinateByBottonLeft(
            &camera, picture, {screenX, 0.5f, 10.0f}, 1.0f);
        EXPECT_EQ(corner, (TexturePixel{c.pixel, 0})) << c.localX;
        const TexturePixel centred = TextureUtils::ScreenPosToTextureCoordinateByCenter(
            &camera, picture, 101, 51, {screenX, 0.5f, 10.0f}, 1.0f);
        // Half the odd size is taken in whole numbers, 101 / 2 = 50 and 51 / 2 = 25, so local 10.5
        // ends at pixel 60.
        EXPECT_EQ(centred, (TexturePixel{c.pixel + 50, 25})) << c.localX;
    }
    // Without a camera the answer is the middle of the picture.
    EXPECT_EQ(TextureUtils::ScreenPosToTextureCoordinateByCenter(nullptr, picture, 100, 60, {}, 100.0f),
              (TexturePixel{50, 30}));
}

TEST(TextureUtilsTest, TheRevealTextureColoursItsValidPointsOnly) {
    const std::vector<Point> points = {Point(0, 0), Point(2, 1), Point(1, 1), Point(5, 0), Point(0, 1)};
    // Both corners belong to the box, so it is 12 - 10 + 1 = 3 wide and 21 - 20 + 1 = 2 high. The
    // points count from its lower corner: (2, 1) is index 2 + 1 * 3 = 5.
    auto texture = TextureUtils::CreateTextureByColorList({10, 20}, {12, 21}, points, 4);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetWrapMode(), engine::TextureWrapMode::Clamp);
    const engine::Color32 clear{0, 0, 0, 0};
    const engine::Color32 base = ColorSpaceConstant::baseColor;
    // (5, 0) lies beyond the box; (0, 1) is past validPt.
    EXPECT_EQ(texture->GetPixels32(), (std::vector<engine::Color32>{base, clear, clear, clear, base, base}));

    // A valid count of 0 overrules the five points passed in, and the 4 x 4 texture stays clear.
    auto empty = TextureUtils::CreateTextureByColorList({0, 0}, {3, 3}, points, 0);
    for (const engine::Color32& pixel : empty->GetPixels32()) EXPECT_EQ(pixel, clear);
}

TEST(TextureUtilsTest, TheWhiteMaskAndTheTilesFollowTheLineArtAndTheFillState) {
    auto lineArt = engine::Texture2D::Create(2, 2);
    lineArt->SetPixels32(
        std::vector<engine::Color32>{{0, 0, 0, 255}, {0, 0, 0, 0}, {9, 9, 9, 100}, {0, 0, 0, 250}});
    auto plain = TextureUtils::CreateWhiteTexFromLineArt(lineArt.get());
    // The grey follows the line's alpha, not its colour: alpha 100 gives 255 - 100 = 155. Alpha
    // 250 would give 5 but comes out as 10, as does 255.
    EXPECT_EQ(plain->GetPixels32(),
              (std::vector<engine::Color32>{
                  {10, 10, 10, 255}, {255, 255, 255, 255}, {155, 155, 155, 255}, {10, 10, 10, 255}}));
    auto masked =
        TextureUtils::CreateWhiteTexFromLineArt(lineArt.get(), [](int index) { return index == 1; });
    // Index 1 is pixel (1, 0) in a picture 2 wide. A filled pixel loses its alpha and keeps white
    // in its colour channels.
    EXPECT_EQ(masked->GetPixel32(1, 0), (engine::Color32{255, 255, 255, 0}));
    EXPECT_EQ(masked->GetPixel32(0, 0).a, 255);

    auto tile = engine::Texture2D::Create(2, 3);
    std::vector<engine::Color32> tilePixels;
    // Red holds the pixel's own index, so a tiled pixel shows which tile pixel it came from.
    for (int i = 0; i < 6; ++i) tilePixels.push_back({static_cast<std::uint8_t>(i), 0, 0, 255});
    tile->SetPixels32(tilePixels);
    auto square = TextureUtils::CreateTileSquareTextureByTexture(tile.get(), 100, 50);
    EXPECT_EQ(square->Width(), 100);
    // Without a fill test, 100 by 50 comes out as a square of 100; with one, the 4 by 5 further
    // down keeps its height.
    EXPECT_EQ(square->Height(), 100);
    EXPECT_EQ(square->GetPixel32(5, 7).r, 1 + 1 * 2) << "tile pixel (5 mod 2, 7 mod 3)";
    auto tiled = TextureUtils::CreateTileSquareTextureByTexture(tile.get(), 4, 5,
                                                                [](int index) { return index == 6; });
    EXPECT_EQ(tiled->Height(), 5);
    // Index 6 is pixel (2, 1) at width 4. It takes tile pixel (0, 1), whose index and red value
    // are 2.
    EXPECT_EQ(tiled->GetPixel32(2, 1), (engine::Color32{2, 0, 0, 0})) << "filled: clear, colour kept";
    EXPECT_EQ(tiled->GetPixel32(3, 4).a, 255);
}

TEST(TextureUtilsTest, SolidBuildersHaveTheirSizesAndColours) {
    EXPECT_EQ(TextureUtils::CreateTransSquareTex(3)->GetPixel32(2, 2), (engine::Color32{0, 0, 0, 0}));
    auto white = TextureUtils::CreateWhiteTex(4, 2);
    EXPECT_EQ(white->Width(), 4);
    EXPECT_EQ(white->GetPixel32(3, 1), (engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(TextureUtils::GetTansTexColor32(3, 2).size(), 6U);
    EXPECT_EQ(TextureUtils::GetRandomColorTable(5).size(), 5U);
}

class CacheManagerTest : public TextureTest {};

TEST_F(CacheManagerTest, ALocalPngBecomesTheImagesSpriteAndAMissingOneFetches) {
    WriteFile(P() + "/theme.png", Png(6, 4, 3));
    WriteFile(P() + "/junk.png", {'x'});
    auto& manager = world.CreateObject("Cache").AddComponent<CacheManager>();
    // The component is already the shared instance here, although no frame has run since it was
    // added.
    EXPECT_EQ(CacheManager::instance.Get(), &manager);
    auto& image = world.CreateObject("Image").AddComponent<engine::UiImage>();

    int fetches = 0;
    engine::SpriteRef cached;
    manager.LoadTexture(
        "theme", "ignored", &image, [&] { ++fetches; }, [&](engine::SpriteRef s) { cached = s; });
    // LoadTexture has set the sprite by the time it returns; no tick lies between.
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(image.GetSprite()->name, "theme");
    EXPECT_EQ(image.GetSprite()->texture.width, 6);
    EXPECT_EQ(cached, image.GetSprite());
    EXPECT_EQ(fetches, 0);

    const engine::SpriteRef before = image.GetSprite();
    // An absent file and names with a path in them end alike: the fetch callback runs and the
    // image keeps its sprite.
    for (const std::string name : {"missing", "../theme", "a/b"}) {
        manager.LoadTexture(name, "", &image, [&] { ++fetches; }, {});
        EXPECT_EQ(image.GetSprite(), before) << name;
    }
    EXPECT_EQ(fetches, 3);

    std::shared_ptr<engine::Texture2D> texture;
    EXPECT_TRUE(CacheManager::LoadFromLocal(P() + "/junk.png", texture)) << "found, if undecodable";
    // The result says whether the file was found, not whether it decoded. Undecodable bytes leave
    // an 8 x 8 texture, the size that ValidateTexture refuses.
    EXPECT_EQ(texture->Width(), 8);
    EXPECT_FALSE(CacheManager::LoadFromLocal(P() + "/none.png", texture));
    // The variable still held the texture from the call above; a missing file must reset it.
    EXPECT_EQ(texture, nullptr);

    auto named = engine::Texture2D::Create(5, 5);
    named->SetName("own");
    // The texture's own name serves when none is given, and a given name goes before it.
    EXPECT_EQ(CacheManager::Texture2DToSprite(named)->name, "own");
    EXPECT_EQ(CacheManager::Texture2DToSprite(named, "given")->name, "given");
    EXPECT_EQ(CacheManager::Texture2DToSprite(nullptr), nullptr);
}

}  // namespace
