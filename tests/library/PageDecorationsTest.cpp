// The library's picture decorations from their owners: the like badge on its template, placed and
// asking for its picture, and the effect layers spawned over a thumbnail.

#include "library/PageDecorations.h"

#include "imaging/fx/FXLayer.h"
#include "paint/ui/complete/UILikeInfo.h"

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/fx/Fx.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <functional>

namespace librarytest {
namespace {

// Checks what PageDecorations builds by calling it on objects in a virtual-clock world and then
// reading the components and child objects that result. Set-up resets the process state and
// registers the UI, effect template and effect layer types before a test creates anything.
// Tear-down destroys the world's objects by hand and only then resets the state, because the world
// is a member and outlives that call.
class PageDecorationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::RegisterUiTypes();
        engine::RegisterFxTemplateTypes();
        RegisterFXLayerTypes();
    }
    void TearDown() override {
        world.DestroyAllObjects();
        engine::ResetProcessState();
    }
    // Walks each root's tree depth first and counts exact name matches, so a spawned copy is found
    // only with its "(Clone)" ending. An object waiting to be destroyed isn't counted, but its
    // children are still visited.
    [[nodiscard]] int ObjectsNamed(std::string_view name) const {
        int count = 0;
        const std::function<void(const engine::Transform&)> visit = [&](const engine::Transform& at) {
            if (at.GetObject().Name() == name && !at.GetObject().IsDestroyPending()) ++count;
            for (const engine::Transform* child : at.Children()) visit(*child);
        };
        for (const engine::Object* root : world.RootObjects()) visit(root->GetTransform());
        return count;
    }

    engine::World world{engine::ClockMode::Virtual};
    PageDecorations decorations;
};

TEST_F(PageDecorationsTest, TheLikeBadgeIsMadeUnderItsParentAtItsPlaceForItsPicture) {
    engine::Object& window = world.CreateObject("Window");
    window.AddComponent<engine::RectTransform>();
    engine::Object* badge = decorations.MakeLikeBadge(window, {458, -438, 0}, "apple");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetTransform().Parent(), &window.GetTransform());
    const UILikeInfo* like = badge->GetComponent<UILikeInfo>();
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->picID, "apple");
    EXPECT_TRUE(like->likeNumText) << "bound to its template's count";
    EXPECT_FALSE(badge->ActiveSelf()) << "hidden until the server's count comes";
    const engine::Vector2 at = engine::GetRectTransform(*badge).AnchoredPosition();
    EXPECT_FLOAT_EQ(at.x, 458.0f);
    EXPECT_FLOAT_EQ(at.y, -438.0f);
    EXPECT_FLOAT_EQ(badge->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(PageDecorationsTest, EffectLayersSpawnOverTheThumbnailScaledToIt) {
    engine::Object& thumbnail = world.CreateObject("Thumbnail");
    // An empty effect list must leave the thumbnail without a host component, so the later lookup
    // can only find the one made for "1,7".
    decorations.AppendEffectLayers(thumbnail, "", 510, 510);
    EXPECT_EQ(thumbnail.GetComponent<FXLayer>(), nullptr) << "no effects, no host";

    decorations.AppendEffectLayers(thumbnail, "1,7", 510, 510);
    const FXLayer* layers = thumbnail.GetComponent<FXLayer>();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->fxlayers, (std::vector<std::string>{"1", "7"}));
    // A thumbnail 510 high has to come out at a height scale of 0.5.
    EXPECT_FLOAT_EQ(layers->heightScale, 0.5f);
    EXPECT_TRUE(layers->adjustLayers);
    EXPECT_FALSE(layers->isPopupUI);
    // The search covers the whole world, so a second copy spawned anywhere would fail the count.
    EXPECT_EQ(ObjectsNamed("caihong_fx(Clone)"), 1);
    EXPECT_EQ(ObjectsNamed("xingxing_fx(Clone)"), 1);
}

}  // namespace
}  // namespace librarytest
