// The achievement services against real parts: the rank request and its stored rank against the
// stand-in game server, the reward thumbnail's chain (pool, local file, resource server), and the
// claims of the reward kinds, with and without the rewarded video.

#include "tests/rewards/AchievementFixture.h"

#include "rewards/Warehouse.h"

#include "services/ads/AdManager.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "data/HttpClientManager.h"

#include "core/ActivityCardSource.h"
#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/TextTable.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/net/HttpClient.h"
#include "engine/threads/WorkerPool.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include "tools/testserver/GameServer.h"
#include "tools/testserver/TestServer.h"

#include <chrono>
#include <thread>

namespace {

using rewardstest::AchievementTest;
using rewardstest::Row;

// Has no behaviour of its own. The thumbnail test needs some component in the world to start the
// RequestTexture task on, and this one adds nothing else to the frames it ticks.
class Host final : public engine::Component {};

class Texts final : public TextTable {
public:
    // Only id 105 carries a placeholder, so a line reading "You are No. 2" proves both that the id
    // given to SendFruitionData was looked up and that the rank was put in. Any other id comes
    // back as its own digits.
    std::string GetStringById(int id) override { return id == 105 ? "You are No. {0}" : std::to_string(id); }
};

// The activity centre's side of a picture reward.
class GrantedPictures final : public ActivityCardSource {
public:
    [[nodiscard]] bool IsActivityCard(std::string_view) override { return false; }
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view) override { return false; }
    [[nodiscard]] bool IsRookieUser() override { return false; }
    void AddLockTheme(std::string_view) override {}
    // Appends instead of replacing, so a picture granted twice would leave two entries and fail
    // the claim test's comparison with a single one.
    void GetThirdReward(const std::vector<std::string>& cards) override {
        granted.insert(granted.end(), cards.begin(), cards.end());
    }
    std::vector<std::string> granted;
};

// The seed goes into the red channel only, which is the one Shown() reads back. Each source of a
// thumbnail gets its own seed (11, 22, 33), so one pixel tells where the texture came from. A seed
// of 0 would look the same as no texture.
engine::Image Solid(std::uint8_t seed) {
    engine::Image image = engine::Image::Create(16, 16, engine::PixelFormat::RGBA32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = image.PixelAt(x, y);
            p[0] = seed, p[1] = p[2] = 0, p[3] = 255;
        }
    return image;
}

class ServicesTest : public AchievementTest {
protected:
    void SetUp() override {
        AchievementTest::SetUp();
        std::filesystem::create_directories(temp.Path() / "server");
        auto started = tools::TestServer::Start({.root = temp.Path() / "server"});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(*started);
        auto attached = tools::GameServer::Attach(*server, {.database = temp.Path() / "game.db"});
        ASSERT_TRUE(attached) << attached.GetError().Message();
        game = std::move(*attached);
        auto& settings = engine::Settings::Instance();
        // Both addresses lead to the one local server, so whichever of them a request uses, it
        // ends in the same request log.
        settings.Set("server.production", server->Url("/"));
        settings.Set("server.resources", server->Url("/"));
        pool.SetDrainMode(engine::DrainMode::WaitForAll);
        pool.AttachTo(world.Hooks());
        owner.Provide(httpClient);
        owner.Provide(pool);
        owner.Provide<TextTable>(texts);
        owner.Provide<ActivityCardSource>(activities);
        client = &world.CreateObject("HttpClientManager").AddComponent<VX::HttpClientManager>();
        host = &world.CreateObject("Host").AddComponent<Host>();
        image = &engine::CreateUiObject(world, "Image", nullptr).AddComponent<engine::RawImage>();
    }
    void TearDown() override {
        // The order matters: the server stops first so that nothing new is answered, then the
        // running jobs finish and their completions are run while the world and the fixture's
        // objects still exist. Only then is the pool detached and the base fixture taken down.
        server->Stop();
        pool.WaitIdle();
        pool.DrainCompletions();
        pool.Detach();
        AchievementTest::TearDown();
    }
    void LogIn(const std::string& device) {
        const tools::GameServer::Identity identity = game->Login(device);
        client->userId = identity.userId;
        client->token = identity.token;
        client->sceneId = identity.sceneId;
        client->version = "1.2.3";
    }
    // Frames with a little real time between them until done() holds (or 10 s passed).
    template <typename Done>
    bool TickUntil(Done done) {
        // The limit is real time, because requests are answered on real threads while the world's
        // clock moves only with the ticks. done() is asked once more at the end, so a condition
        // met by the last tick still counts, and a timeout comes back as false for the caller's
        // ASSERT.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Ticks without sleeping, for steps that depend on frames or the virtual clock and for giving
    // something unwanted the chance to happen.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick();
    }
    // The red value of one pixel stands for the whole picture. No texture, or one whose pixels
    // can't be reached, gives 0.
    [[nodiscard]] std::uint8_t Shown() const {
        const auto& texture = image->Texture();
        const auto pixels = texture ? engine::TextureOf(*texture) : nullptr;
        return pixels ? pixels->GetPixel32(0, 0).r : 0;
    }

    // Declared before the game server that is attached to it: members are destroyed in reverse
    // order, so the attached one goes first.
    std::unique_ptr<tools::TestServer> server;
    std::unique_ptr<tools::GameServer> game;
    // Needs the world's hooks at construction. The world comes from the base fixture, which is
    // built before these members.
    engine::HttpClient httpClient{world.Hooks()};
    engine::WorkerPool pool{2};
    Texts texts;
    GrantedPictures activities;
    // The three pointers below are set by SetUp and refer to components living in the world; the
    // fixture doesn't delete them.
    VX::HttpClientManager* client = nullptr;
    Host* host = nullptr;
    engine::RawImage* image = nullptr;
};

TEST_F(ServicesTest, ACompletionPostsItsRankRequestAndTheOrderIsStoredAndShownFromOne) {
    // Another player won the achievement first.
    LogIn("device-0");
    int answered = 0;
    // The arguments are the action and the achievement id, the same pair the JSON body below
    // carries. The callback writes to a local, so the test waits for the answer before going on.
    client->GetFruitionOrderData(1, 11, [&](const VX::HttpResponseMessage&) { ++answered; });
    ASSERT_TRUE(TickUntil([&] { return answered == 1; }));
    LogIn("device-1");
    // Drops the other player's request from the log, so the count of one below covers the
    // completion alone.
    server->ClearRequests();

    Pictures({{"a1", "4"}});
    Rows({{"11", "2", 1, 1, 1}, {"12", "2", 2, 1, 2}});
    Complete("a1");
    // The order is zero-based: device-0 holds 0, so device-1 gets 1, which the text further down
    // shows as 1 + 1 = 2. One picture reaches stage 11 (target 1) but not stage 12 (target 2),
    // hence a single request.
    ASSERT_TRUE(TickUntil([&] { return helper->GetFruitionRank("11") == 1; }));
    const std::vector<tools::RecordedRequest> requests = server->RequestsTo("/gamedata/achievement");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(requests[0].body), nlohmann::json::parse(R"({"action":1,"achId":11})"));

    // A stored rank is shown at once, one-based, without asking again.
    engine::Object& line = engine::CreateUiObject(world, "Rank", nullptr);
    auto& rank = line.AddComponent<engine::Text>();
    line.SetActive(false);
    FruitionManager::SendFruitionData(0, *model->GetFruitionData("11"), engine::Handle<engine::Text>(&rank),
                                      105);
    EXPECT_TRUE(line.ActiveSelf());
    EXPECT_EQ(rank.GetText(), "You are No. 2");
    EXPECT_EQ(server->RequestsTo("/gamedata/achievement").size(), 1U);

    // A failed request shows nothing and keeps the stored rank (0: unknown).
    server->Script("/gamedata/achievement", {.status = 500});
    line.SetActive(false);
    answered = 0;
    FruitionManager::SendFruitionData(0, *model->GetFruitionData("12"), engine::Handle<engine::Text>(&rank),
                                      105);
    // This waits only until the request has arrived, the second in the log. The ten frames after
    // it let the failed answer come back before the test checks that nothing was shown.
    ASSERT_TRUE(TickUntil([&] { return server->RequestsTo("/gamedata/achievement").size() == 2; }));
    Frames(10);
    EXPECT_FALSE(line.ActiveSelf());
    EXPECT_EQ(helper->GetFruitionRank("12"), 0);
}

TEST_F(ServicesTest, TheRewardThumbnailComesFromThePoolThenTheLocalFileThenTheServer) {
    // The texture cache; within this test the name hides the fixture's worker pool.
    TextureCachePoolManager& pool = TextureCachePoolManager::GetInsatnce();
    const engine::Handle<engine::RawImage> target(image);
    // Clears the image before each request, so a colour seen afterwards can't be left over from
    // the one before.
    auto request = [&](const std::string& id) {
        image->SetTexture(std::nullopt);
        host->StartTask(FruitionManager::RequestTexture(id, target, false));
    };

    (void)pool.AddTextureToPool("p1_colthu", engine::Texture2D::FromImage(Solid(11)));
    request("p1");
    EXPECT_EQ(Shown(), 0) << "one frame first";
    Frames(1);
    EXPECT_EQ(Shown(), 11);

    const std::string local = FileHelper::FruitionRewardTexture("p2_colthu");
    std::filesystem::create_directories(std::filesystem::path(local).parent_path());
    ASSERT_TRUE(engine::io::WriteBytes(local, *engine::EncodePng(Solid(22))));
    request("p2");
    ASSERT_TRUE(TickUntil([&] { return Shown() == 22; }));
    EXPECT_EQ(pool.GetTextureFromPool("p2_colthu"), nullptr) << "a local file is not pooled";
    EXPECT_EQ(pool.GetTextureAssetFromPool("p2_colthu"), nullptr);

    // The server's root is the "server" folder, so this file answers the path
    // production/Thumbnails/p3_colthu.png. The same suffixed name is the key in the pool and the
    // name of the local file.
    const std::filesystem::path served = temp.Path() / "server/production/Thumbnails/p3_colthu.png";
    std::filesystem::create_directories(served.parent_path());
    ASSERT_TRUE(engine::io::WriteBytes(served, *engine::EncodePng(Solid(33))));
    request("p3");
    ASSERT_TRUE(TickUntil([&] { return Shown() == 33; }));
    EXPECT_NE(pool.GetTextureAssetFromPool("p3_colthu"), nullptr) << "a download is pooled";
    // The download is also written to the place the p2 step read from, so a later request can be
    // served without the network.
    EXPECT_TRUE(std::filesystem::exists(FileHelper::FruitionRewardTexture("p3_colthu")));

    // A reward id from the rows that is not a plain name becomes no path and no request.
    server->ClearRequests();
    request("../../p3");
    // There is no condition to wait for when nothing should happen, so a fixed number of frames
    // passes before the checks.
    Frames(20);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(ServicesTest, ClaimsGrantEachRewardKindOnceAndThePictureArrivesHalfASecondLater) {
    Pictures({{"a1", "4"}, {"gift", "11"}});
    Rows({{"11", "2", 1, 1, 1, "", 2, "3"},     // three hints
          {"12", "2", 1, 1, 2, "", 3, "40"},    // forty tokens
          {"13", "2", 1, 1, 3, "", 1, "gift"},  // a picture
          {"21", "2", 1, 2, 1, "", 0, ""},      // nothing to claim
          {"31", "2", 9, 3, 1, "", 2, "1"}});   // not reached
    // One completed picture reaches the four stages with target 1 and leaves stage 31 at 1 of 9.
    Complete("a1");
    ConstantUtils::isRewardAchievementAds = 0;
    helper->SetCurTipCount(1);
    Warehouse::SetToken(5);

    // With the video setting off the claim pays within the call: 1 + 3 = 4 hints here and 5 + 40 =
    // 45 tokens below. A refused claim returns false.
    EXPECT_TRUE(manager->RequestClaim(model->GetFruitionData("11")));
    EXPECT_EQ(helper->CurTipCount(), 4);
    EXPECT_TRUE(helper->GetIsFruitionGetReward("11"));
    EXPECT_FALSE(manager->RequestClaim(model->GetFruitionData("11"))) << "claimed once";

    EXPECT_TRUE(manager->RequestClaim(model->GetFruitionData("12")));
    EXPECT_EQ(Warehouse::Token(), 45) << "a token reward pays into the warehouse";
    EXPECT_TRUE(helper->GetIsFruitionGetReward("12")) << "and is recorded";

    // The claim is recorded at once, while the popup follows later: the queue is still empty right
    // after the call. The queued text joins the picture's id and the stage's id with a comma.
    EXPECT_TRUE(manager->RequestClaim(model->GetFruitionData("13")));
    EXPECT_TRUE(helper->GetIsFruitionGetReward("13"));
    EXPECT_TRUE(Queued(PopUpType::FruitionReward).empty());
    Frames(60);  // two seconds of the virtual clock: past the half second
    EXPECT_EQ(Queued(PopUpType::FruitionReward), (std::vector<std::string>{"gift,13"}));
    EXPECT_EQ(activities.granted, (std::vector<std::string>{"gift"}));
    EXPECT_EQ(helper->fruitionRewardTextures(), (std::vector<std::string>{"gift"}));
    EXPECT_EQ(manager->GetFruitionPoptype(13), GameFruitionRewardPopupType::obtain);
    EXPECT_EQ(helper->currentCompletedGameFruitionIDs(), (std::vector<std::string>{"2"}))
        << "group 1 leaves the red-dot list once its last stage is claimed";

    EXPECT_FALSE(manager->RequestClaim(model->GetFruitionData("21"))) << "no reward";
    EXPECT_FALSE(manager->RequestClaim(model->GetFruitionData("31"))) << "not reached";
}

TEST_F(ServicesTest, BehindTheVideoSettingAClaimWaitsForItsOwnRewardWhereverThePlayerIs) {
    Pictures({{"a1", "4"}});
    Rows({{"11", "2", 1, 1, 1, "", 2, "2"}});
    Complete("a1");
    ConstantUtils::isRewardAchievementAds = 1;
    helper->SetCurTipCount(0);
    // True means here that the claim was accepted, not that it was paid. The stage is kept in the
    // manager until a reward for the achievement placement is raised, and clearing it then makes
    // the second raise pay nothing.
    EXPECT_TRUE(manager->RequestClaim(model->GetFruitionData("11")));
    EXPECT_EQ(manager->curRewardFruitionCellData(), model->GetFruitionData("11"));
    EXPECT_EQ(helper->CurTipCount(), 0) << "nothing before the video's reward";
    AdManager::GetReward.Raise(AdsScene::Bomb);
    EXPECT_EQ(helper->CurTipCount(), 0) << "another placement's reward";
    // No achievement page is up: the claim is still granted by its video.
    AdManager::GetReward.Raise(AdsScene::Reward_Achievement);
    EXPECT_EQ(helper->CurTipCount(), 2);
    EXPECT_TRUE(helper->GetIsFruitionGetReward("11"));
    EXPECT_EQ(manager->curRewardFruitionCellData(), nullptr);
    AdManager::GetReward.Raise(AdsScene::Reward_Achievement);
    EXPECT_EQ(helper->CurTipCount(), 2) << "one reward per claim";
}

TEST_F(ServicesTest, ClaimingAStageOfAGroupWaitingForItsCheckClaimsTheEarlierStagesToo) {
    Pictures({{"a1", "4"}, {"gift", "11"}});
    Rows({{"11", "2", 1, 1, 1, "", 1, "gift"},
          {"12", "2", 1, 1, 2, "", 2, "1"},
          {"13", "2", 1, 1, 3, "", 2, "2"}});
    Complete("a1");
    // Group 7 has no rows in this test. It must still be waiting at the end, which shows that a
    // claim removes only its own group.
    FruitionManager::SetNeedCheckFruitionGroupIDs({1, 7});
    ConstantUtils::isRewardAchievementAds = 0;
    helper->SetCurTipCount(0);
    // Calls the granting step directly, without RequestClaim. Hints go from 0 to 2 by stage 13's
    // own reward; paying stage 12 as well would give 3. Stage 11's picture is queued without a
    // single frame passing.
    EXPECT_TRUE(manager->GrantReward(model->GetFruitionData("13")));
    EXPECT_TRUE(helper->GetIsFruitionGetReward("11"));
    EXPECT_TRUE(helper->GetIsFruitionGetReward("12"));
    EXPECT_EQ(helper->CurTipCount(), 2) << "the earlier stages are only marked claimed";
    EXPECT_EQ(Queued(PopUpType::FruitionReward), (std::vector<std::string>{"gift,11"}));
    EXPECT_EQ(FruitionManager::needCheckFruitionGroupIDs(), (std::vector<int>{7}));
}

}  // namespace
