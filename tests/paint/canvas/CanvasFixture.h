#pragma once
// A world on the virtual clock with its own service owner and worker pool, the built-in picture
// zips as the package source (wrapped so a test can delay, fail or alter a package), and a
// recording palette strip.

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/threads/WorkerPool.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/ZipPicturePackages.h"
#include "tests/paint/canvas/PaintFixtures.h"
#include "tools/picturegen/PictureGen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace paint_testing {

// Forwards to the built-in zips after an optional delay on scaled time; a file can be hidden,
// replaced or the whole package failed.
class ShapedPackages final : public PicturePackages {
public:
    explicit ShapedPackages(PicturePackages& inner) : m_inner(inner) {}
    double delaySeconds = 0.0;
    bool failPackage = false;
    std::map<std::string, std::string> replaced;  // file name -> content
    std::vector<std::string> hidden;
    int requests = 0;
    // Every file of the package `id` replaced by the made picture's.
    void ReplaceWith(const std::string& id, const picturegen::Picture& picture) {
        const auto png = [](const engine::Image& image) {
            auto bytes = engine::EncodePng(image);
            return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        };
        replaced[id + "_region.png"] = png(picture.regionMap);
        replaced[id + "_la.png"] = png(picture.lineArt);
        replaced[id + "_finial.png"] = png(picture.finalImage);
        replaced["result.json"] = picture.resultJson;
    }
    void Reset() {
        delaySeconds = 0.0;
        failPackage = false;
        replaced.clear();
        hidden.clear();
    }

    engine::Task<PackageFile> LoadPackageFile(std::string packageName, std::string fileName) override {
        ++requests;
        if (delaySeconds > 0.0) {
            co_await engine::WaitSeconds(delaySeconds);
            delaySeconds = 0.0;
        }
        if (failPackage) co_return PackageFile{PackageFileStatus::PackageFailed, {}, "download failed"};
        for (const std::string& name : hidden) {
            if (name == fileName) co_return PackageFile{PackageFileStatus::FileMissing, {}, "no " + fileName};
        }
        if (auto found = replaced.find(fileName); found != replaced.end())
            co_return PackageFile{
                PackageFileStatus::Loaded, {found->second.begin(), found->second.end()}, {}};
        engine::Task<PackageFile> inner = m_inner.LoadPackageFile(packageName, fileName);
        co_return co_await std::move(inner);
    }

private:
    PicturePackages& m_inner;
};

class RecordingPalette final : public CanvasPalette {
public:
    CardMaskController* canvas = nullptr;
    int created = 0;
    int defaultSelections = 0;
    bool whiteReadyAtDefault = false;
    bool fillDictReadyAtDefault = false;
    void SetPaletteProgress(const std::map<int, float>& progress) override { lastProgress = progress; }
    void CreatePalette(const ArtRawData& artData) override {
        ++created;
        firstId = artData.palatte.empty() ? 0 : artData.palatte.front().id;
    }
    void SetDefaultSelectedBlock(int /*position*/) override {
        ++defaultSelections;
        whiteReadyAtDefault = canvas->HasFinishStep(CardMaskController::LoadingStep::InitWhite);
        fillDictReadyAtDefault = canvas->HasFinishStep(CardMaskController::LoadingStep::InitFillDict);
        canvas->SetSelectedColorIndex(firstId);
    }
    std::map<int, float> lastProgress;
    int firstId = 0;
};

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", (temp.Path() / "data").string());
        pool.SetDrainMode(engine::DrainMode::WaitForAll);
        pool.AttachTo(world.Hooks());
        owner.Provide(pool);
        owner.Provide<PicturePackages>(shaped);
    }
    void TearDown() override {
        world.DestroyAllObjects();
        pool.WaitIdle();
        pool.DrainCompletions();
        pool.Detach();
        owner.Clear();
        engine::ResetProcessState();
    }

    // A canvas object as the factory makes it, with the recording palette.
    CardMaskController& MakeCanvas(const CardVO& picture) {
        engine::Object* object = CardFactory::CreateCardMask(&picture);
        EXPECT_NE(object, nullptr);
        auto* canvas = object->GetComponent<CardMaskController>();
        canvas->palette = &palette;
        palette.canvas = canvas;
        return *canvas;
    }

    // Frames until the condition holds; real time passes too, for the worker threads.
    bool TickUntil(const std::function<bool()>& done, int maxFrames = 2000,
                   const std::function<void()>& eachFrame = {}) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            world.Tick();
            if (eachFrame) eachFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    // A phone-sized headless screen (540x960); with `render` the world's frames draw into it.
    void OpenScreen(bool render) {
        auto created = engine::GraphicsDevice::CreateHeadless(540, 960);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        if (render) hooks = engine::InstallRenderHooks(world, *device);
    }

    // A catalogue record with only what the canvas reads.
    [[nodiscard]] static CardVO Picture(std::string id, std::string categoryId, ImageFillType kind) {
        CardVO card;
        card.id = std::move(id);
        card.categoryId = std::move(categoryId);
        card.fillType = std::to_string(static_cast<int>(kind));
        return card;
    }
    [[nodiscard]] static CardVO Apple() { return Picture("apple", "food", ImageFillType::Normal_Gradient); }

    TempFolder temp;
    engine::EngineServices owner;
    engine::World world{engine::ClockMode::Virtual};
    engine::WorkerPool pool{2};
    std::unique_ptr<engine::GraphicsDevice> device;
    engine::RenderHooks hooks;
    ZipPicturePackages builtIn{ZipPicturePackages::BuiltInRoot(), nullptr};
    ShapedPackages shaped{builtIn};
    RecordingPalette palette;
};

}  // namespace paint_testing
