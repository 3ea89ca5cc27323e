/*
 * Fills two process-wide texture caches to their bounds and checks which texture is freed, which
 * is refused and which stays. One is reached through a singleton accessor and spares pictures
 * marked as on screen; the other works through static members and evicts by age alone. The tests
 * keep their own TexturePtr, because a lookup returns null for a freed texture and a refused one
 * alike, and IsAlive tells them apart.
 */
#include "TextureFixture.h"

#include "imaging/textures/LegacyTexturePools.h"

namespace {

using imagingtest::TextureTest;

TexturePtr Blank() { return engine::Texture2D::Create(2, 2); }

class LegacyPoolsTest : public TextureTest {};

TEST_F(LegacyPoolsTest, TheOldPoolEvictsTheLastPictureNotOnScreenOneAtATime) {
    auto& oldPool = TextureCachePoolOld::GetInsatnce();
    std::vector<TexturePtr> textures;
    for (int i = 0; i < 30; ++i) {
        textures.push_back(Blank());
        // The return value is the count after the call, so the 30 adds return 1 to 30 and leave
        // the pool exactly full.
        EXPECT_EQ(oldPool.AddTextureToPool("p" + std::to_string(i), textures.back()), i + 1);
    }
    oldPool.AddToCurrentShowDic("last", "p29");
    // The search for a victim runs from the back: p29 is marked, so p28 goes, and 30 - 1 + 1
    // leaves the count at 30.
    EXPECT_EQ(oldPool.AddTextureToPool("new", Blank()), 30);
    EXPECT_EQ(oldPool.GetResTextureFromPool("p28"), nullptr) << "the last one not on screen goes";
    EXPECT_FALSE(textures[28]->IsAlive());
    EXPECT_NE(oldPool.GetResTextureFromPool("p29"), nullptr);
    EXPECT_NE(oldPool.GetResTextureFromPool("new"), nullptr);

    // Every picture on screen: refused, still 30, the caller keeps its texture.
    oldPool.ClearAllTexture();
    for (int i = 0; i < 30; ++i) {
        const std::string id = "p" + std::to_string(i);
        static_cast<void>(oldPool.AddTextureToPool(id, Blank()));
        oldPool.AddToCurrentShowDic("cell" + id, id);
    }
    TexturePtr mine = Blank();
    // A refusal returns 30 as well, so the number alone does not show whether the texture was
    // stored; the lookup below does.
    EXPECT_EQ(oldPool.AddTextureToPool("refused", mine), 30);
    EXPECT_TRUE(mine->IsAlive());
    EXPECT_EQ(oldPool.GetResTextureFromPool("refused"), nullptr);

    // A present key is replaced and the old texture freed.
    TexturePtr old = oldPool.GetResTextureFromPool("p0");
    TexturePtr replacement = Blank();
    // Replacing a key needs no extra room, so it works although the pool is full and all its
    // pictures are on screen.
    EXPECT_EQ(oldPool.AddTextureToPool("p0", replacement), 30);
    EXPECT_FALSE(old->IsAlive());
    EXPECT_EQ(oldPool.GetResTextureFromPool("p0"), replacement);
}

// The two banner pools treat a second texture under one key in opposite ways: the first frees the
// old texture and stores the new, the background pool keeps the old and leaves the new to the
// caller.
TEST_F(LegacyPoolsTest, BannerPoolsReplaceOrKeepAndClearWithEverything) {
    auto& oldPool = TextureCachePoolOld::GetInsatnce();
    TexturePtr first = Blank(), second = Blank(), bg = Blank(), bg2 = Blank();
    oldPool.AddBannerThuToPool("b", first);
    oldPool.AddBannerThuToPool("b", second);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(oldPool.GetTextureFromBannerPool("b"), second);
    oldPool.AddBannerBgThuToPool("b", bg);
    oldPool.AddBannerBgThuToPool("b", bg2);
    EXPECT_EQ(oldPool.GetTextureFromBannerBgPool("b"), bg);
    EXPECT_TRUE(bg2->IsAlive());
    oldPool.ClearAllTexture();
    EXPECT_FALSE(second->IsAlive());
    EXPECT_FALSE(bg->IsAlive());
    EXPECT_EQ(oldPool.GetTextureFromBannerPool("b"), nullptr);
}

TEST_F(LegacyPoolsTest, TheGeneralPoolKeepsAHundredAndReleasesByIdAndAge) {
    std::vector<TexturePtr> textures;
    for (int i = 0; i < 100; ++i) {
        textures.push_back(Blank());
        ASSERT_TRUE(GeneralPool::PutDataIntoPool("t" + std::to_string(i), std::any(textures.back()),
                                                 EPoolDataType::ThumbnailTexture2d));
    }
    EXPECT_FALSE(GeneralPool::PutDataIntoPool("t5", std::any(textures[5]), EPoolDataType::ThumbnailTexture2d))
        << "the same texture again";
    // The value must hold a TexturePtr, so an int is refused, and so is a texture given with type
    // None.
    EXPECT_FALSE(GeneralPool::PutDataIntoPool("x", std::any(42), EPoolDataType::ThumbnailTexture2d));
    EXPECT_FALSE(GeneralPool::PutDataIntoPool("x", std::any(Blank()), EPoolDataType::None));

    ASSERT_TRUE(GeneralPool::PutDataIntoPool("t100", std::any(Blank()), EPoolDataType::ThumbnailTexture2d));
    EXPECT_FALSE(textures[0]->IsAlive()) << "the oldest goes before the 101st is stored";
    EXPECT_EQ(GeneralPool::GetDataByType("t0", EPoolDataType::ThumbnailTexture2d), nullptr);
    EXPECT_EQ(GeneralPool::thumbnailDic.order.size(), 100U);

    GeneralPool::ReleaseDataByType("t50", EPoolDataType::ThumbnailTexture2d);
    EXPECT_FALSE(textures[50]->IsAlive());
    auto& order = GeneralPool::thumbnailDic.order;
    EXPECT_EQ(std::count(order.begin(), order.end(), "t50"), 0);
    EXPECT_EQ(order.size(), 99U);
    // With t0 evicted the list ran from t1 to t100, index i holding t(i+1); taking t50 out of
    // index 49 moves t51 there and leaves t49 at 48.
    EXPECT_EQ(order[48], "t49");
    EXPECT_EQ(order[49], "t51");

    TexturePtr bw = Blank();
    ASSERT_TRUE(GeneralPool::PutDataIntoPool("bw", std::any(bw), EPoolDataType::BlackAndWhite));
    GeneralPool::ReleaseDataByType("bw", EPoolDataType::BlackAndWhite);  // thumbnails only
    EXPECT_TRUE(bw->IsAlive());

    // Destroying the component forgets the thumbnails without freeing them; black-and-white stays.
    auto& component = world.CreateObject("Pool").AddComponent<GeneralPool>();
    EXPECT_EQ(GeneralPool::Instance(), &component);
    EXPECT_TRUE(GeneralPool::PutOpProgressDataIntoPool(std::any(std::string("progress"))));
    world.Destroy(*component.GetObject());
    world.Tick();
    EXPECT_TRUE(GeneralPool::thumbnailDic.textures.empty());
    EXPECT_TRUE(textures[99]->IsAlive());
    EXPECT_FALSE(GeneralPool::GetOpProgressData().has_value());
    EXPECT_EQ(GeneralPool::GetDataByType("bw", EPoolDataType::BlackAndWhite), bw);

    GeneralPool::CleanPool(ECleanType::Both);
    EXPECT_FALSE(bw->IsAlive());
}

}  // namespace
