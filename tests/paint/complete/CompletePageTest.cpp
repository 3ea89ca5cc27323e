// The completion page over a finished built-in picture, drawn headless at phone size, with the like
// badge talking to the stand-in game server on loopback; and the once-only leave popup. With
// GAME_DOCS_SCREENSHOT_DIR set, the page's frame is written there (docs/paint keeps it).

#include "paint/Module.h"
#include "paint/canvas/ZipPicturePackages.h"
#include "paint/complete/CompletionEffects.h"
#include "paint/ui/complete/UIComplete.h"
#include "paint/ui/complete/UIDetainmentPopup.h"
#include "paint/ui/complete/UILikeInfo.h"

#include "imaging/Module.h"
#include "imaging/fx/FXLayer.h"
#include "imaging/textures/TextureAssetHelper.h"
#include "ui/LocalLanguageManager.h"
#include "ui/PopUpManager.h"
#include "ui/UIRoot.h"

#include "data/GameDataManager.h"
#include "data/HttpClientManager.h"

#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Template.h"
#include "engine/threads/WorkerPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/GameServer.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

// The canvas the completion page finds, made in a unit that may include the canvas header.
engine::Object* MakeFinishedCanvas(const std::string& id, const engine::Image& finial);

namespace {

namespace fs = std::filesystem;

// Stand-ins of the pages under the painting page.
class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") { uiPath.clear(); }
    void Refresh() override {
        UIPage::Refresh();
        ++shows;
    }
    // Read before and after Continue, so only the difference counts and not how often the page was
    // shown earlier.
    int shows = 0;
};
class UIPaint final : public UIPage {
public:
    UIPaint() : UIPage("UIPaint") { uiPath.clear(); }
};

class EnglishTexts final : public TextTable {
public:
    // An id outside the list comes back as its own number, so 77 gives "77" and a label that asks
    // for an unexpected text is easy to spot.
    std::string GetStringById(int textId) override {
        switch (textId) {
            case 9:
                return "Keep painting";
            case 241:
                return "Win this picture!";
            case 242:
                return "Leave";
            default:
                return std::to_string(textId);
        }
    }
};

// Sets up the whole client around one virtual-clock world: headless device, UI, tweens, worker
// pool, HTTP client and a game server with its own database in the temp folder. Tests open pages
// through ShowComplete and move time with Frames, or with TickUntil when the result depends on
// another thread or the server. SetUp and TearDown depend on their order, since later parts are
// built on earlier ones.
class CompletePageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    void SetUp() override {
        // Clears process-wide state first, so the settings written below are not wiped again.
        engine::ResetProcessState();
        auto& settings = engine::Settings::Instance();
        settings.Set("folders.persistent", (temp.Path() / "data").string());
        settings.Set("folders.appData", (temp.Path() / "app").string());
        fs::create_directories(temp.Path() / "data");
        auto created = engine::GraphicsDevice::CreateHeadless(kWidth, kHeight);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        // Kept equal to the device's size, so the UI is laid out for the same 540 by 960 pixels
        // that are drawn.
        engine::UiScreen::SetSize(kWidth, kHeight);
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        http = std::make_unique<engine::HttpClient>(world->Hooks());
        input.Attach(*world);
        // The registrations come before any page or popup is shown, since their templates are
        // built from these component types.
        engine::RegisterUiTypes();
        ImagingModule().registerTypes();
        PaintModule().registerTypes();
        RegisterPopupTypes();
        RegisterLocalisationTypes();
        services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{engine::LoadUiSprite});
        // Fixed English texts by default; the language test replaces them with the real table.
        services.Provide<TextTable>(texts);
        services.Provide(*http);
        pool.SetDrainMode(engine::DrainMode::WaitForAll);
        pool.AttachTo(world->Hooks());
        services.Provide(pool);
        engine::InstallRenderHooks(*world, *device);
        engine::Object& cameraObject = world->CreateObject("Main Camera");
        // Deliberately away from (0, 0, -10), so the Continue test can see the camera being moved
        // back there.
        cameraObject.GetTransform().SetPosition({3, 4, -2});
        cameraObject.AddComponent<engine::Camera>().SetBackgroundColor(engine::Color::Black());
        ui = std::make_unique<engine::UiRenderer>(*world);

        auto started = tools::TestServer::Start({});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(started).Value();
        auto attached = tools::GameServer::Attach(*server, {.database = temp.Path() / "game.db"});
        ASSERT_TRUE(attached) << attached.GetError().Message();
        game = std::move(attached).Value();
        // The address comes from the running server, so it can only be set after the start, and it
        // is set before the client component exists.
        settings.Set("server.production", server->Url("/"));
        client = &world->CreateObject("HttpClientManager").AddComponent<VX::HttpClientManager>();
        // Logs in on the game server directly, without a request, and hands the identity to the
        // client so its later calls belong to a known user.
        const tools::GameServer::Identity identity = game->Login("device-1");
        client->userId = identity.userId;
        client->token = identity.token;
        client->sceneId = identity.sceneId;
        client->version = "1.0.0";
    }
    void TearDown() override {
        // A failed start in SetUp leaves this null, and googletest still runs TearDown then.
        if (server) server->Stop();
        engine::ResetProcessState();
        // Objects go while the services, tweens and pool they may use still exist.
        world->DestroyAllObjects();
        // Jobs are finished first, then their completions are delivered, and only then is the pool
        // detached; detaching earlier would leave completions behind.
        pool.WaitIdle();
        pool.DrainCompletions();
        pool.Detach();
        services.Clear();
        ui.reset();
        input.Detach();
        // The HTTP client and the tweens were built on the world, so both are released before it.
        http.reset();
        tweens.reset();
        world.reset();
        // No render texture may stay active once the device that owns the graphics state is gone.
        engine::RenderTexture::SetActive(nullptr);
        device.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    // The world's clock is virtual, but workers and the loopback server run in real time, so each
    // frame also sleeps 1 ms to let them progress. With 600 frames the wait lasts at least 0.6 s
    // before giving up. The condition runs many times and must not change anything.
    bool TickUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            world->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the very last tick still counts.
        return done();
    }
    // Makes a new card on each call and also registers it with GameDataManager, which is why one
    // test calls this and ignores the result. Shape "1" gets the square layout and "2" the tall
    // one.
    static CardPtr Card(const std::string& id, const std::string& shape = "1") {
        auto card = std::make_shared<CardVO>();
        card->id = id;
        card->categoryId = "food";
        card->shape = shape;
        card->purchaseType = "1";
        GameDataManager::Instance().CardVOListToDict({card});
        return card;
    }
    // The built-in apple's finished picture in a canvas, as the completion sequence leaves it.
    void FinishedApple() {
        ZipPicturePackages builtIn{ZipPicturePackages::BuiltInRoot(), nullptr};
        PackageFile file;
        bool done = false;
        // The flag is set after the file is assigned, so once the wait sees it the whole answer is
        // there.
        auto read = [](PicturePackages& source, PackageFile& out, bool& finished) -> engine::Task<> {
            auto reading = source.LoadPackageFile("apple", "apple_finial.png");
            out = co_await std::move(reading);
            finished = true;
        };
        // The client component only serves as host for the task; no request to the game server is
        // involved.
        client->StartTask(read(builtIn, file, done));
        ASSERT_TRUE(TickUntil([&] { return done; }));
        ASSERT_EQ(file.status, PackageFileStatus::Loaded) << file.error;
        auto decoded = engine::DecodePng(file.bytes);
        ASSERT_TRUE(decoded) << decoded.GetError().Message();
        // Puts the picture into a canvas object, which has to exist before the page that looks for
        // it is shown.
        ASSERT_NE(MakeFinishedCanvas("apple", *decoded), nullptr);
        // The coloured thumbnail the completion wrote beside it.
        ASSERT_TRUE(engine::io::WriteBytes(fs::path(temp.Path() / "data" / "apple_colthu.png"), file.bytes));
    }
    // The page is looked up again by its type after being shown. The reference is good only until
    // the page is closed, as the object is destroyed shortly after.
    UIComplete& ShowComplete(const CardPtr& card) {
        UIPage::ShowPage<UIComplete>(card);
        UIComplete* page = UIPage::TryGetUIPage<UIComplete>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Does nothing unless the folder variable is set, so ordinary runs write no files. The image
    // is whatever the last tick drew.
    void Shoot(const std::string& file) {
        const char* docs = std::getenv("GAME_DOCS_SCREENSHOT_DIR");
        if (!docs) return;
        EXPECT_TRUE(engine::gfxtest::WritePng(device->ReadScreen(), fs::path(docs) / file));
    }

    // Declared first and therefore destroyed last, after the game server that keeps its database
    // in this folder.
    test_support::TempFolder temp;
    std::unique_ptr<engine::GraphicsDevice> device;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    std::unique_ptr<engine::HttpClient> http;
    std::unique_ptr<engine::UiRenderer> ui;
    engine::Input input;
    engine::WorkerPool pool{2};
    EnglishTexts texts;
    LocalLanguageManager table;
    std::unique_ptr<tools::TestServer> server;
    // Attached to the server above; being declared after it, it is destroyed before it.
    std::unique_ptr<tools::GameServer> game;
    // Owned by the world, so it dangles once TearDown has destroyed the objects.
    VX::HttpClientManager* client = nullptr;
    // Declared last, so it is destroyed before the members it hands out by reference.
    engine::EngineServices services;
};

TEST_F(CompletePageTest, TheLayoutFollowsThePictureShape) {
    UIComplete& square = ShowComplete(Card("apple"));
    EXPECT_EQ(square.AnimatorControllerName(), "UIComplete");
    EXPECT_EQ(square.PictureSize(), (engine::Vector2{1119, 1119}));
    // The size the page reports must also have been applied to the view's own rectangle.
    engine::Object* thumbnail = square.viewObject.Get()->FindChild("PicturePanel/Thumbnail");
    EXPECT_EQ(engine::GetRectTransform(*thumbnail).SizeDelta(), (engine::Vector2{1119, 1119}));
    square.OnCloseUIComplete();
    // Gives the closed page time to go, so the lookup in the next ShowComplete finds the new one.
    Frames(2);

    UIComplete& big = ShowComplete(Card("tall", "2"));
    EXPECT_EQ(big.AnimatorControllerName(), "UICompleteBig");
    EXPECT_EQ(big.PictureSize(), (engine::Vector2{1025, 2210}));
    // The tall layout swaps the backdrop as well: the themed circle is on and the square one off.
    EXPECT_TRUE(big.viewObject.Get()->FindChild("PicturePanel/EffectCircle/di_Theme")->ActiveSelf());
    EXPECT_FALSE(big.viewObject.Get()->FindChild("PicturePanel/EffectCircle/di_SQU")->ActiveSelf());
}

TEST_F(CompletePageTest, ThePicturesEffectLayersSpawnOverItsView) {
    CardPtr card = Card("apple");
    // A comma-separated list, expected below as the two layers "1" and "7" in the same order.
    card->effects = "1,7";
    UIComplete& page = ShowComplete(card);
    engine::Object* thumbnail = page.viewObject.Get()->FindChild("PicturePanel/Thumbnail/Thumbnail1");
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetComponent<FXLayer>(), nullptr) << "not before the animation's event";
    // Called directly in place of the animation event, so the test doesn't wait for the timeline.
    page.ShowFxLayer();
    const FXLayer* layers = thumbnail->GetComponent<FXLayer>();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->fxlayers, (std::vector<std::string>{"1", "7"}));
    EXPECT_FALSE(layers->adjustLayers);
    EXPECT_FALSE(layers->isPopupUI);
    // The scale is the picture's height over the base height; this square picture is 1119 high.
    EXPECT_NEAR(layers->heightScale, 1119.0f / FXLayer::BASE_HEIGHT, 1e-4f);
}

// The page comes up, the buttons come in, the badge asks the server; a like is counted there, the
// mark shows and the badge hides four seconds later; a second visit keeps it hidden.
TEST_F(CompletePageTest, TheLikeBadgeAsksAndLikesOnTheGameServer) {
    // Must come first, since the page takes its picture from the finished canvas.
    FinishedApple();
    UIComplete& page = ShowComplete(Card("apple"));
    ASSERT_TRUE(TickUntil([&] { return page.LikeInfo() && page.LikeInfo()->GetObject()->ActiveSelf(); }));
    UILikeInfo& like = *page.LikeInfo();
    EXPECT_EQ(like.likeNumText.Get()->GetText(), "0");
    // Showing the page has asked once. The later count of requests builds on this one.
    EXPECT_EQ(server->RequestsTo("/gamedata/like").size(), 1U);
    EXPECT_FALSE(like.likeObj.Get()->ActiveSelf());
    Frames(60);  // the buttons have faded in
    Shoot("complete-square.png");

    like.OnLikeClick();
    ASSERT_TRUE(TickUntil([&] { return like.likeObj.Get()->ActiveSelf(); }));
    EXPECT_EQ(game->CountRows("likes"), 1);
    EXPECT_EQ(like.likeNumText.Get()->GetText(), "1");
    // A counted like locks the button, so the same visit can't send a second one.
    EXPECT_FALSE(like.btnLike.Get()->Interactable());
    EXPECT_TRUE(PlayerPrefHelper::GetInstance().IsLike());
    // 150 frames, enough for the four seconds of waiting and for the scale-out after them.
    Frames(30 * 5);
    EXPECT_FALSE(like.GetObject()->ActiveSelf()) << "hidden after the scale-out";

    page.OnCloseUIComplete();
    Frames(2);
    UIComplete& again = ShowComplete(Card("apple"));
    // The third request is the second visit asking again, after the first visit's question and the
    // like itself.
    ASSERT_TRUE(TickUntil([&] { return server->RequestsTo("/gamedata/like").size() == 3; }));
    // The request has been seen by the server, but the answer still has to come back and be
    // applied before the badge's state means anything.
    Frames(20);
    ASSERT_NE(again.LikeInfo(), nullptr);
    EXPECT_FALSE(again.LikeInfo()->GetObject()->ActiveSelf()) << "a liked picture keeps the badge hidden";
}

TEST(LikeRows, FollowThePurchaseKindAndTheme) {
    struct Case {
        std::string purchaseType, theme;
        std::vector<int> types;
    };
    // Without a theme the purchase kind alone picks the row, and "5" picks none. A theme adds row
    // 4, so "1" with a theme gives {1, 4}, but "2" with a theme gives the single row 6 in place of
    // 5 and 4. With no kind, the theme's 4 remains alone.
    for (const Case& c :
         {Case{"1", "", {1}}, Case{"4", "", {2}}, Case{"3", "", {4}}, Case{"6", "", {7}}, Case{"2", "", {5}},
          Case{"5", "", {}}, Case{"1", "t1", {1, 4}}, Case{"2", "t1", {6}}, Case{"", "t1", {4}}}) {
        CardVO card;
        card.purchaseType = c.purchaseType;
        card.theme = c.theme;
        EXPECT_EQ(UILikeInfo::LikeRowTypes(card), c.types) << c.purchaseType << " theme " << c.theme;
    }
}

TEST_F(CompletePageTest, TheTitleAndContinueReadTheDeviceLanguage) {
    // From here on the pages read the real language table, which follows the device language
    // setting.
    services.Replace<TextTable>(table);
    struct Case {
        const char* language;
        std::string title, subtitle, continueLabel;
    };
    const std::vector<Case> cases = {
        {"English", "Beautiful work!", "Every number is painted", "Continue"},
        {"Japanese", "すてきな作品です！", "すべての番号を塗りました", "続ける"},
        {"French", "Magnifique travail !", "Tous les numéros sont peints", "Continuer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the page is shown, because the labels are filled in as it comes up.
        engine::Settings::Instance().Set("device.language", c.language);
        UIComplete& page = ShowComplete(Card("apple"));
        Frames(2);
        engine::Object& view = *page.viewObject.Get();
        EXPECT_EQ(view.FindChild<engine::Text>("Title")->GetText(), c.title);
        EXPECT_EQ(view.FindChild<engine::Text>("Subtitle")->GetText(), c.subtitle);
        EXPECT_EQ(view.FindChild<engine::Text>("BtnPanel/ContinueBt/Text")->GetText(), c.continueLabel);
        // Closing lets the next round build a new page and not meet labels from the previous
        // language.
        page.OnCloseUIComplete();
        Frames(2);
    }
}

TEST_F(CompletePageTest, ContinueShowsThePageUnderThePaintingPageOnlyWhenThereIsOne) {
    std::vector<std::string> backs;
    // Collects the id sent each time the page is left, so the count also shows that leaving raises
    // the event just once.
    UIComplete::OnBackEvent.Subscribe(this, [&](std::string id) { backs.push_back(id); });

    // Alone on the stack: nothing below to show, and continuing (here by the back key) still ends
    // cleanly.
    EXPECT_EQ(ShowComplete(Card("apple")).OnBackKey(), BackKeyTarget::Outcome::Removed);
    Frames(2);
    EXPECT_EQ(UIPage::TryGetUIPage<UIComplete>(), nullptr);
    EXPECT_EQ(backs, std::vector<std::string>{"apple"});
    EXPECT_EQ(CompleteAnimEventController::BeginShowBtsEvent.Count(), 0U)
        << "the destroyed page unsubscribed";
    // With no subscriber left, this must reach nothing; a handler kept by the destroyed page would
    // run on freed memory.
    CompleteAnimEventController::BeginShowBtsEvent.Raise();

    // Stacks menu, painting page and completion page, so Continue has to skip the painting page to
    // reach the menu.
    UIPage::ShowPage<UIMainMenu>();
    UIPage::ShowPage<UIPaint>();
    UIComplete& page = ShowComplete(Card("apple"));
    auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
    // Taken after the stack is built, so only a refresh caused by Continue makes the difference of
    // one.
    const int shows = menu->shows;
    engine::World& w = *world;
    page.OnContinueBtClick();
    Frames(2);
    EXPECT_EQ(menu->shows, shows + 1) << "the page under the painting page shows again";
    // The camera started at (3, 4, -2), so this position can only come from leaving the page.
    EXPECT_EQ(engine::Camera::Main(w)->GetObject()->GetTransform().Position(), (engine::Vector3{0, 0, -10}));
    EXPECT_EQ(backs.size(), 2U);
}

TEST_F(CompletePageTest, TheLeavePopupIsQueuedOncePerInstallation) {
    PopUpManager& popups = world->CreateObject("PopUpManager").AddComponent<PopUpManager>();
    services.Provide<PopupQueue>(popups);
    // Gives the queue its rule for this popup; the trigger list checked below belongs to this
    // entry.
    popups.InitData({{PopUpType::Detainment, 1, "2", 2, "Prefabs/Popups/UIDetainmentPopup", true}});
    EXPECT_FALSE(UIDetainmentPopup::QueueOnLeave(true)) << "a player with a completed picture leaves";
    // Only a player without a completed picture gets the popup queued. Queuing alone doesn't use
    // up the single showing; SetPopupUI does that below.
    ASSERT_TRUE(UIDetainmentPopup::QueueOnLeave(false));
    EXPECT_EQ(popups.popUpDataDict().at(PopUpType::Detainment)._triggerData.triggerList.size(), 1U);

    // Shown without achievement "130" in the data: the placeholder, and the flag is set.
    engine::Object* shown = engine::Templates::Instantiate(*world, "Prefabs/Popups/UIDetainmentPopup",
                                                           UIRoot::Instance().popupRoot());
    ASSERT_NE(shown, nullptr);
    auto* popup = shown->GetComponent<UIDetainmentPopup>();
    popup->SetPopupUI(std::nullopt);
    EXPECT_EQ(popup->card, nullptr);
    EXPECT_TRUE(PlayerPrefHelper::GetInstance().ShowDetainment());
    EXPECT_FALSE(UIDetainmentPopup::QueueOnLeave(false)) << "never queued again";
    world->Destroy(*shown);
    Frames(1);

    // With the achievement: its reward picture's remote thumbnail, and on its failure the
    // coloured thumbnail takes over.
    GameDataManager::Instance().FruitionConfig = {{{"id", "130"}, {"rewardVar", "apple"}}};
    // Writes the coloured thumbnail that the fallback reads, so it has to be there before the
    // popup starts loading.
    FinishedApple();
    Card("apple");
    shown = engine::Templates::Instantiate(*world, "Prefabs/Popups/UIDetainmentPopup",
                                           UIRoot::Instance().popupRoot());
    popup = shown->GetComponent<UIDetainmentPopup>();
    popup->SetPopupUI(std::nullopt);
    ASSERT_NE(popup->card, nullptr);
    // The remote thumbnail is tried first, under the picture's id with "_fthu" added.
    EXPECT_EQ(popup->tah.Get()->id, "apple_fthu");
    // Two waits are needed: the handle stays empty until the remote load has failed and the
    // fallback starts, and only after that does its finish say anything about the picture.
    ASSERT_TRUE(TickUntil([&] { return !popup->curCour.IsEmpty(); }));
    ASSERT_TRUE(TickUntil([&] { return popup->curCour.IsFinished(); }));
    EXPECT_TRUE(popup->imgPicSmall.Get()->Texture().has_value());
    // The fallback file holds the full finished picture, so a width above 128 tells it from the
    // placeholder.
    EXPECT_GT(popup->imgPicSmall.Get()->Texture()->width, 128)
        << "the coloured thumbnail took over the placeholder";
    // Lets the opening scale animation run out, so the popup is at full size for the check and the
    // screenshot.
    Frames(40);
    EXPECT_EQ(shown->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
    Shoot("leave-popup.png");
    popup->OnClose();
}

}  // namespace
