// The region tool's component on its picture object: a press through the world pointer
// dispatcher fills the region under it, and the processing run stores the record.

#include "core/FileHelper.h"
#include "core/PathConstant.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"
#include "imaging/tools/CardMetaManager.h"
#include "imaging/tools/ImageProcesser.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using engine::Color32;

namespace {

// 40 x 20 white picture split by a black column at x = 20, framed.
std::shared_ptr<engine::Texture2D> TwoRooms() {
    auto texture = engine::Texture2D::Filled(40, 20, Color32::White());
    for (int x = 0; x < 40; ++x)
        texture->SetPixel32(x, 0, Color32::Black()), texture->SetPixel32(x, 19, Color32::Black());
    for (int y = 0; y < 20; ++y) {
        texture->SetPixel32(0, y, Color32::Black());
        texture->SetPixel32(39, y, Color32::Black());
        texture->SetPixel32(20, y, Color32::Black());
    }
    texture->SetName("rooms_la");
    return texture;
}

struct Scene {
    engine::World world;
    std::shared_ptr<engine::Texture2D> texture = TwoRooms();
    QuilletSpace::ImageProcesser* tool = nullptr;

    Scene() {
        engine::Object& picture = world.CreateObject("Picture");
        picture.AddComponent<engine::SpriteRenderer>().SetSprite(
            engine::Sprite::Create(texture, {0, 0, 40, 20}, {0.5f, 0.5f}, 100.0f));
        picture.AddComponent<engine::BoxCollider2D>().SetSize({0.4f, 0.2f});
        tool = &picture.AddComponent<QuilletSpace::ImageProcesser>();
        world.Tick();
    }
};

}  // namespace

TEST(ImageProcesserTest, PressOnThePictureFillsTheRegionUnderIt) {
    Scene scene;
    ASSERT_EQ(scene.tool->curTex, scene.texture);
    EXPECT_FLOAT_EQ(scene.tool->unitsToPixels, 100.0f);
    // No camera: the dispatcher takes the screen point as the world point. (-0.1, 0) is the
    // middle of the left room: pixel (10, 10).
    engine::WorldPointerDispatcher pointer(scene.world);
    pointer.Press(0, {-0.1f, 0.0f});
    pointer.Release(0, {-0.1f, 0.0f});
    EXPECT_EQ(scene.texture->GetPixel32(10, 10).a, 0) << "filled and cleared";
    EXPECT_NE(scene.texture->GetPixel32(10, 10).r + scene.texture->GetPixel32(10, 10).g +
                  scene.texture->GetPixel32(10, 10).b,
              255 * 3);
    EXPECT_EQ(scene.texture->GetPixel32(30, 10), Color32::White()) << "the other room";
    EXPECT_EQ(scene.texture->GetPixel32(20, 10), Color32::Black()) << "the wall";
    // Far outside the picture the press misses the collider and nothing happens.
    pointer.Press(1, {5.0f, 5.0f});
    EXPECT_EQ(scene.texture->GetPixel32(30, 10), Color32::White());
    // A local point beyond the texture clamps to its edge.
    EXPECT_EQ(scene.tool->PixelOfLocalPoint({1.0f, -1.0f, 0}), (std::pair<int, int>{39, 0}));
}

TEST(ImageProcesserTest, ProcessingStoresTheRecordAndMarksSeeds) {
    test_support::TempFolder temp;
    engine::ResetProcessState();
    engine::Settings::Instance().Set("folders.appData", temp.Path().string());
    QuilletSpace::CardMetaManager::ResetInstance();
    Scene scene;
    auto task = scene.tool->StartTask(scene.tool->ProcessCard());
    for (int frame = 0; frame < 4; ++frame) scene.world.Tick();
    ASSERT_NE(scene.tool->rm, nullptr);
    ASSERT_TRUE(scene.tool->rm->Regions());
    ASSERT_EQ(scene.tool->rm->Regions()->size(), 2u);
    const QuilletSpace::ColorRegion& left = scene.tool->rm->Regions()->front();
    EXPECT_EQ(left.seedPos, QuilletSpace::Point(10, 9));  // centroid of x 1..19, y 1..18
    EXPECT_EQ(left.diameter, 2 * (9 - 1));
    EXPECT_EQ(scene.texture->GetPixel32(10, 9), (Color32{0, 255, 0, 255})) << "seed inside: green";
    const std::string path = FileHelper::TempMetaFilePathForCard("rooms");
    engine::Result<engine::io::Bytes> stored = engine::io::ReadBytes(path);
    ASSERT_TRUE(stored) << path;
    engine::Result<QuilletSpace::CardMetaInfo> record = QuilletSpace::CardMetaInfo::Deserialize(*stored);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "rooms");
    EXPECT_EQ(record->regions->size(), 2u);

    // A second run on the same picture takes the stored regions instead of searching again.
    QuilletSpace::CardMetaManager::ResetInstance();
    Scene again;
    auto second = again.tool->StartTask(again.tool->ProcessCard());
    for (int frame = 0; frame < 4; ++frame) again.world.Tick();
    EXPECT_NE(QuilletSpace::CardMetaManager::Instance().GetCardMetaInfoFormDic("rooms"), nullptr);
    ASSERT_TRUE(again.tool->rm && again.tool->rm->Regions());
    EXPECT_EQ(again.tool->rm->Regions()->size(), 2u);
    QuilletSpace::CardMetaManager::ResetInstance();
    engine::ResetProcessState();
}
