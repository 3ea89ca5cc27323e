#pragma once
// The painting page on a world of the virtual clock: UI types and the page templates, tweens,
// the built-in picture zips (which a test may fail or alter), a worker pool, a popup queue with the leave
// popup's row, a catalogue stand-in for the global configuration, and a page below the painting page to go
// back to.

#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"
#include "engine/Module.h"
#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scroller/Scroller.h"
#include "engine/threads/WorkerPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "paint/Module.h"
#include "paint/canvas/ZipPicturePackages.h"
#include "paint/page/LoadingChecker.h"
#include "paint/ui/PaletteController.h"
#include "paint/ui/UIPaint.h"
#include "tests/paint/canvas/CanvasFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/LocalLanguageManager.h"
#include "ui/Module.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace paint_testing {

class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") {}
};

class PaintPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", (temp.Path() / "data").string());
        engine::UiScreen::SetSize(kWidth, kHeight);
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        input.Attach(*world);
        engine::RegisterUiTypes();
        engine::RegisterScrollerTypes();
        if (PaintModule().registerTypes) PaintModule().registerTypes();
        RegisterLocalisationTypes();  // the templates' labels name their language table rows
        pool.SetDrainMode(engine::DrainMode::WaitForAll);
        pool.AttachTo(world->Hooks());
        services.Provide(pool);
        services.Provide<PicturePackages>(shaped);
        services.Provide<CatalogueSource>(catalogue);
        services.Provide<PlayerPrefSources>(sources);
        engine::Object& cameraObject = world->CreateObject("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>().SetOrthographicSize(8.0f);
        popups = &world->CreateObject("PopUpManager").AddComponent<PopUpManager>();
        PopupConfig leave;
        leave.type = PopUpType::Detainment;
        leave.priority = 1;
        leave.scene = "-1";
        leave.templatePath = "UI/Popups/UIDetainment";
        popups->InitData({leave});
        services.Provide<PopupQueue>(*popups);
        UIPage::ShowPage<UIMainMenu>();
    }
    void TearDown() override {
        engine::ResetProcessState();
        world->DestroyAllObjects();
        pool.WaitIdle();
        pool.DrainCompletions();
        pool.Detach();
        services.Clear();
        input.Detach();
        tweens.reset();
        world.reset();
        engine::ResetProcessState();
    }

    // Frames until the condition holds; real time passes too, for the worker threads.
    bool TickUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            world->Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    void Seconds(double seconds) {
        const double end = world->Time().time + seconds;
        while (world->Time().time < end) world->Tick();
    }

    static CardVO Picture(const std::string& id) {
        CardVO card;
        card.id = id;
        card.uid = "1001";
        card.categoryId = "4";
        return card;
    }
    // The record a card of category 4 opens its picture with.
    static CardVO CardRecord(const std::string& id) {
        CardVO card;
        card.id = id;
        card.categoryId = "4";
        return card;
    }
    // Opens the picture as the game does and waits until the strip has picked its colour.
    UIPaint& Open(const std::string& id) {
        VantrelManager::ShowPaint(CardRecord(id));
        auto* page = UIPage::TryGetUIPage<UIPaint>();
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(TickUntil([page] {
            CardMaskController* canvas = page->Cmc();
            return canvas && canvas->IsReady() && canvas->SelectedColorIndex() != 0 && page->Palette() &&
                   !page->Palette()->cellList.empty();
        }));
        return *page;
    }
    [[nodiscard]] int CanvasCount() const {
        int count = 0;
        for (CardMaskController* canvas : world->FindObjectsOfType<CardMaskController>())
            if (!canvas->GetObject()->IsDestroyPending()) ++count;
        return count;
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    test_support::TempFolder temp;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    engine::Input input;
    engine::WorkerPool pool{2};
    ZipPicturePackages builtIn{ZipPicturePackages::BuiltInRoot(), nullptr};
    ShapedPackages shaped{builtIn};
    InMemoryCatalogue catalogue;
    InMemoryPlayerPrefSources sources;
    PopUpManager* popups = nullptr;
    engine::EngineServices services;
};

}  // namespace paint_testing
