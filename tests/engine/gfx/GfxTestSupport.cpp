/*
 * Implements the shared fixture and the golden-image comparison of the renderer tests. A fixture's
 * device and world are built together and torn down in reverse. Images pass through one pixel
 * format on reading, so a screen and a stored PNG can be compared byte by byte, and the largest
 * difference decides the result.
 */
#include "tests/engine/gfx/GfxTestSupport.h"

#include "engine/io/Io.h"

#include <cstdio>
#include <cstdlib>

namespace engine::gfxtest {

// Without the variable the path is relative, so the tests must then run from the folder that
// contains tests/data.
std::filesystem::path DataDir() {
    const char* env = std::getenv("GAME_TEST_DATA");
    return std::filesystem::path(env ? env : "tests/data") / "gfx";
}

Result<Image> ReadPng(const std::filesystem::path& path) {
    auto bytes = io::ReadBytes(path);
    if (!bytes) return bytes.GetError();
    auto image = DecodePng(*bytes);
    if (!image) return image.GetError();
    // Whatever format the PNG decodes to, callers get RGBA32; a different format would count as a
    // mismatch in MaxChannelDifference.
    return ConvertImage(*image, PixelFormat::RGBA32);
}

Status WritePng(const Image& image, const std::filesystem::path& path) {
    auto png = EncodePng(image);
    if (!png) return png.GetError();
    return io::WriteBytes(path, *png);
}

int MaxChannelDifference(const Image& a, const Image& b) {
    // A format mismatch returns 256 as well, more than two bytes can differ by. The check also
    // keeps the loop below within b's pixels.
    if (a.width != b.width || a.height != b.height || a.format != b.format) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
    return worst;
}

::testing::AssertionResult MatchesGolden(const Image& actual, const std::string& name, int tolerance) {
    const auto goldenPath = DataDir() / (name + ".png");
    // Only the exact value "1" rewrites; "0" or an empty value still compares.
    if (const char* update = std::getenv("GAME_UPDATE_GOLDENS"); update && std::string(update) == "1") {
        if (Status written = WritePng(actual, goldenPath); !written)
            return ::testing::AssertionFailure() << written.GetError().Message();
        return ::testing::AssertionSuccess();
    }
    auto golden = ReadPng(goldenPath);
    if (!golden) return ::testing::AssertionFailure() << golden.GetError().Message();
    const int difference = MaxChannelDifference(actual, *golden);
    if (difference <= tolerance) return ::testing::AssertionSuccess();
    // The write's result is dropped on purpose: the mismatch is reported either way.
    const auto actualPath = std::filesystem::temp_directory_path() / ("gfx-actual-" + name + ".png");
    (void)WritePng(actual, actualPath);
    return ::testing::AssertionFailure() << name << ": differs from the golden by " << difference
                                         << " (tolerance " << tolerance << "); actual in " << actualPath;
}

void HeadlessTest::SetUp() {
    auto created = GraphicsDevice::CreateHeadless(ScreenWidth(), ScreenHeight());
    // A failed assertion leaves SetUp with device and world null; TearDown still runs and copes
    // with that.
    ASSERT_TRUE(created) << created.GetError().Message();
    device = std::move(created.Value());
    world = std::make_unique<World>(ClockMode::Virtual);
    InstallRenderHooks(*world, *device);
}

void HeadlessTest::TearDown() {
    // The world goes first because its render hooks use the device. A target that a test left
    // active is let go before the device is destroyed.
    world.reset();
    RenderTexture::SetActive(nullptr);
    device.reset();
}

Camera& HeadlessTest::AddCamera(float orthographicSize, Color background, const char* name) {
    Object& object = world->CreateObject(name);
    object.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = object.AddComponent<Camera>();
    camera.SetOrthographicSize(orthographicSize);
    camera.SetBackgroundColor(background);
    return camera;
}

std::shared_ptr<Texture2D> QuadrantTexture(int w, int h) {
    auto texture = Texture2D::Create(w, h, TextureFormat::RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row 0 is the bottom: red and green below, blue and yellow above. Four different
            // colours make a flip on either axis visible; with an odd size the right and top parts
            // are one pixel larger.
            const bool right = x >= w / 2, top = y >= h / 2;
            Color32 c = !right && !top  ? Color32{220, 40, 40, 255}
                        : right && !top ? Color32{40, 200, 60, 255}
                        : !right && top ? Color32{40, 80, 220, 255}
                                        : Color32{240, 220, 40, 255};
            texture->SetPixel32(x, y, c);
        }
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    return texture;
}

}  // namespace engine::gfxtest
