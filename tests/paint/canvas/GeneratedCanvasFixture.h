#pragma once
// A canvas of a generated picture on a bare object, in a world on the virtual clock with input: no
// package, no load chain, the pixel model filled straight from the generator. The no-space page
// and the painted-picture records are recorded.

#include "core/NoneSpaceTipPage.h"
#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/fill/PaintedPictureRecords.h"
#include "tests/paint/canvas/PaintFixtures.h"
#include "tools/picturegen/PictureGen.h"

#include <gtest/gtest.h>

#include <vector>

namespace paint_testing {

class RecordingNoneSpacePage final : public NoneSpaceTipPage {
public:
    void ShowNoneSpaceTip(int textId) override { shown.push_back(textId); }
    std::vector<int> shown;
};

class GeneratedCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", temp.Path().string());
        owner.Provide<NoneSpaceTipPage>(noSpace);
        owner.Provide<PaintedPictureRecords>(records);
        input.Attach(world);
    }
    void TearDown() override {
        world.DestroyAllObjects();
        input.Detach();
        engine::ResetProcessState();
    }

    CardMaskController& Canvas(const picturegen::PictureSpec& spec, int selected) {
        engine::Result<picturegen::Picture> picture = picturegen::Generate(spec);
        EXPECT_TRUE(picture);
        engine::Result<ArtRawData> art = ArtRawData::Parse(picture->resultJson);
        EXPECT_TRUE(art);
        auto& canvas = world.CreateObject("Canvas").AddComponent<CardMaskController>();
        EXPECT_TRUE(canvas.fill.Load(std::move(*art), picture->regionMap, {}));
        canvas.texWidth = spec.width;
        canvas.texHeight = spec.height;
        canvas.cardVO.id = spec.id;
        canvas.cardVO.categoryId = "test";
        canvas.cardName = spec.id;
        canvas.SetSelectedColorIndex(selected);
        return canvas;
    }

    TempFolder temp;
    engine::EngineServices owner;
    engine::World world{engine::ClockMode::Virtual};
    engine::Input input;
    RecordingNoneSpacePage noSpace;
    InMemoryPaintedPictureRecords records;
};

}  // namespace paint_testing
