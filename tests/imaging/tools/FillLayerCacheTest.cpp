// The fill-layer cache and the prototype canvas through their public calls.

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "imaging/tools/Fill.h"
#include "imaging/tools/Fill3D.h"
#include "imaging/tools/FillLayerCacheManager.h"

#include <gtest/gtest.h>

using QuilletSpace::FillLayerCacheManager;

namespace {

// Returns the sizes in the table's own order, which the test compares as well. The 12 frames give
// the filling time to end and exceed the ten sizes of the longest expected list.
std::vector<int> SizesAfterPreCache(int maxSize) {
    engine::World world;
    auto& cache = world.CreateObject("cache").AddComponent<FillLayerCacheManager>();
    cache.Init(maxSize);
    for (int frame = 0; frame < 12; ++frame) world.Tick();
    std::vector<int> sizes;
    for (const auto& [size, layers] : cache.fillCacheDict) {
        sizes.push_back(size);
        // Filling ahead makes a single layer per size; more are added when layers are lent out.
        EXPECT_EQ(layers.size(), 1u);
    }
    return sizes;
}

}  // namespace

TEST(FillLayerCacheTest, PreCacheSizes) {
    const std::vector<int> all = {8, 16, 32, 64, 128, 256, 512, 768, 1024};
    EXPECT_EQ(SizesAfterPreCache(1024), all);
    // A maximum of 512 does not shorten the list: 768 and 1024 are still made. A maximum of 1536
    // adds that one size at the end.
    EXPECT_EQ(SizesAfterPreCache(512), all);
    std::vector<int> withLargest = all;
    withLargest.push_back(1536);
    EXPECT_EQ(SizesAfterPreCache(1536), withLargest);
}

TEST(FillLayerCacheTest, LendsFreeLayersAndMakesMoreWhenAllAreLent) {
    // Built without a world, and already the shared instance after construction.
    FillLayerCacheManager cache;
    EXPECT_EQ(FillLayerCacheManager::Instance(), &cache);
    // One layer is put in by hand, so the first request takes it and the second has to make
    // another.
    cache.fillCacheDict[512].emplace_back(512);
    const auto first = cache.GetTransSquareTextureOfSize(512);
    const auto second = cache.GetTransSquareTextureOfSize(512);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(cache.fillCacheDict[512].size(), 2u);
    EXPECT_EQ(first->Width(), 512);
    EXPECT_EQ(first->GetPixel32(3, 3), engine::Color32::Clear());

    first->SetPixel32(3, 3, engine::Color32::White());
    cache.ClearFillLayer(first);
    EXPECT_EQ(first->GetPixel32(3, 3), engine::Color32::Clear()) << "given back cleared";
    cache.ClearFillLayer(first);  // twice does not free it twice
    // The count must stop at 0, as a second return of the same layer could otherwise take it
    // below.
    EXPECT_EQ(cache.fillCacheDict[512][0].referCount, 0);
    // The second layer is still lent, so the free first one is the one to come back.
    EXPECT_EQ(cache.GetTransSquareTextureOfSize(512), first) << "reused";

    // A size without an entry gives null instead of a new layer, and so does 512 once the cache is
    // cleared.
    EXPECT_EQ(cache.GetTransSquareTextureOfSize(100), nullptr);
    cache.ClearCache();
    EXPECT_EQ(cache.GetTransSquareTextureOfSize(512), nullptr);
}

TEST(FillPrototypeTest, WhiteMaskFollowsTheLineArtAndPressesNeedACamera) {
    auto lineArt = engine::Texture2D::Filled(3, 1, engine::Color32::Clear());
    lineArt->SetPixel32(1, 0, engine::Color32::Black());
    const auto white = QuilletSpace::Fill::WhiteFromLineArt(*lineArt);
    EXPECT_EQ(white->GetPixel32(0, 0), engine::Color32::White());
    // The mask is the reverse of the line art: clear pixels turn white and the line turns clear.
    EXPECT_EQ(white->GetPixel32(1, 0), engine::Color32::Clear());

    auto tile = engine::Texture2D::Filled(2, 2, engine::Color32::White());
    tile->SetPixel32(1, 1, engine::Color32::Black());
    const auto tiled = QuilletSpace::Fill::TileOver(*tile, 5, 5);
    // Tile coordinates wrap at 2: (3, 3) reads the black (1, 1), while (4, 3) reads the white (0,
    // 1).
    EXPECT_EQ(tiled->GetPixel32(3, 3), engine::Color32::Black());
    EXPECT_EQ(tiled->GetPixel32(4, 3), engine::Color32::White());

    QuilletSpace::Fill3D mesh;
    EXPECT_FALSE(mesh.Hit());
}
