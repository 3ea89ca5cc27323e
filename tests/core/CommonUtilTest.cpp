/*
 * Exercises the static helpers of CommonUtil, with two from CollectionUtils, from text parsing and
 * shuffling to object searches, screen checks, sprite downloads and reachability. Helpers that
 * need a camera or a network reach it through a service, so the tests provide small fakes and also
 * try some calls with no service in place. The device model and the reachability come from the
 * process-wide settings, which those tests clear or remove at their end. Downloads are tasks that
 * advance only while the test ticks its world.
 */
#include "core/CommonUtil.h"

#include "core/CameraLock.h"

#include "core/CollectionUtils.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/device/Reachability.h"
#include "platform/sdk/Sdk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <map>
#include <unordered_set>

namespace {

TEST(CommonUtilTextTest, ListsSplitAndJoinAtCommas) {
    // Empty pieces at either end are kept, so two commas make three items, but an empty text makes
    // no items and not one empty item.
    EXPECT_EQ(CommonUtil::StringToList(",a,"), (std::vector<std::string>{"", "a", ""}));
    EXPECT_TRUE(CommonUtil::StringToList("").empty());
    // Joining nothing gives no value, which keeps an empty list apart from a list holding one
    // empty string.
    EXPECT_EQ(CommonUtil::ListToString({}), std::nullopt);
    EXPECT_EQ(CommonUtil::ListToString({"only"}), "only");
    EXPECT_EQ(CommonUtil::ListToString({"a", "", "b"}), "a,,b");
    EXPECT_EQ(CommonUtil::ListIntToString({-1, 0, 7}), (std::vector<std::string>{"-1", "0", "7"}));
}

TEST(CommonUtilTextTest, IntegerListsFailOnMalformedNumbers) {
    const struct {
        const char* text;
        // No value means the whole text is refused, not just the bad piece. Spaces around a number
        // and a leading sign are accepted; an empty piece, trailing letters or a number above the
        // int range (2147483647) are not. An empty text is valid and gives an empty list.
        std::optional<std::vector<int>> expected;
    } cases[] = {
        {"5", std::vector<int>{5}}, {"1,2,3", std::vector<int>{1, 2, 3}},
        {"", std::vector<int>{}},   {" -4 ,+2", std::vector<int>{-4, 2}},
        {"1,,2", std::nullopt},     {"x", std::nullopt},
        {"1.5", std::nullopt},      {"2147483648", std::nullopt},
        {"1,2a", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = CommonUtil::GetListFromString(c.text);
        // Must be an ASSERT: it leaves the test before the line below dereferences a result that
        // holds no value.
        ASSERT_EQ(parsed.HasValue(), c.expected.has_value()) << c.text;
        if (c.expected) {
            EXPECT_EQ(*parsed, *c.expected) << c.text;
        }
    }
    EXPECT_EQ(*CommonUtil::ListStringToInt({"3", " 4 "}), (std::vector<int>{3, 4}));
    EXPECT_FALSE(CommonUtil::ListStringToInt({"3", "four"}));
}

TEST(CommonUtilTextTest, RecommendPicsKeepTextOrderAndRejectBadRows) {
    // Rows are parted by "|" and fields by commas. "junk" and "x,y,z" do not have exactly two
    // fields and are skipped, a count of 0 is kept, and the rows stay in text order with b before
    // a.
    const auto counts = CommonUtil::GetRecomendPics("b,2|a,1|junk|x,y,z|c,0");
    ASSERT_TRUE(counts);
    EXPECT_EQ(*counts, (RecommendPicCounts{{"b", 2}, {"a", 1}, {"c", 0}}));
    EXPECT_TRUE(CommonUtil::GetRecomendPics("")->empty());
    EXPECT_FALSE(CommonUtil::GetRecomendPics("a,1|a,2"));  // a repeated id
    // A row of the right shape with an unreadable count fails the whole text, while a row of the
    // wrong shape is only dropped.
    EXPECT_FALSE(CommonUtil::GetRecomendPics("a,one"));
}

// The helper accepts this local type, so all it needs from its argument is the inGameVar field.
struct Card {
    std::string inGameVar;
};

TEST(CommonUtilTextTest, RewardProgressListFromInGameVar) {
    // The text is a count, then "|" and the fractions parted by commas. A count alone is valid and
    // gives no fractions, but a bar with nothing behind it is refused.
    const struct {
        const char* text;
        bool ok;
        int count;
        std::vector<float> fractions;
    } cases[] = {
        {"", true, 0, {}},           {"0", true, 0, {}},
        {"3|0.5", true, 3, {0.5f}},  {"2|0.3,0.6", true, 2, {0.3f, 0.6f}},
        {"4", true, 4, {}},          {"x|0.5", false, 0, {}},
        {"2|0.3,abc", false, 0, {}}, {"2|", false, 0, {}},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a 0 proves the helper wrote it. On failure the count is 0 even
        // where it could be read, as in "2|0.3,abc".
        int count = -1;
        const auto fractions = CommonUtil::GetCanRewardProgressList(Card{c.text}, count);
        ASSERT_EQ(fractions.HasValue(), c.ok) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        if (c.ok) {
            EXPECT_EQ(*fractions, c.fractions) << c.text;
        }
    }
}

TEST(CommonUtilTextTest, NumbersKindsAndColours) {
    // A missing text counts as numeric while an empty one does not, so the two are not
    // interchangeable for callers. Only whole numbers pass.
    EXPECT_TRUE(CommonUtil::IsNumberic(std::nullopt));
    EXPECT_TRUE(CommonUtil::IsNumberic(" 42 "));
    EXPECT_TRUE(CommonUtil::IsNumberic("-7"));
    EXPECT_FALSE(CommonUtil::IsNumberic("4.2"));
    EXPECT_FALSE(CommonUtil::IsNumberic(""));

    EXPECT_EQ(CommonUtil::getPropertyrType("Token"), 5);
    EXPECT_EQ(CommonUtil::getPropertyrType("ThemeGroup"), -1);
    // The two lookups differ only in the case of their first letter, but not in name alone: for an
    // unknown kind one answers -1 and this one falls back to Card.
    EXPECT_EQ(CommonUtil::GetPropertyrType("ThemeGroup"), ItemType::Card);
    EXPECT_EQ(CommonUtil::GetPropertyrType("Bomb"), ItemType::Bomb);

    EXPECT_EQ(CommonUtil::GetColor("#FF8000"), (engine::Color32{255, 128, 0, 255}.ToColor()));
    // In the short form each digit is doubled: f80 becomes ff, 88, 00, which is 255, 136, 0.
    EXPECT_EQ(CommonUtil::GetColor("#f80"), (engine::Color32{255, 136, 0, 255}.ToColor()));
    // With eight digits the last pair is the alpha: hexadecimal 80 is 128.
    EXPECT_EQ(CommonUtil::GetColor("#00000080"), (engine::Color32{0, 0, 0, 128}.ToColor()));
    EXPECT_EQ(CommonUtil::GetColor("Red"), engine::Color(1, 0, 0, 1));
    engine::ScopedLogCapture capture;
    // Five digits fit no form, so the result is white, and the warning carries the text that was
    // refused.
    EXPECT_EQ(CommonUtil::GetColor("#12345"), engine::Color::White());
    EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Warning, "#12345"));
}

TEST(CommonUtilRandomTest, RandomOrderIsAUniformPermutation) {
    // A fixed seed makes the counts below the same on each run, so the test cannot fail by chance
    // now and then.
    CommonUtil::SetRandomSeed(1234);
    std::map<std::vector<int>, int> seen;
    constexpr int kRounds = 60000;
    // Each round starts from the same sorted list, so the counts measure one pass and not the sum
    // of earlier ones.
    for (int i = 0; i < kRounds; ++i) {
        std::vector<int> order{0, 1, 2};
        CommonUtil::RandomOrder(order);
        ++seen[order];
    }
    // The swap-with-any pass would give 4/27 and 5/27 shares; a uniform one gives 1/6 each.
    ASSERT_EQ(seen.size(), 6u);
    // A fair share is 10000 of the 60000 rounds, give or take 1000. The biased pass would give
    // about 8889 or 11111, both outside that band.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRounds / 6, kRounds / 60);
}

TEST(CommonUtilRandomTest, ShuffleKeepsTheElementsInANewList) {
    std::vector<int> one{7};
    CollectionUtils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> none;
    CollectionUtils::Shuffle(none);
    EXPECT_TRUE(none.empty());
    for (int round = 0; round < 50; ++round) {
        std::vector<int> list{1, 2, 2, 3, 4, 5};
        CollectionUtils::Shuffle(list);
        // Sorting drops the order again, so this checks only that no element is lost or added, the
        // repeated 2 included.
        std::sort(list.begin(), list.end());
        EXPECT_EQ(list, (std::vector<int>{1, 2, 2, 3, 4, 5}));
    }
    const std::unordered_set<int> set{1, 2, 3};
    const std::vector<int> listed = CollectionUtils::HashSetToList(set);
    // A hash set has no order to rely on, so the list is compared with the set's own iteration and
    // not with 1, 2, 3.
    EXPECT_EQ(listed, std::vector<int>(set.begin(), set.end()));
}

// Carries nothing; the search test tells its markers apart by address.
class Marker : public engine::Component {};

TEST(CommonUtilObjectTest, DeepSearchIsPreOrderWithoutTheStart) {
    engine::World world;
    engine::Object& root = world.CreateObject("root");
    // The start object has a marker too, which must not turn up in the result.
    root.AddComponent<Marker>();
    engine::Object& a = world.CreateObject("a", &root);
    Marker& aFirst = a.AddComponent<Marker>();
    a.AddComponent<Marker>();  // only the first per object
    engine::Object& a1 = world.CreateObject("a1", &a);
    Marker& a1Marker = a1.AddComponent<Marker>();
    engine::Object& b = world.CreateObject("b", &root);
    // Being inactive does not hide b's subtree from the search, and b having no marker itself does
    // not end the descent to b1.
    b.SetActive(false);
    engine::Object& b1 = world.CreateObject("b1", &b);
    Marker& b1Marker = b1.AddComponent<Marker>();
    EXPECT_EQ(CommonUtil::GetComponentsInChildrenDeep<Marker>(root.GetTransform()),
              (std::vector<Marker*>{&aFirst, &a1Marker, &b1Marker}));
}

TEST(CommonUtilObjectTest, SetActiveComparesTheHierarchyState) {
    engine::World world;
    engine::Object& parent = world.CreateObject("parent");
    engine::Object& child = world.CreateObject("child", &parent);
    parent.SetActive(false);
    CommonUtil::SetActive(&child, false);
    EXPECT_TRUE(child.ActiveSelf());  // already hidden through its parent: left alone
    // The child is hidden through its parent, which differs from the wanted state, so the call
    // goes through; its own flag was already on.
    CommonUtil::SetActive(&child, true);
    EXPECT_TRUE(child.ActiveSelf());
    // With the parent shown the child counts as visible, so the same request to hide it, ignored
    // before, now clears its own flag.
    parent.SetActive(true);
    CommonUtil::SetActive(&child, false);
    EXPECT_FALSE(child.ActiveSelf());
    // A null object is accepted and nothing happens.
    CommonUtil::SetActive(nullptr, true);
}

// A camera that maps world x, y to view space directly.
class FlatScreen final : public CommonUtil::ScreenSpace {
public:
    engine::Vector2 ScreenSizePixels() const override { return {1000, 2000}; }
    // A fifth of the screen each way, so a widget reaches 0.1 of the viewport to each side of its
    // centre.
    std::optional<engine::Vector2> UiSize(const engine::Object&) const override {
        return engine::Vector2{200, 400};
    }
    std::optional<engine::Vector3> WorldToViewportPoint(std::string_view camera,
                                                        engine::Vector3 world) const override {
        // Answers for one camera name only, so the check works just when it asks for the UI
        // camera.
        if (camera != "UICamera") return std::nullopt;
        return world;
    }
};

TEST(CommonUtilObjectTest, OnScreenNeedsAllFourCornersStrictlyInside) {
    engine::World world;
    engine::Object& widget = world.CreateObject("widget");
    EXPECT_FALSE(CommonUtil::CheckInScreen(&widget));  // no camera attached
    FlatScreen screen;
    engine::EngineServices services;
    services.Provide<const CommonUtil::ScreenSpace>(screen);
    // With a reach of 0.1, a centre at x 0.1 puts the left corners exactly on the edge, which
    // counts as outside, while 0.11 leaves them at 0.01, inside. At y 0.9 the top corners touch 1.
    // The depth of 5 plays no part.
    const struct {
        engine::Vector3 position;
        bool inside;
    } cases[] = {{{0.5f, 0.5f, 0}, true},
                 {{0.1f, 0.5f, 0}, false},
                 {{0.11f, 0.5f, 5}, true},
                 {{0.5f, 0.9f, 0}, false}};
    for (const auto& c : cases) {
        widget.GetTransform().SetPosition(c.position);
        EXPECT_EQ(CommonUtil::CheckInScreen(&widget), c.inside) << c.position.x << "," << c.position.y;
    }
    EXPECT_FALSE(CommonUtil::CheckInScreen(nullptr));
    services.Withdraw<CommonUtil::ScreenSpace>();

    // The point is already in viewport units, so no camera service is needed, and both 0 and 1
    // themselves count as outside.
    EXPECT_FALSE(CommonUtil::CheckPointInScreen({0, 0.5f, 0}));
    EXPECT_FALSE(CommonUtil::CheckPointInScreen({1, 0.5f, 0}));
    EXPECT_TRUE(CommonUtil::CheckPointInScreen({0.5f, 0.999f, 0}));
}

TEST(CommonUtilDeviceTest, ModelIdentifiersAndCameraLock) {
    engine::Settings& settings = engine::Settings::Instance();
    const struct {
        const char* model;
        DeviceModel expected;
    } cases[] = {{"iPhone10,3", DeviceModel::iPhoneX},  {"iPhone10,6", DeviceModel::iPhoneX},
                 {"iPhone11,2", DeviceModel::iPhoneXS}, {"iPhone11,6", DeviceModel::iPhoneXSMax},
                 {"iPhone11,8", DeviceModel::iPhoneXR}, {"iPhone12,1", DeviceModel::Other},
                 {"Pixel 7", DeviceModel::Other}};
    for (const auto& c : cases) {
        settings.Set("device.model", c.model);
        EXPECT_EQ(CommonUtil::GetDeviceModel(), c.expected) << c.model;
        // Any model named in the enum counts as like the iPhone X; only Other does not.
        EXPECT_EQ(CommonUtil::DeviceModelLikeIPhoneX(), c.expected != DeviceModel::Other) << c.model;
    }
    engine::ScopedLogCapture capture;
    settings.Set("device.model", "iPhone12,3");
    EXPECT_TRUE(CommonUtil::IsIphone11());
    EXPECT_TRUE(capture.Contains("[-------]DeviceModel =  iPhone12,3"));
    // The settings are shared by the whole process, so a model left here would reach later tests.
    settings.Clear();

    // The lock reaches the camera's switches through its service; without one it does nothing.
    CommonUtil::LockCamere();
    struct Switches final : CameraLock {
        std::vector<std::pair<bool, bool>> calls;
        void SetCameraSwitches(bool zoomRunning, bool canDrag) override {
            calls.emplace_back(zoomRunning, canDrag);
        }
    } switches;
    // Declared after the switches it refers to, so it is destroyed before them.
    engine::EngineServices services;
    services.Provide<CameraLock>(switches);
    CommonUtil::LockCamere();
    CommonUtil::UnlockCamera();
    // Locking turns both switches off and unlocking turns both on, one call each. The lock made
    // before the service was provided left no trace.
    EXPECT_EQ(switches.calls, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}));
}

// Answers one frame after the request, like a loopback download.
class FakeNetImages final : public CommonUtil::NetImageServices {
public:
    explicit FakeNetImages(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    // The url is taken by value because the task is suspended for a frame; a reference could
    // outlive the caller's string by then.
    engine::Task<NetTextureReply> RequestTexture(std::string url) override {
        co_await engine::NextFrame();
        // Any url containing "missing" gets the failed reply, which lets a test choose the outcome
        // by its address alone.
        if (url.find("missing") != std::string::npos)
            co_return NetTextureReply{.isHttpError = true, .error = "404"};
        auto image =
            std::make_shared<engine::Image>(engine::Image::Create(4, 2, engine::PixelFormat::RGBA32));
        co_return NetTextureReply{.texture = image};
    }
    engine::Result<std::vector<std::uint8_t>> Encode(const engine::Image&, ImageFileKind kind) override {
        encodedKinds.push_back(kind);
        return std::vector<std::uint8_t>{1, 2, 3};
    }
    // Only the path is recorded and nothing reaches the disk, so the tests look at the list and
    // not at the folder.
    void SaveBytesDataToLocal(const std::filesystem::path& path, std::span<const std::uint8_t>) override {
        written.push_back(path);
    }
    std::filesystem::path PersistentDataPath() const override { return m_folder; }

    std::vector<ImageFileKind> encodedKinds;
    std::vector<std::filesystem::path> written;

private:
    std::filesystem::path m_folder;
};

class GetSpriteFromNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs going on at the same time out of each
        // other's folders.
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("sprite_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        m_services = std::make_unique<FakeNetImages>(m_folder);
        m_owner.Provide<CommonUtil::NetImageServices>(*m_services);
    }
    void TearDown() override {
        m_owner.Clear();
        std::filesystem::remove_all(m_folder);
    }
    // Runs the download to its end and returns what the image view was given.
    std::vector<NetSprite> Run(std::string url, std::string name, std::string localPath,
                               int* calls = nullptr) {
        std::vector<NetSprite> shown;
        (void)m_host.StartTask(CommonUtil::GetSpriteFromNet(
            std::move(url), std::move(name), [&shown](const NetSprite& sprite) { shown.push_back(sprite); },
            [calls](const NetSprite&) {
                // The pointer may be null, as most tests do not count the second callback.
                if (calls) ++*calls;
            },
            std::move(localPath), nullptr));
        // The reply comes a frame after the request, so these ticks carry the download to its end
        // before the list is returned; the callback refers to that local list and must not run
        // later.
        for (int i = 0; i < 3; ++i) m_world.Tick();
        return shown;
    }

    engine::World m_world;
    // Built from m_world, so it has to stay declared after it.
    engine::Component& m_host = m_world.CreateObject("host").AddComponent<engine::Component>();
    std::filesystem::path m_folder;
    std::unique_ptr<FakeNetImages> m_services;
    engine::EngineServices m_owner;
};

TEST_F(GetSpriteFromNetTest, StoresUnderTheNameAndShowsTheSprite) {
    int actions = 0;
    const std::vector<NetSprite> shown = Run("http://127.0.0.1/pic", "pic_1", "", &actions);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(shown[0].name, "pic_1");
    // The sprite covers the whole 4 by 2 image, with its pivot in the corner at the origin.
    EXPECT_EQ(shown[0].rect, (engine::Rect{0, 0, 4, 2}));
    EXPECT_EQ(shown[0].pivot, (engine::Vector2{0, 0}));
    ASSERT_EQ(m_services->written.size(), 1u);
    // With no local path given, the file is the name with ".png" in the data folder.
    EXPECT_EQ(m_services->written[0], m_folder / "pic_1.png");
    EXPECT_EQ(m_services->encodedKinds, std::vector<ImageFileKind>{ImageFileKind::Png});

    (void)Run("http://127.0.0.1/pic", "x", (m_folder / "sub" / "a.jpg").string());
    // A given local path decides the place, and its extension the encoding; a subfolder of the
    // data folder is accepted here.
    EXPECT_EQ(m_services->encodedKinds.back(), ImageFileKind::Jpg);
    (void)Run("http://127.0.0.1/pic", "x", (m_folder / "a.bmp").string());
    EXPECT_EQ(m_services->written.size(), 2u);  // neither png nor jpg: shown, not written
}

TEST_F(GetSpriteFromNetTest, NamesThatEscapeTheDataFolderAreNotWritten) {
    engine::ScopedLogCapture capture;
    // The first name climbs out, "a/b" brings a folder of its own, and the last two name no file.
    // A refused name costs only the stored copy: the picture is still shown once.
    for (const char* name : {"../../etc/evil", "a/b", "..", ""}) {
        EXPECT_EQ(Run("http://127.0.0.1/pic", name, "").size(), 1u) << name;  // still shown
    }
    // This path begins with the data folder's own text and still leads out through "..", so
    // comparing beginnings would not be enough.
    EXPECT_EQ(Run("http://127.0.0.1/pic", "x", (m_folder / ".." / "outside.png").string()).size(), 1u);
    EXPECT_TRUE(m_services->written.empty());
    EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Error, "outside the data folder"));
}

TEST_F(GetSpriteFromNetTest, FailedDownloadLogsAndCallsNothing) {
    engine::ScopedLogCapture capture;
    int actions = 0;
    // After a failed download neither callback runs, so a caller that waits for one gets only the
    // log entry.
    EXPECT_TRUE(Run("http://127.0.0.1/missing", "pic", "", &actions).empty());
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(m_services->written.empty());
    EXPECT_TRUE(
        capture.ContainsAt(engine::LogLevel::Error, "404 ,, pic=====    url = http://127.0.0.1/missing"));
}

}  // namespace

// One setting takes the whole game offline: the HTTP client, the game's own check and the SDK's answer.
TEST(CommonUtilNetworkTest, OneReachabilitySettingForHttpTheGameAndTheSdk) {
    engine::Settings& settings = engine::Settings::Instance();
    const test_support::TempFolder folder;  // the SDK stand-in records its calls in the data folder
    settings.Set("folders.persistent", folder.Path().string());
    const auto sdk = platform::SdkClassHandle::Load(platform::SdkClassNames::kBaseNativeUtil);
    struct Case {
        const char* assignment;
        engine::Reachability http;
        bool reachable;
        int sdkStatus;  // the phone SDK's code: 0 none, 1 wifi, 2 mobile
    };
    for (const Case& c : std::initializer_list<Case>{
             {"net.reachability=None", engine::Reachability::None, false, 0},
             {"net.reachability=none", engine::Reachability::None, false, 0},
             {"net.reachability=LocalNetwork", engine::Reachability::LocalNetwork, true, 1},
             {"net.reachability=wifi", engine::Reachability::LocalNetwork, true, 1},
             {"net.reachability=carrierdata", engine::Reachability::CarrierData, true, 2},
             {"net.reachability=mobile", engine::Reachability::CarrierData, true, 2},
         }) {
        // Values are matched without regard to case, and wifi and mobile are second names for
        // LocalNetwork and CarrierData.
        ASSERT_TRUE(settings.ApplyOverride(c.assignment)) << c.assignment;
        EXPECT_EQ(engine::CurrentReachability(), c.http) << c.assignment;
        EXPECT_EQ(CommonUtil::IsNetReachable(), c.reachable) << c.assignment;
        EXPECT_EQ(sdk.CallStaticAs<std::int32_t>("getCurrentNetStatue"), c.sdkStatus) << c.assignment;
    }
    // An unknown value is refused when it is applied, not when it is later read, and the message
    // lists the main names without their aliases.
    const engine::Status refused = settings.ApplyOverride("net.reachability=nope");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.GetError().Message(),
              "setting \"net.reachability\": \"nope\" is not one of None, CarrierData, LocalNetwork");
    // With the setting gone the game counts as online, so being offline has to be asked for.
    settings.Remove("net.reachability");
    EXPECT_TRUE(CommonUtil::IsNetReachable());
    // Removed while the folder still exists; the folder object itself ends only with the test.
    settings.Remove("folders.persistent");
}
