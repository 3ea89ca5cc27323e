// The UI root's hierarchy, its one event system, rebuilding after destruction, the cache-clearing
// task, the screen measurements, and the on-screen test it answers for core.

#include "UiTestSupport.h"

#include "ui/Services.h"

#include "core/CommonUtil.h"

#include "engine/core/Settings.h"
#include "engine/gfx/Gfx.h"

namespace ui_test {
namespace {

class UIRootTest : public PageTest {};

TEST_F(UIRootTest, BuildsOneHierarchyWithThreeLayersAndOneEventSystem) {
    engine::Object& old = world->CreateObject("EventSystem");
    old.AddComponent<engine::EventSystem>();
    UIRoot& root = UIRoot::Instance();
    EXPECT_EQ(&UIRoot::Instance(), &root);
    engine::Object& object = *root.GetObject();
    EXPECT_EQ(object.Name(), "UIRoot");
    EXPECT_EQ(object.Layer(), UIRoot::kUiLayer);
    auto* canvas = object.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetRenderMode(), engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->SortingOrder(), 10);
    EXPECT_EQ(canvas->WorldCamera().object.Get(), root.uiCamera());
    auto* camera = root.uiCamera()->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->CullingMask(), 32u);
    EXPECT_EQ(camera->ClearFlags(), engine::CameraClearFlags::Depth);
    EXPECT_EQ(root.referenceResolution(), (engine::Vector2{1242, 2208}));
    EXPECT_FALSE(root.WideScreen());

    const struct {
        UILayer layer;
        const char* name;
        int order;
    } layers[] = {{UILayer::Normal, "NormalRoot", 0},
                  {UILayer::Fixed, "FixedRoot", 250},
                  {UILayer::Popup, "PopupRoot", 500}};
    for (const auto& l : layers) {
        engine::Object* layer = root.LayerRoot(l.layer);
        ASSERT_NE(layer, nullptr) << l.name;
        EXPECT_EQ(layer->Name(), l.name);
        EXPECT_EQ(layer->Parent(), &object);
        EXPECT_TRUE(layer->GetComponent<engine::Canvas>()->OverrideSorting());
        EXPECT_EQ(layer->GetComponent<engine::Canvas>()->SortingOrder(), l.order);
    }
    // The old dispatcher went at once; the one left is the root's.
    EXPECT_EQ(world->FindObjectsOfType<engine::EventSystem>().size(), 1u);
    EXPECT_EQ(engine::EventSystem::Current()->GetObject()->Parent(), &object);

    // Layout passes leave the canvas where its camera sees it.
    Frames(3);
    const float z = object.GetTransform().Position().z;
    Frames(3);
    EXPECT_FLOAT_EQ(object.GetTransform().Position().z, z);

    // Destroyed, the next read builds a new one.
    world->Destroy(object);
    Frames(1);
    EXPECT_EQ(UIRoot::Existing(), nullptr);
    EXPECT_NE(&UIRoot::Instance(), nullptr);
    EXPECT_EQ(world->FindObjectsOfType<engine::EventSystem>().size(), 1u);
}

TEST_F(UIRootTest, ClearingTheCacheGoesOnePicturePerFrameAndRemembersWhereItStopped) {
    std::vector<std::string> completed{"a", "b"};
    std::vector<std::string> painted{"p"};
    std::vector<std::string> removed, opFiles;
    UIRoot::CacheSources sources;
    sources.completedIds = [&completed] { return completed; };
    sources.paintedIds = [&painted] { return painted; };
    sources.isVersionCached = [](const std::string& package) { return package != "b"; };
    sources.removeCachedVersions = [&removed](const std::string& package) { removed.push_back(package); };
    sources.removeOpFile = [&opFiles](const std::string& id) { opFiles.push_back(id); };
    sources.thumbnailPackage = [](const std::string& id) { return id + "_thumb"; };
    sources.colorThumbnailExists = [](const std::string&) { return true; };
    UIRoot& root = UIRoot::Instance();
    int done = 0;
    (void)root.StartTask(root.ClearCache(sources, [&done] { ++done; }));
    EXPECT_EQ(opFiles, (std::vector<std::string>{"a"}));  // the first step runs at once
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(opFiles, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"a", "p_thumb"}));
    // Nothing new: the second run calls back in the frame it starts.
    (void)root.StartTask(root.ClearCache(sources, [&done] { ++done; }));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(root.complelteIndex(), 2);
    EXPECT_EQ(root.paintedIndex(), 1);
}

TEST(ScreenUtilsTest, TheTabletLayoutStartsAboveSixPointNineInches) {
    // 160 dpi: the diagonal in inches is the pixel diagonal over 160.
    EXPECT_NEAR(ScreenUtils::ScreenDiagonal(672, 896, 0), 7.0f, 1e-4f);
    EXPECT_TRUE(ScreenUtils::IsPadDesignDevice(7.0f));
    EXPECT_FALSE(ScreenUtils::IsPadDesignDevice(6.9f));
    EXPECT_NEAR(ScreenUtils::ScreenDiagonal(1080, 1920, 440), 5.006f, 1e-3f);
    // A 1024 x 2048 portrait picture on a 1080 x 2160 phone: fitted by width.
    const float size = ScreenUtils::GameCameraOrthoSize(1024, 2048, 100, 1080, 2160, false);
    const float areaAspect = 680.0f / 1580.0f;
    EXPECT_NEAR(size, 2048.0f / 100 * 0.5f * (0.5f / areaAspect) / 0.76f, 1e-3f);
    // On a 540 x 960 screen the margins are layout units (1242 wide): the area is 366 x 708,
    // wider than the picture's aspect, so it is fitted by height, not shrunk to a 140 pixel strip.
    EXPECT_NEAR(ScreenUtils::GameCameraOrthoSize(1024, 2048, 100, 540, 960, false, 540.0f / 1242.0f),
                2048.0f / 100 * 0.5f / 0.76f, 1e-3f);
    // A square one on the whole screen: fitted by width too (aspect 1 over 0.5).
    EXPECT_NEAR(ScreenUtils::GameCameraOrthoSize(1024, 1024, 100, 1080, 2160, false), 5.12f * 2 / 0.9f,
                1e-4f);
    EXPECT_FLOAT_EQ(ScreenUtils::AdjustCardControlHeight(512, 512), 0.4f);
    EXPECT_FLOAT_EQ(ScreenUtils::AdjustCardControlHeight(1024, 2048), 1.2f);
    EXPECT_FLOAT_EQ(ScreenUtils::AdjustCardControlHeight(2), 1.2f);
    EXPECT_FLOAT_EQ(ScreenUtils::AdjustCardControlHeight(1), 1.0f);
}

TEST_F(UIRootTest, ATabletGetsTheTabletReference) {
    engine::Settings::Instance().Set("device.dpi", 160.0);
    engine::UiScreen::SetSize(672, 896);
    UIRoot& root = UIRoot::Instance();
    EXPECT_TRUE(root.WideScreen());
    EXPECT_EQ(root.referenceResolution(), (engine::Vector2{2048, 2732}));
}

TEST_F(UIRootTest, TheOnScreenTestSeesThroughTheUiCamera) {
    UiScreenSpace space;
    services.Provide<CommonUtil::ScreenSpace>(space);
    engine::Object& widget = engine::CreateUiObject(*world, "Widget", UIRoot::Instance().popupRoot());
    widget.SetLayer(UIRoot::kUiLayer);
    engine::GetRectTransform(widget).SetSizeDelta({200, 200});
    Frames(2);
    EXPECT_TRUE(CommonUtil::CheckInScreen(&widget));
    engine::GetRectTransform(widget).SetAnchoredPosition({3000, 0});
    Frames(2);
    EXPECT_FALSE(CommonUtil::CheckInScreen(&widget));
}

}  // namespace
}  // namespace ui_test
