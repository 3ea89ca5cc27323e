// The library's picture cards and the picture action popup drawn headless on a phone screen, from
// their real templates over the main menu's page. GAME_DOCS_SCREENSHOT_DIR=<folder> writes the
// frames there (the docs/ screenshots are made this way); otherwise they go to the temp folder and
// are removed.

#include "data/account/OfflineAccountManager.h"
#include "tests/support/UiScreenshotRig.h"

#include "library/LibraryNeighbours.h"
#include "library/Module.h"
#include "library/NormalContentPicture.h"
#include "library/UIPictureSelection.h"

#include "ui/UIRoot.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"
#include "core/TextTable.h"

#include "data/GameDataManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace librarytest {
namespace {

// Builds four picture cards over the main menu page, checks their flags and the popup's buttons,
// and saves one frame per test. The fixture opens the rig, registers the library's types and
// provides text and player preferences; MainMenuWithCards then fills the process-wide card
// dictionary and texture pool before it creates a card. The picture ids tie the steps together:
// cards, textures and the popup's card are found by them.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") {}
};

// My Work on the back stack, without a view of its own (the My Work page is built elsewhere).
class UIMyWork final : public UIPage {
public:
    UIMyWork() : UIPage("UIMyWork") { uiPath.clear(); }
};

// Knows two texts; for another id it answers with an empty string, so a missing label is blank
// rather than an error.
class Texts final : public TextTable {
public:
    std::string GetStringById(int id) override {
        static const std::map<int, std::string> texts{{185, "FREE"}, {9, "Continue"}};
        const auto found = texts.find(id);
        return found == texts.end() ? std::string() : found->second;
    }
};

// A small picture in the style of the catalogue: flat colour regions with dark outlines.
struct Shape {
    // The centre may lie outside the 0 to 1 range, which leaves part of the disc in the picture; a
    // radius of 0.16 is 51.2 pixels at the 320 pixel size.
    float cx, cy, r;  // a disc, in units of the picture's size
    engine::Color32 colour;
};
// Tests each pixel against each shape in list order, so a later disc paints over an earlier one,
// while an outline shows even where a later disc covers it.
engine::Image Artwork(const std::vector<Shape>& shapes, engine::Color32 background) {
    constexpr int kSize = 320;
    engine::Image image = engine::Image::Create(kSize, kSize, engine::PixelFormat::RGBA32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            engine::Color32 colour = background;
            bool line = false;
            for (const Shape& s : shapes) {
                const float dx = static_cast<float>(x) / kSize - s.cx;
                // Image rows run bottom-up on screen: the shapes' y runs top-down.
                const float dy = static_cast<float>(kSize - 1 - y) / kSize - s.cy;
                // Signed distance to the disc's edge in pixels, negative inside: at the centre of
                // a disc of radius 0.16 it is (0 - 0.16) * 320 = -51.2.
                const float d = (std::sqrt(dx * dx + dy * dy) - s.r) * kSize;
                if (d < 0) colour = s.colour;
                if (std::abs(d) < 1.6f) line = true;
            }
            // Applied after the loop, or the fill of a later shape would cover the line.
            if (line) colour = {58, 52, 74, 255};
            std::uint8_t* p = image.PixelAt(x, y);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = 255;
        }
    return image;
}

std::vector<engine::Image> Artworks() {
    const engine::Color32 coral{255, 159, 138, 255}, sun{255, 214, 107, 255}, mint{158, 227, 181, 255},
        sky{143, 211, 244, 255}, lilac{201, 184, 255, 255}, rose{255, 179, 207, 255},
        cream{255, 248, 236, 255};
    std::vector<Shape> flower;
    for (int i = 0; i < 6; ++i) {
        // 1.0472 is a sixth of a turn in radians, so the six petals go round evenly; i = 3 gives
        // half a turn and a petal at about (0.3, 0.5).
        const float a = static_cast<float>(i) * 1.0472f;
        flower.push_back({0.5f + 0.2f * std::cos(a), 0.5f + 0.2f * std::sin(a), 0.16f, rose});
    }
    flower.push_back({0.5f, 0.5f, 0.12f, sun});
    // The two hills have centres below the picture: the first reaches up to 1.15 - 0.6 = 0.55 from
    // the top, so just its cap is seen.
    const std::vector<Shape> hills{
        {0.72f, 0.3f, 0.14f, sun}, {0.2f, 1.15f, 0.6f, mint}, {0.85f, 1.2f, 0.55f, {110, 200, 150, 255}}};
    const std::vector<Shape> balloons{
        {0.3f, 0.38f, 0.17f, coral}, {0.62f, 0.3f, 0.15f, lilac}, {0.55f, 0.64f, 0.16f, sun}};
    std::vector<Shape> mandala;
    // Rings run from the largest radius, 0.44, to the smallest, 0.44 - 0.07 * 5 = 0.09; in the
    // opposite order the largest disc would hide the rest.
    const engine::Color32 rings[] = {lilac, sky, rose, sun, mint, cream};
    for (int i = 0; i < 6; ++i)
        mandala.push_back({0.5f, 0.5f, 0.44f - 0.07f * static_cast<float>(i), rings[i]});
    // The order must match the ids in MainMenuWithCards, which pairs pictures and ids by index.
    return {Artwork(flower, mint), Artwork(hills, sky), Artwork(balloons, cream), Artwork(mandala, coral)};
}

class LibraryScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        std::filesystem::create_directories(temp.Path() / "data");
        engine::Settings::Instance().Set("folders.persistent", (temp.Path() / "data").string());
        // An empty string means success; otherwise the text becomes the failure message and the
        // test body is skipped, though TearDown still runs.
        const std::string failed = rig.Open(kWidth, kHeight);
        ASSERT_TRUE(failed.empty()) << failed;
        engine::Settings::Instance().Set("device.dpi", 220.0);
        LibraryModule().registerTypes();
        services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        services.Provide<TextTable>(texts);
        prefs = engine::PreferenceStore::Open(temp.Path() / "prefs.db");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        services.Provide(*helper);
    }
    void TearDown() override {
        engine::ResetProcessState();
        services.Clear();
        rig.Close();
    }
    void Frames(int count) { rig.Frames(count); }
    engine::Image Shoot(const std::string& name) {
        return rig.Shoot(name + "-" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ".png");
    }
    // The main menu with four picture cards in its grid: NEW, DAILY, FREE and a plain one.
    std::vector<MainMenuPicture*> MainMenuWithCards() {
        std::vector<CardPtr> cards;
        // Index i means the same picture in ids, cards and art, and in the vector returned, which
        // the tests read by position.
        const char* ids[] = {"flower", "hills", "balloons", "mandala"};
        for (const char* id : ids) {
            auto card = std::make_shared<CardVO>();
            card->id = id;
            card->releaseDate = "01-01-26";
            cards.push_back(card);
        }
        cards[2]->purchaseType = "3";
        cards[3]->purchaseType = "2";
        // Passed without a move because the flags below are set through the same shared pointers.
        GameDataManager::Instance().CardVOListToDict(cards);
        // As the New list's order leaves them today.
        cards[0]->isNew = true;
        cards[1]->isDaily = true;
        cards[2]->isRestriction = true;
        PictureAccess::Get().SetShowFree(true);
        std::vector<engine::Image> art = Artworks();
        // Runs over art and indexes ids, so Artworks must not return more pictures than there are
        // ids.
        for (std::size_t i = 0; i < art.size(); ++i) {
            auto texture = engine::Texture2D::FromImage(std::move(art[i]));
            static_cast<void>(TextureCachePoolManager::GetInsatnce().AddTextureToPool(ids[i], texture));
        }
        UIPage::ShowPage<UIMainMenu>();
        Frames(2);
        // A plain grid over the main menu's page holds the cards, apart from the library's lists.
        engine::Object& view = *UIPage::TryGetUIPage<UIMainMenu>()->viewObject.Get();
        if (engine::Object* pager = view.FindChild("Pager")) pager->SetActive(false);
        // Two columns of 480 with a gap of 48 take 1008 units, and four cards make two rows. The
        // anchors stretch the grid over the page, sizeDelta takes 620 off its height and the
        // centre moves 70 down, which leaves 380 free above and 240 below.
        engine::Result<engine::Object*> built =
            engine::Templates::Build(*world, engine::Json::parse(R"({"name": "Grid", "layer": 5,
            "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                            "sizeDelta": [0, -620], "anchoredPosition": [0, -70]},
                           {"type": "GridLayoutGroup", "cellSize": [480, 480], "spacing": [48, 48],
                            "constraint": "FixedColumnCount", "constraintCount": 2, "childAlignment": "UpperCenter",
                            "padding": [0, 0, 32, 0]}]})"),
                                     &view);
        // An ASSERT cannot be used in a function that returns a value, so a failed build is
        // recorded and grid becomes null.
        EXPECT_TRUE(built);
        engine::Object* grid = built ? *built : nullptr;
        std::vector<MainMenuPicture*> shown;
        for (const char* id : ids) {
            auto* card = InstantiatePictureCard<MainMenuPicture>(*world, grid);
            card->typeStr = "New";
            card->InitData(id, EContentType::MainMenu);
            shown.push_back(card);
        }
        // The thumbnails come from the cache and fade in over 0.8 s.
        for (int i = 0; i < 70; ++i) Frames(1);
        return shown;
    }

    test_support::TempFolder temp;
    test_support::UiScreenshotRig rig;
    // Bound to the rig's pointer, so rig has to be declared before it.
    std::unique_ptr<engine::World>& world = rig.world;
    Texts texts;
    // Declared in dependency order: members are destroyed in reverse, so the helper goes before
    // the record and the record before the store.
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
    engine::EngineServices services;
};

TEST_F(LibraryScreenshotTest, CardsWithTheirCornerFlags) {
    const std::vector<MainMenuPicture*> cards = MainMenuWithCards();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0]->CornerFlag(), "NEW");
    EXPECT_EQ(cards[1]->CornerFlag(), "DAILY");
    EXPECT_TRUE(cards[2]->FreeFlagShown());
    EXPECT_EQ(cards[3]->CornerFlag(), "");
    for (MainMenuPicture* card : cards) EXPECT_EQ(card->thumbnailImg.Get()->Alpha(), 1.0f);
    (void)Shoot("library-cards");
}

// Puts flower on the completed list before the popup opens; the popup then hides bottomBg and
// offers sharing.
TEST_F(LibraryScreenshotTest, ActionPopupOfAFinishedPicture) {
    const std::vector<MainMenuPicture*> cards = MainMenuWithCards();
    // The player's lists are the account's.
    world->CreateObject("OfflineAccountManager")
        .AddComponent<OfflineAccountManager>()
        .AddPictureData(std::string(ConstantUtils::CompletedPictureID), "flower");
    UIPage::ShowPage<UIPictureSelection>(GameDataManager::Instance().GetCardVO("flower"));
    Frames(3);
    auto* popup = UIPage::TryGetUIPage<UIPictureSelection>();
    ASSERT_TRUE(popup && popup->viewObject);
    EXPECT_FALSE(popup->bottomBg.Get()->ActiveSelf());
    EXPECT_TRUE(popup->shareBtTrans.Get()->ActiveSelf());
    (void)Shoot("library-action-popup");
}

// hills is not put on the completed list here, so the popup shows bottomBg with the delete button
// and without the save button.
TEST_F(LibraryScreenshotTest, ActionPopupOfAPictureInProgressOnMyWork) {
    const std::vector<MainMenuPicture*> cards = MainMenuWithCards();
    UIPage::ShowPage<UIMyWork>();
    // Its cards behind the popup are the main menu's, shown again as a backdrop.
    UIPage::TryGetUIPage<UIMainMenu>()->viewObject.Get()->SetActive(true);
    UIPage::ShowPage<UIPictureSelection>(GameDataManager::Instance().GetCardVO("hills"));
    Frames(3);
    auto* popup = UIPage::TryGetUIPage<UIPictureSelection>();
    ASSERT_TRUE(popup && popup->viewObject);
    EXPECT_TRUE(popup->bottomBg.Get()->ActiveSelf());
    EXPECT_TRUE(popup->deleteBtTrans.Get()->ActiveSelf());
    EXPECT_FALSE(popup->saveBtTrans.Get()->ActiveSelf());
    (void)Shoot("library-action-popup-in-progress");
}

}  // namespace
}  // namespace librarytest
