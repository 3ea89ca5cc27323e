/*
 * Checks the bounded thumbnail pool on its own and then the manager's unbounded asset pool. The
 * thumbnail pool counts made and package textures apart, with a bound of ten each that grows with
 * the number of cells on screen. A stored texture belongs to the pool, which frees it on eviction,
 * removal or clearing; a refused one stays with the caller. Tests of the bounded pool build their
 * own instance, while the manager is one instance for the whole process.
 */
#include "TextureFixture.h"

#include "imaging/textures/TextureCachePool.h"
#include "imaging/textures/TextureCachePoolManager.h"

#include <string>
#include <vector>

namespace {

using imagingtest::Png;
using imagingtest::TextureTest;

TexturePtr Blank(int size = 4) { return engine::Texture2D::Create(size, size); }

// The end is left out: Ids(0, 3) gives p0, p1 and p2.
std::vector<std::string> Ids(int from, int to) {
    std::vector<std::string> ids;
    for (int i = from; i < to; ++i) ids.push_back("p" + std::to_string(i));
    return ids;
}

TEST(MainTextureCachePoolTest, EvictionTakesTheFrontKeysThatNoCellShows) {
    struct Case {
        std::string name;
        std::vector<std::string> onScreen;  // of p0..p9, each in its own cell
        bool stored;
        std::vector<std::string> evicted;
    };
    // The pool scans from the front and frees the first key no cell shows: with p0 and p1 marked
    // that is p2, with p0 to p8 marked it is p9.
    const std::vector<Case> cases = {
        {"nothing on screen: the first key goes", {}, true, {"p0"}},
        {"the front on screen: the first free one goes", {"p0", "p1"}, true, {"p2"}},
        {"only the last is free", Ids(0, 9), true, {"p9"}},
    };
    for (const Case& c : cases) {
        MainTextureCachePool pool;
        std::vector<TexturePtr> textures;
        for (const std::string& id : Ids(0, 10)) {
            textures.push_back(Blank());
            ASSERT_EQ(pool.AddTextureToPool(id, textures.back()), PoolAdd::Stored);
        }
        // A cell protects one picture, so each id gets its own. At most nine marks are set here,
        // which keeps the bound at ten and forces an eviction.
        for (const std::string& id : c.onScreen) pool.AddToCurrentShowDic("cell-" + id, id);
        EXPECT_EQ(pool.AddTextureToPool("new", Blank()), c.stored ? PoolAdd::Stored : PoolAdd::Refused)
            << c.name;
        for (int i = 0; i < 10; ++i) {
            const std::string id = "p" + std::to_string(i);
            const bool gone = std::find(c.evicted.begin(), c.evicted.end(), id) != c.evicted.end();
            EXPECT_EQ(pool.GetResTextureFromPool(id) == nullptr, gone) << c.name << " " << id;
            // The vector still holds the pointers after the pool has dropped them, so IsAlive can
            // show that eviction freed the texture.
            EXPECT_EQ(textures[static_cast<std::size_t>(i)]->IsAlive(), !gone)
                << "an evicted texture is freed";
        }
    }
}

TEST(MainTextureCachePoolTest, AFullPoolOfOnScreenPicturesRefusesAndTheCallerKeepsItsTexture) {
    MainTextureCachePool pool;
    for (const std::string& id : Ids(0, 10)) {
        ASSERT_EQ(pool.AddTextureToPool(id, Blank()), PoolAdd::Stored);
        // Ten marks equal the bound without raising it, so there is neither a free place nor a
        // picture that may go.
        pool.AddToCurrentShowDic("cell-" + id, id);
    }
    TexturePtr mine = Blank();
    EXPECT_EQ(pool.AddTextureToPool("new", mine), PoolAdd::Refused);
    EXPECT_TRUE(mine->IsAlive()) << "a refused texture is not freed";
    EXPECT_EQ(pool.MadeCount(), 10U);

    // Present key: refused, the first texture kept.
    TexturePtr first = pool.GetResTextureFromPool("p3");
    TexturePtr other = Blank();
    // ResetTexture, not a second add, is the call that swaps the texture of a present key.
    EXPECT_EQ(pool.AddTextureToPool("p3", other), PoolAdd::Refused);
    EXPECT_EQ(pool.GetResTextureFromPool("p3"), first);
    EXPECT_TRUE(other->IsAlive());
}

TEST(MainTextureCachePoolTest, OnScreenCellsRaiseTheBoundsUntilEverythingIsCleared) {
    MainTextureCachePool pool;
    for (int cell = 0; cell < 12; ++cell)
        pool.AddToCurrentShowDic("cell" + std::to_string(cell), "p" + std::to_string(cell));
    // The bound is the larger of ten and the number of cells marked at once, so twelve cells raise
    // it to twelve for both kinds.
    EXPECT_EQ(pool.NormalSize(), 12);
    EXPECT_EQ(pool.AbSize(), 12);
    for (const std::string& id : Ids(0, 12)) {
        EXPECT_EQ(pool.AddTextureToPool(id, Blank()), PoolAdd::Stored) << "every visible cell has room";
        EXPECT_EQ(pool.AddAbTextureToPool(id, Blank()), PoolAdd::Stored);
    }
    for (int cell = 0; cell < 12; ++cell) pool.RemoveCurrentShowDic("cell" + std::to_string(cell), "ignored");
    EXPECT_EQ(pool.NormalSize(), 12) << "unmarking leaves the bounds";

    // Marks: empty strings change nothing; a cell marked again protects its new picture only.
    pool.AddToCurrentShowDic("", "p0");
    pool.AddToCurrentShowDic("cell", "");
    EXPECT_FALSE(pool.IsOnScreen("p0"));
    pool.AddToCurrentShowDic("cell", "p0");
    // The cell's mark moves from p0 to p1, since a cell shows one picture at a time.
    pool.AddToCurrentShowDic("cell", "p1");
    EXPECT_FALSE(pool.IsOnScreen("p0"));
    EXPECT_TRUE(pool.IsOnScreen("p1"));

    // Held across the clear to see that the pool's textures are freed and not just forgotten.
    TexturePtr made = pool.GetResTextureFromPool("p5");
    pool.ClearAllTexture();
    EXPECT_EQ(pool.NormalSize(), 10);
    EXPECT_EQ(pool.AbSize(), 10);
    EXPECT_FALSE(pool.IsOnScreen("p1"));
    EXPECT_EQ(pool.MadeCount() + pool.PackageCount(), 0U);
    EXPECT_FALSE(made->IsAlive());
}

TEST(MainTextureCachePoolTest, CellsMarkedAfterOthersLeftProtectOnlyTheirOwnPictures) {
    // A list rebinds its cells all the time: marks come and go in every order.
    MainTextureCachePool pool;
    for (int cell = 0; cell < 5; ++cell)
        pool.AddToCurrentShowDic("row-" + std::to_string(cell), "old" + std::to_string(cell));
    // The cell key alone picks the mark to remove: "old" is no picture's id here, yet old0 to old4
    // are off screen below.
    for (int cell = 0; cell < 5; ++cell) pool.RemoveCurrentShowDic("row-" + std::to_string(cell), "old");
    pool.AddToCurrentShowDic("a cell key longer than any of the earlier ones", "new picture");
    pool.AddToCurrentShowDic("b", "other");
    for (int cell = 0; cell < 5; ++cell) EXPECT_FALSE(pool.IsOnScreen("old" + std::to_string(cell)));
    EXPECT_TRUE(pool.IsOnScreen("new picture"));
    EXPECT_TRUE(pool.IsOnScreen("other"));
    // Naming a picture that another cell shows must not take that cell's mark away.
    pool.RemoveCurrentShowDic("row-0", "new picture");  // gone already: nothing changes
    EXPECT_TRUE(pool.IsOnScreen("new picture"));
    pool.RemoveCurrentShowDic("a cell key longer than any of the earlier ones", "x");
    EXPECT_FALSE(pool.IsOnScreen("new picture"));
    EXPECT_TRUE(pool.IsOnScreen("other"));
    pool.AddToCurrentShowDic("row-1", "old1");
    EXPECT_TRUE(pool.IsOnScreen("old1"));
}

TEST(MainTextureCachePoolTest, AKeyAddedAfterARemovalTakesTheFreedPlaceInTheEvictionOrder) {
    MainTextureCachePool pool;
    for (const std::string& id : Ids(0, 10)) ASSERT_EQ(pool.AddTextureToPool(id, Blank()), PoolAdd::Stored);
    pool.RemoveTexFromPool("p4");
    ASSERT_EQ(pool.AddTextureToPool("late", Blank()), PoolAdd::Stored);  // into p4's place
    // The order is now p0 to p3, late, p5 to p9. With the first four marked, late is the first
    // free key; had it been appended, p5 would go instead.
    for (const std::string& id : Ids(0, 4)) pool.AddToCurrentShowDic("cell-" + id, id);
    ASSERT_EQ(pool.AddTextureToPool("newest", Blank()), PoolAdd::Stored);
    EXPECT_EQ(pool.GetResTextureFromPool("late"), nullptr) << "it sits where p4 was, before p5";
    EXPECT_NE(pool.GetResTextureFromPool("p5"), nullptr);
}

TEST(MainTextureCachePoolTest, TheOpenPicturesThumbnailIsKeptAndFitsTheAskedSize) {
    MainTextureCachePool pool;
    for (const std::string& id : Ids(0, 10)) {
        ASSERT_EQ(pool.AddTextureToPool(id, Blank()), PoolAdd::Stored);
        pool.AddToCurrentShowDic("cell-" + id, id);
    }
    // AddTextureToPool would refuse here, as all ten pictures are on screen; this call makes and
    // stores its texture regardless.
    TexturePtr thumb = pool.GetCacheThumbnailTexture("open", 64, 32);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(pool.MadeCount(), 11U) << "stored past the bound";
    EXPECT_TRUE(thumb->HasMipmaps());
    EXPECT_EQ(thumb->Name(), "open_thu");

    // A new size resizes the existing texture, so code already holding the pointer sees the
    // change.
    TexturePtr again = pool.GetCacheThumbnailTexture("open", 128, 128);
    EXPECT_EQ(again, thumb) << "the same texture, rewritten in place";
    EXPECT_EQ(again->Width(), 128);
    EXPECT_EQ(again->Height(), 128);
    EXPECT_EQ(again->GetPixels32().size(), 128U * 128U);

    // Destroying it outside the pool leaves a dead entry under the key, which the next call has to
    // notice and replace.
    thumb->Destroy();
    TexturePtr fresh = pool.GetCacheThumbnailTexture("open", 16, 16);
    EXPECT_NE(fresh, thumb) << "a destroyed texture is replaced";
    EXPECT_TRUE(fresh->IsAlive());
}

TEST(MainTextureCachePoolTest, RemovalTakesTheMadeTextureFirst) {
    MainTextureCachePool pool;
    TexturePtr made = Blank();
    TexturePtr packaged = Blank();
    ASSERT_EQ(pool.AddTextureToPool("both", made), PoolAdd::Stored);
    ASSERT_EQ(pool.AddAbTextureToPool("both", packaged), PoolAdd::Stored);
    EXPECT_EQ(pool.GetTextureFromPool("both"), made);
    // One call removes one texture: the made one first, which uncovers the package one, then that.
    pool.RemoveTexFromPool("both");
    EXPECT_FALSE(made->IsAlive());
    EXPECT_EQ(pool.GetTextureFromPool("both"), packaged);
    pool.RemoveTexFromPool("both");
    EXPECT_FALSE(packaged->IsAlive());
    pool.RemoveTexFromPool("both");  // absent: nothing

    TexturePtr replacement = Blank();
    ASSERT_EQ(pool.AddTextureToPool("r", made = Blank()), PoolAdd::Stored);
    pool.ResetTexture("r", replacement);
    EXPECT_FALSE(made->IsAlive());
    EXPECT_EQ(pool.GetResTextureFromPool("r"), replacement);
    // Without a check for the same texture the call would free the one it is about to keep.
    pool.ResetTexture("r", replacement);
    EXPECT_TRUE(replacement->IsAlive()) << "the same texture again is not freed";
}

class TextureAssetPoolTest : public TextureTest {};

TEST_F(TextureAssetPoolTest, TheAssetPoolIsUnboundedAndItsClearIsAnnounced) {
    auto& manager = TextureCachePoolManager::GetInsatnce();
    EXPECT_EQ(&manager, &TextureCachePoolManager::GetInsatnce());
    std::vector<TexturePtr> textures;
    // Thirty is three times the thumbnail pool's starting bound, and none is refused.
    for (int i = 0; i < 30; ++i) {
        textures.push_back(Blank());
        EXPECT_EQ(manager.AddTextureAssetToPool("t" + std::to_string(i), textures.back()), PoolAdd::Stored);
    }
    TexturePtr other = Blank();
    EXPECT_EQ(manager.AddTextureAssetToPool("t0", other), PoolAdd::Refused);
    EXPECT_EQ(manager.GetTextureAssetFromPool("t0"), textures[0]);
    textures[1]->Destroy();
    EXPECT_EQ(manager.GetTextureAssetFromPool("t1"), nullptr) << "a texture that no longer exists";

    int cleared = 0;
    TextureCachePoolManager::taPoolClearEvent.Subscribe(this, [&] { ++cleared; });
    ASSERT_EQ(manager.AddTextureToPool("thumb", Blank()), PoolAdd::Stored);
    // One call empties both the asset and the thumbnail pool and raises the event once. other
    // survives because it was refused and never belonged to the pool.
    manager.ClearAllTexture();
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(textures[5]->IsAlive());
    EXPECT_EQ(manager.GetTextureFromPool("thumb"), nullptr);
    EXPECT_TRUE(other->IsAlive());
}

}  // namespace
