// The card's thumbnail task against the loopback resource server and real PNG files: each source
// in its order, the fade-in, the server's error image, and a card recycled while its download is
// in flight.

#include "tests/imaging/textures/TextureFixture.h"

#include "library/Module.h"
#include "library/NormalContentPicture.h"

#include "ui/UIRoot.h"

#include "core/CardVO.h"
#include "core/FileHelper.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"

#include "data/GameDataManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

namespace librarytest {
namespace {

using imagingtest::Png;

// Counts the package loads begun, so a test can take a card back while its load is in flight.
class CountingPackages final : public PicturePackages {
public:
    // Keeps only a reference, so next must outlive this wrapper.
    explicit CountingPackages(PicturePackages& next) : m_next(next) {}
    [[nodiscard]] engine::Task<PackageFile> LoadPackageFile(std::string packageName,
                                                            std::string fileName) override {
        // Counted before the load is forwarded, so begun > 0 means a load was asked for, not that
        // a file has arrived.
        ++begun;
        return m_next.LoadPackageFile(std::move(packageName), std::move(fileName));
    }
    int begun = 0;

private:
    PicturePackages& m_next;
};

class CardThumbnailTest : public imagingtest::TextureTest {
protected:
    // The base set-up goes first because temp and owner belong to it. The helper is built from the
    // store and the record, so those two come before it.
    void SetUp() override {
        TextureTest::SetUp();
        prefs = engine::PreferenceStore::Open(temp.Path() / "prefs.db");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        owner.Provide(*helper);
        engine::RegisterUiTypes();
        LibraryModule().registerTypes();
        // No page is opened in this fixture, so the current page kind is set by name.
        UIPage::SetPageType("UIMainMenu");
    }
    void TearDown() override {
        // Process state is reset while the world and the tweens still exist. The tween manager was
        // built on the world, so it goes before the base fixture is torn down.
        engine::ResetProcessState();
        tweens.reset();
        TextureTest::TearDown();
    }
    // Each pair is a card id and its isColoring value. In the tests below "1" goes with the
    // pictures served as .jpg, and an empty value with the .png ones.
    void Catalogue(std::initializer_list<std::pair<std::string, std::string>> pictures) {
        std::vector<CardPtr> cards;
        for (const auto& [id, coloring] : pictures) {
            auto card = std::make_shared<CardVO>();
            card->id = id;
            card->isColoring = coloring;
            card->releaseDate = "01-01-26";
            cards.push_back(card);
        }
        GameDataManager::Instance().CardVOListToDict(std::move(cards));
    }
    MainMenuPicture& Card() {
        auto& card = *InstantiatePictureCard<MainMenuPicture>(world);
        card.typeStr = "New";
        return card;
    }
    // Gives 0 when there is no image component or no texture. The pictures in a test differ in
    // width, so the width alone tells which source was used.
    [[nodiscard]] static int ShownWidth(const MainMenuPicture& card) {
        const engine::RawImage* image = card.thumbnailImg.Get();
        return image && image->Texture() ? image->Texture()->width : 0;
    }
    // Frames until the card's thumbnail task has settled (or 10 s).
    void Settle(MainMenuPicture& card, int width) {
        // Waits for the width, not for the task itself. If the card already shows a picture of
        // this width, the wait proves nothing.
        TickUntil([&] { return ShownWidth(card) == width; });
    }

    // Made with the fixture object, before SetUp runs; the world is a base member and so already
    // exists.
    std::unique_ptr<engine::TweenManager> tweens = std::make_unique<engine::TweenManager>(world);
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
};

TEST_F(CardThumbnailTest, EachSourceInItsOrderThenTheFadeIn) {
    // Each id is given one source further down, and the widths rise from 10 to 20 in steps of 2. A
    // card that took the wrong source would never reach its expected width.
    Catalogue(
        {{"pooled", ""}, {"local", ""}, {"done", ""}, {"doneVector", "1"}, {"package", ""}, {"vector", "1"}});
    auto pooledTexture = engine::Texture2D::FromImage(imagingtest::Picture(10, 10, 1));
    ASSERT_EQ(TextureCachePoolManager::GetInsatnce().AddTextureToPool("pooled", pooledTexture),
              PoolAdd::Stored);
    WriteFile(FileHelper::ColorThumbnailPathForCard("local"), Png(12, 12, 2));
    // Completion changes the server path. "doneVector" is completed and asks for its _colthu.jpg
    // under Thumbnails, while "vector" is not and asks for Coloring/vector/vector.jpg.
    data.completed = {"done", "doneVector"};
    ServeFile("Thumbnails/done_colthu.png", Png(14, 14, 3));
    ServeFile("Thumbnails/doneVector_colthu.jpg", Png(16, 16, 4));
    PackageFile("package_thu", "package_thu.png", Png(18, 18, 5));
    ServeFile("Coloring/vector/vector.jpg", Png(20, 20, 6));
    // Pictures from the server end up both in the pool and on disk. One already pooled writes no
    // file, and one from a package goes to the package pool, also without a file.
    const struct {
        const char* id;
        int width;
        bool pooledAfter;  // the made-texture pool holds it afterwards
        bool fileAfter;    // the coloured thumbnail file exists afterwards
    } cases[] = {
        {"pooled", 10, true, false},    {"local", 12, true, true},     {"done", 14, true, true},
        {"doneVector", 16, true, true}, {"package", 18, false, false}, {"vector", 20, true, true},
    };
    for (const auto& c : cases) {
        MainMenuPicture& card = Card();
        card.InitData(c.id, EContentType::MainMenu);
        // Checked before any tick, so the image must be transparent from the bind itself.
        EXPECT_EQ(card.thumbnailImg.Get()->Alpha(), 0.0f) << c.id;
        Settle(card, c.width);
        EXPECT_FALSE(card.IsLoadingShown()) << c.id;
        // Holds for the package case too, where pooledAfter is false: this lookup also finds
        // package textures. The next check tells the two pools apart.
        EXPECT_EQ(TextureCachePoolManager::GetInsatnce().GetTextureFromPool(c.id) != nullptr, true) << c.id;
        EXPECT_EQ(TextureCachePoolManager::GetInsatnce().GetABTextureFromPool(c.id) != nullptr,
                  !c.pooledAfter)
            << c.id;
        EXPECT_EQ(std::filesystem::exists(FileHelper::ColorThumbnailPathForCard(c.id)), c.fileAfter) << c.id;
        // The fade runs 0.8 s from alpha 0.
        const double start = world.Time().time;
        Ticks(2);
        // A card that jumped straight to full opacity would fail here.
        EXPECT_LT(card.thumbnailImg.Get()->Alpha(), 1.0f) << c.id;
        while (world.Time().time - start < 0.9) world.Tick();
        // The wait of 0.9 s outlasts the 0.8 s fade, and the exact comparison requires the tween
        // to finish on 1, not merely near it.
        EXPECT_EQ(card.thumbnailImg.Get()->Alpha(), 1.0f) << c.id;
    }
}

TEST_F(CardThumbnailTest, TheServersErrorImageIsNoThumbnailAndTheIndicatorStays) {
    Catalogue({{"done", ""}});
    data.completed = {"done"};
    // The request succeeds and the body is a valid PNG of 8 by 8, so the card has to reject the
    // picture itself rather than a failed download.
    ServeFile("Thumbnails/done_colthu.png", Png(8, 8, 9));
    MainMenuPicture& card = Card();
    card.InitData("done", EContentType::MainMenu);
    TickUntil([&] { return !server->RequestsTo("/Thumbnails/done_colthu.png").empty(); });
    // The request reaching the server does not mean its answer has been handled. The expected
    // outcome is that nothing changes, so there is no condition to wait for and a number of frames
    // is run instead.
    Ticks(30);
    EXPECT_EQ(ShownWidth(card), 0);
    EXPECT_TRUE(card.IsLoadingShown());
    // A pooled error image would be handed to the next card with this id.
    EXPECT_EQ(TextureCachePoolManager::GetInsatnce().GetTextureFromPool("done"), nullptr);
}

TEST_F(CardThumbnailTest, ACardRecycledMidDownloadShowsOnlyItsNewPicture) {
    Catalogue({{"slow", ""}, {"next", ""}});
    data.completed = {"slow"};
    // The delay holds the answer back long enough for the card to be returned and bound again.
    server->Script("/Thumbnails/slow_colthu.png",
                   {.body = imagingtest::AsText(Png(30, 30, 7)), .delay = std::chrono::milliseconds(300)});
    auto nextTexture = engine::Texture2D::FromImage(imagingtest::Picture(22, 22, 8));
    ASSERT_EQ(TextureCachePoolManager::GetInsatnce().AddTextureToPool("next", nextTexture), PoolAdd::Stored);
    MainMenuPicture& card = Card();
    card.InitData("slow", EContentType::MainMenu);
    // Taken while the first bind is current; used below to imitate an answer that belongs to it.
    const std::uint64_t slowBind = card.BindSerial();
    // Returning the card before the request is out would not test a download in flight.
    TickUntil([&] { return !server->RequestsTo("/Thumbnails/slow_colthu.png").empty(); });
    card.ScrollCellReturn();
    card.InitData("next", EContentType::MainMenu);
    Settle(card, 22);
    // Long past the slow answer: the card still shows its new picture.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    // The server's delay is measured in real time, so this loop uses the steady clock and not
    // world time. Its 600 ms are twice the 300 ms delay.
    while (std::chrono::steady_clock::now() < until) {
        world.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(ShownWidth(card), 22);
    EXPECT_EQ(card.HeldTexture(), nextTexture);

    // A late answer, however it arrives, is dropped: for the old picture, or for the same picture
    // from an earlier bind, or after the card was taken back.
    auto late = engine::Texture2D::FromImage(imagingtest::Picture(30, 30, 7));
    // The first call has the current serial but the wrong id, the second the right id but an old
    // serial. Each check is thus tested alone.
    card.OnThumbnailArrived(late, "slow", card.BindSerial());
    card.OnThumbnailArrived(late, "next", slowBind);
    EXPECT_EQ(card.HeldTexture(), nextTexture);
    card.ScrollCellReturn();
    // The serial is read after the return, so it is the current one and the id matches the last
    // bind. Only the card's being taken back can make it drop this texture.
    card.OnThumbnailArrived(late, "next", card.BindSerial());
    EXPECT_EQ(card.HeldTexture(), nullptr);
    EXPECT_EQ(ShownWidth(card), 0);
}

TEST_F(CardThumbnailTest, APackageLoadBegunForACardTakenBackStillEndsInTheCache) {
    Catalogue({{"quick", ""}});
    PackageFile("quick_thu", "quick_thu.png", Png(18, 18, 5));
    CountingPackages counting(packages);
    // Must come before InitData, or the load would go past the counter.
    owner.Replace<PicturePackages>(counting);
    static_cast<void>(UIRoot::Instance());
    MainMenuPicture& card = Card();
    card.InitData("quick", EContentType::MainMenu);
    TickUntil([&] { return counting.begun > 0; });
    card.ScrollCellReturn();  // a fling moved the card on before its picture arrived
    TextureCachePoolManager& cache = TextureCachePoolManager::GetInsatnce();
    // The load goes on without its card: the texture still reaches the package pool, while the
    // checks below require the returned card to stay empty.
    TickUntil([&] { return cache.GetABTextureFromPool("quick") != nullptr; });
    EXPECT_EQ(ShownWidth(card), 0);
    EXPECT_EQ(card.HeldTexture(), nullptr);
    // Shown again, the card takes it from the cache: no second load.
    card.InitData("quick", EContentType::MainMenu);
    Settle(card, 18);
    // Still the one load from the first bind.
    EXPECT_EQ(counting.begun, 1);
}

}  // namespace
}  // namespace librarytest
