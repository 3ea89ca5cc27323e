#pragma once
// Shared pieces of the renderer tests: a headless device per test, PNG files and golden images.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"

namespace engine::gfxtest {

[[nodiscard]] std::filesystem::path DataDir();
[[nodiscard]] Result<Image> ReadPng(const std::filesystem::path& path);
[[nodiscard]] Status WritePng(const Image& image, const std::filesystem::path& path);

// Compares with the golden tests/data/gfx/<name>.png, allowing `tolerance` per channel.
// GAME_UPDATE_GOLDENS=1 rewrites the golden instead. A mismatch leaves the actual image in the
// temp folder and names it in the failure.
[[nodiscard]] ::testing::AssertionResult MatchesGolden(const Image& actual, const std::string& name,
                                                       int tolerance = 3);
// Largest per-channel difference between two images of one size (255 + 1 on a size mismatch).
[[nodiscard]] int MaxChannelDifference(const Image& a, const Image& b);

// A headless device of the given screen size and a world, per test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    [[nodiscard]] virtual int ScreenWidth() const { return 128; }
    [[nodiscard]] virtual int ScreenHeight() const { return 128; }

    // A camera object at (0, 0, -10) looking down +z with the given orthographic size.
    Camera& AddCamera(float orthographicSize, Color background = Color::Black(), const char* name = "Camera");
    // Runs one whole frame (updates, render hook, present).
    void Frame() { world->Tick(); }

    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<World> world;
};

// A texture of w x h with a colour per quadrant-ish pattern, for sprites that must show orientation.
[[nodiscard]] std::shared_ptr<Texture2D> QuadrantTexture(int w, int h);

}  // namespace engine::gfxtest
