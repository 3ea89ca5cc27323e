// The mail popup from the game's popup configuration: an item's icon and count, a picture in the
// large or the small view with its line, a theme's first picture, the online thumbnail from the
// loopback resource server, and receive moving on to the next item.

#include "rewards/UIEmailPopup.h"

#include "services/analytics/TrackingManager.h"

#include "tests/rewards/RewardsPageFixture.h"

#include "core/TextTable.h"

#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/net/HttpClient.h"
#include "engine/threads/WorkerPool.h"

#include "tools/testserver/TestServer.h"

#include <chrono>
#include <thread>

namespace {

using rewardstest::RewardsPageTest;

// Sends mail payloads through the real popup queue and checks what the mail popup shows, loads,
// logs and does when it is received. A payload is a comma-separated line: the item's kind, its id
// or count, a deep link flag and, for the daily hint award, a fourth field. Thumbnails travel the
// full way, from PNG files on a local server through the HTTP client and the worker pool to the
// popup's texture, so those tests tick the world while real time passes. Text lookups answer with
// the requested id, which shows the line the popup chose.
class LineTexts final : public TextTable {
public:
    [[nodiscard]] std::string GetStringById(int textId) override { return "text " + std::to_string(textId); }
};

class EmailPopupTest : public RewardsPageTest {
protected:
    // The base class comes first because the world, the temporary folder and the popup queue used
    // below belong to it. The client, the pool, the texts and the sprites are all provided before
    // any popup opens.
    void SetUp() override {
        RewardsPageTest::SetUp();
        pool.SetDrainMode(engine::DrainMode::WaitForAll);
        pool.AttachTo(world->Hooks());
        client = std::make_unique<engine::HttpClient>(world->Hooks());
        owner.Provide(*client);
        owner.Provide(pool);
        owner.Provide<TextTable>(texts);
        owner.Provide(sprites);
        std::filesystem::create_directories(temp.Path() / "server");
        auto started = tools::TestServer::Start({.root = temp.Path() / "server"});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(*started);
        // The address comes from the running server, so it can be set only after the start has
        // succeeded, and it has to be in place before the first thumbnail is requested.
        engine::Settings::Instance().Set("server.resources", server->Url("/"));
        popups->InitData();  // the game's rows
        // "unserved" is a valid picture like the others, but no thumbnail file is written for it
        // below, so its download finds nothing.
        GameDataManager::Instance().CardVOListToDict(
            {Card("portrait", "2"), Card("square", "1"), Card("unserved", "1")});
        GameDataManager::Instance().ThemeConfig = {{{"id", "t1"}, {"cardIDs", "square,unserved"}}};
        Thumbnail("portrait");
        Thumbnail("square");
    }
    void TearDown() override {
        server->Stop();
        // The popup's download and the pool hang on the world's frame hooks: they go before it.
        world->DestroyAllObjects();
        // Waiting comes before draining: a job still running could otherwise leave its completion
        // behind after the drain. Only then is the pool detached from the hooks.
        pool.WaitIdle();
        pool.DrainCompletions();
        pool.Detach();
        // The client was built on the world's hooks, so it is released before the base class tears
        // down.
        client.reset();
        RewardsPageTest::TearDown();
    }
    // The shape picks the view: "2" opens the large one and "1" the small one.
    static CardPtr Card(std::string id, std::string shape) {
        auto card = std::make_shared<CardVO>();
        card->id = std::move(id);
        card->shape = std::move(shape);
        card->isValid = "1";
        return card;
    }
    // Writes a real PNG at the path the popup asks the server for, such as
    // production/Thumbnails/square_colthu.png. The picture has to decode, so arbitrary bytes would
    // not do.
    void Thumbnail(const std::string& id) {
        engine::Image image = engine::Image::Create(64, 64, engine::PixelFormat::RGBA32);
        auto png = engine::EncodePng(image);
        ASSERT_TRUE(png);
        const auto path = temp.Path() / "server" / "production" / "Thumbnails" / (id + "_colthu.png");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::io::WriteBytes(path, *png));
    }
    // Goes through the queue as the game does; two frames let the popup open. The result is null
    // when the popup has already closed itself or another type is open, so check it before use.
    UIEmailPopup* Show(const std::string& payload) {
        popups->PushPopUpData(PopUpType::Email, payload);
        Frames(2);
        return dynamic_cast<UIEmailPopup*>(popups->PopUpUI());
    }
    // Looks only at the part's own active flag, not at its parents, and a part that does not exist
    // counts as hidden.
    static bool Shown(const UIEmailPopup& popup, std::string_view path) {
        const engine::Object* part = popup.GetObject()->FindChild(path);
        return part && part->ActiveSelf();
    }
    // The path must name an existing part with a Text component, since neither lookup is checked.
    static std::string TextOf(const UIEmailPopup& popup, std::string_view path) {
        return popup.GetObject()->FindChild(path)->GetComponent<engine::Text>()->GetText();
    }
    // Real time passes for the download and the decode.
    void WaitUntil(const std::function<bool()>& done) {
        // Gives up after ten seconds without reporting a failure, so a test that depends on the
        // condition checks it again afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // The tick moves the client and the pool forward through their frame hooks, and the
            // short sleep leaves time to the worker threads and the server.
            world->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Close(UIEmailPopup& popup) {
        // Each layout has its own receive button. A small picture shows its line under
        // content/card and uses that button; a portrait picture has neither item nor card part, so
        // it falls through to the large view's button.
        Click(*popup.GetObject(), Shown(popup, "content/item")   ? "content/item/btnItemReceive"
                                  : Shown(popup, "content/card") ? "content/card/btnCardReceive"
                                                                 : "content/largeImage/btnLargeReceive");
        Frames(2);
    }

    LineTexts texts;
    // Any path yields a sprite that carries the path as its name, so an icon can be checked by
    // name without loading image files.
    engine::UiSpriteLoader sprites{[](std::string_view path) {
        auto sprite = std::make_shared<engine::UiSprite>();
        sprite->name = std::string(path);
        return engine::SpriteRef(sprite);
    }};
    engine::WorkerPool pool{2};
    // Held by pointer because it is built on the world's hooks, which are there only once the base
    // SetUp has run.
    std::unique_ptr<engine::HttpClient> client;
    std::unique_ptr<tools::TestServer> server;
};

TEST_F(EmailPopupTest, ItemsShowTheirIconAndCountAndTheDailyHintItsLine) {
    struct Case {
        const char* payload;
        std::string_view icon;
        const char* count;
        bool hintLine;
    } const cases[] = {
        {"3,1,0,1", UIEmailPopup::_iconTipsPath, "X1", true},  // the daily hint award
        {"5,20,0", UIEmailPopup::_iconTokenPath, "X20", false},
        {"4,3,1", UIEmailPopup::_iconBombPath, "X3", false},
    };
    // The second field is the count, so "5,20,0" reads X20. Closing inside the loop empties the
    // queue, so the next case starts with no popup open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        UIEmailPopup* popup = Show(c.payload);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(Shown(*popup, "content/item"));
        EXPECT_FALSE(Shown(*popup, "content/card"));
        EXPECT_FALSE(Shown(*popup, "content/largeImage"));
        EXPECT_EQ(TextOf(*popup, "content/item/itemNum"), c.count);
        const auto* icon =
            popup->GetObject()->FindChild("content/item/itemIcon")->GetComponent<engine::UiImage>();
        ASSERT_TRUE(icon->GetSprite());
        EXPECT_EQ(icon->GetSprite()->name, c.icon);
        EXPECT_EQ(Shown(*popup, "content/item/itemHintText"), c.hintLine);
        Close(*popup);
        EXPECT_EQ(popups->PopUpUI(), nullptr);
    }
}

TEST_F(EmailPopupTest, PicturesOpenLargeOrSmallWithTheirOnlineThumbnail) {
    UIEmailPopup* popup = Show("1,portrait,1");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CardId(), "portrait");
    EXPECT_TRUE(Shown(*popup, "content/largeImage"));
    EXPECT_FALSE(Shown(*popup, "content/smallImage"));
    EXPECT_FALSE(Shown(*popup, "content/card")) << "a portrait picture has no line";
    // The loading part is hidden once the picture has arrived, so it serves as the sign that
    // download and decode are done.
    WaitUntil([&] { return !Shown(*popup, "content/largeImage/loading"); });
    EXPECT_FALSE(Shown(*popup, "content/largeImage/loading"));
    EXPECT_TRUE(
        popup->GetObject()->FindChild("content/largeImage")->GetComponent<engine::RawImage>()->Texture());
    Close(*popup);

    popup = Show("1,square,0");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(*popup, "content/smallImage"));
    // The line depends on what was sent, not on the picture shown: the same square picture has
    // text 248 on its own and text 249 as part of a theme.
    EXPECT_EQ(TextOf(*popup, "content/card/smallCardDesc"), "text 248");
    WaitUntil([&] { return !Shown(*popup, "content/smallImage/loading"); });
    EXPECT_FALSE(Shown(*popup, "content/smallImage/loading"));
    Close(*popup);

    // A theme shows its first picture, with the theme's line.
    popup = Show("2,t1,0");
    ASSERT_NE(popup, nullptr);
    // Theme t1 lists "square,unserved", and the first id is the one shown.
    EXPECT_EQ(popup->CardId(), "square");
    EXPECT_EQ(TextOf(*popup, "content/card/smallCardDesc"), "text 249");
    Close(*popup);
}

TEST_F(EmailPopupTest, OnlyADeepLinkItemReportsTheDeepLinkPage) {
    world->CreateObject("TrackingManager").AddComponent<TrackingManager>();
    struct Case {
        const char* payload;
        bool reported;
    } const cases[] = {{"1,square,1", true}, {"3,1,1,1", false}, {"1,square,0", false}};
    // The third field set to 1 marks a deep link. "3,1,1,1" has it too, but its fourth field makes
    // it the daily hint award, which is not reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        // Opened before the popup so that the report made while opening is caught, and renewed for
        // each case so that an earlier report cannot count.
        engine::ScopedLogCapture capture;
        UIEmailPopup* popup = Show(c.payload);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(capture.Contains("tableName:corvanta_pageshow"), c.reported);
        EXPECT_EQ(capture.Contains("scene=26"), c.reported);
        Close(*popup);
    }
}

TEST_F(EmailPopupTest, AMissingThumbnailKeepsTheIndicatorAndReceiveStillWorks) {
    UIEmailPopup* popup = Show("1,unserved,0");
    ASSERT_NE(popup, nullptr);
    // Waits for the request to reach the server, because the loading part is visible from the
    // start and would prove nothing before that. The frames after it give the failed answer time
    // to arrive.
    WaitUntil([&] { return server->RequestsTo("/production/Thumbnails/unserved_colthu.png").size() == 1; });
    Frames(5);
    EXPECT_TRUE(Shown(*popup, "content/smallImage/loading"));
    Close(*popup);
    EXPECT_EQ(popups->PopUpUI(), nullptr);
}

TEST_F(EmailPopupTest, AnItemWithNothingToShowMovesOnByItself) {
    for (const char* payload : {"2,no-such-theme,0", "9,1,0", ""}) {
        SCOPED_TRACE(payload);
        engine::ScopedLogCapture capture;
        // The result is dropped on purpose: the popup may already have closed within the two
        // frames, so null is as good as a pointer here.
        static_cast<void>(Show(payload));
        Frames(3);
        EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Warning, "nothing to show"));
        EXPECT_EQ(popups->PopUpUI(), nullptr) << "no receive button to press: it closed";
        // The queue must also stop reporting an open popup, not merely have lost its pointer.
        EXPECT_FALSE(popups->IsShowPopupUI());
    }
}

TEST_F(EmailPopupTest, TheBackKeyReceivesAsTheButtonDoes) {
    UIEmailPopup* popup = Show("5,20,0");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popups->PopUpUIName(), "UIEmailPopup");
    // Takes the queue's own back key path and presses no button, yet the popup has to be gone
    // after the same two frames.
    popups->CloseByBackKey();
    Frames(2);
    EXPECT_EQ(popups->PopUpUI(), nullptr);
}

}  // namespace
