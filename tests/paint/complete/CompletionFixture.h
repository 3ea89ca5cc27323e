#pragma once
// The canvas fixture with a headless graphics device and tweens, for the completion sequence:
// opening a built-in picture (or a made one in its place), filling regions as taps would, and
// the offline account that keeps the completion lists.

#include "core/FileHelper.h"
#include "data/account/OfflineAccountManager.h"
#include "engine/fx/Fx.h"
#include "engine/gfx/Gfx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "tests/paint/canvas/CanvasFixture.h"
#include "tools/picturegen/PictureGen.h"
#include "ui/LocalLanguageManager.h"

#include <algorithm>

namespace paint_testing {

class CompletionTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        OpenScreen(false);
        tweens = std::make_unique<engine::TweenManager>(world);
        engine::RegisterUiTypes();          // the completion and tutorial end pages' templates
        engine::RegisterFxTemplateTypes();  // the finishing burst
        RegisterLocalisationTypes();        // the completion page's labels
        account = &world.CreateObject("OfflineAccountManager").AddComponent<OfflineAccountManager>();
        engine::Object& cameraObject = world.CreateObject("DragCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        dragCamera = &cameraObject.AddComponent<engine::Camera>();
        dragCamera->SetOrthographicSize(9.0f);
    }
    void TearDown() override {
        world.DestroyAllObjects();
        world.Tick();
        tweens.reset();
        CanvasTest::TearDown();
        engine::RenderTexture::SetActive(nullptr);
    }

    // The package "apple" replaced by a made grid picture of columns x rows regions.
    void UseGridPicture(int columns, int rows) {
        auto picture = picturegen::Generate(picturegen::GridSpec("apple", 256, 256, columns, rows, 4));
        ASSERT_TRUE(picture) << picture.GetError().Message();
        shaped.ReplaceWith("apple", *picture);
    }

    CardMaskController& OpenReady(const CardVO& picture) {
        CardMaskController& canvas = MakeCanvas(picture);
        canvas.BeginCanvas(picture, true);
        EXPECT_TRUE(TickUntil([&] {
            return canvas.IsReady() && canvas.HasFinishStep(CardMaskController::LoadingStep::InitWhite) &&
                   canvas.SelectedColorIndex() != 0;
        }));
        return canvas;
    }

    // Fills regions [from, from + count) from their label points in list order, as taps would;
    // count < 0: to the end.
    static void FillRegions(CardMaskController& canvas, int count = -1, int from = 0) {
        const ArtRawData& art = *canvas.fill.artData;
        const size_t end = count < 0 ? art.regions.size() : static_cast<size_t>(from + count);
        for (size_t i = static_cast<size_t>(from); i < end && i < art.regions.size(); ++i) {
            const ArtRegion& region = art.regions[i];
            const IntPoint point = region.ConvertedCenterPoint(canvas.texHeight);
            QuilletSpace::Point minPoint(4096, 4096), maxPoint(0, 0);
            int pixels = 0;
            ASSERT_TRUE(canvas.fill.DoFillAlgorithm(point.x, point.y, minPoint, maxPoint, pixels))
                << region.uid;
            canvas.fill.opProgress.AddStep(region.uid, point.x, point.y);
            ++canvas.tap.paintedNum;
        }
    }

    [[nodiscard]] static std::filesystem::path ThumbnailFile(std::string_view id) {
        return FileHelper::ColorThumbnailPathForCard(id);
    }

    std::unique_ptr<engine::TweenManager> tweens;
    OfflineAccountManager* account = nullptr;
    engine::Camera* dragCamera = nullptr;  // the painting camera of the main scene
};

}  // namespace paint_testing
