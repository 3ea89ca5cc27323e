// The asset-package manager against a local folder and a loopback resource server: manifest
// checks, the versioned cache, refused names and packages that do not match their entry.

#include "engine/packages/PackageManager.h"

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace engine;

// Adds nothing to Component. The fixture needs a component on a world object because Run starts
// its coroutines through one.
class Host : public Component {};

// Member order matters here: http and host are both initialised from world, so world has to be
// declared before them. Each test builds its own managers, so two managers in one test share only
// what is on disk and the HTTP client.
class PackageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        // Only the served folder is made up front. The cache folder is left absent so that a test
        // can tell whether a manager created it.
        std::filesystem::create_directories(Www());
    }
    void TearDown() override {
        // The pointer is null in tests that never call StartServer. The offline test has already
        // stopped its server, so there Stop runs a second time.
        if (server) server->Stop();
        engine::ResetProcessState();
    }

    [[nodiscard]] std::filesystem::path Www() const { return m_folder.Path() / "www"; }
    [[nodiscard]] std::filesystem::path Cache() const { return m_folder.Path() / "cache"; }
    static std::filesystem::path BuiltIn() { return Folders::Assets() / "pictures"; }
    static io::Bytes BuiltInZip(const std::string& name) {
        auto bytes = io::ReadBytes(BuiltIn() / (name + ".zip"));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // compiles only in a void function. A failed read is reported and yields empty bytes.
        EXPECT_TRUE(bytes);
        return bytes ? *bytes : io::Bytes{};
    }
    // A folder (served or local) with one package whose manifest entry matches it, or not.
    void Publish(const std::filesystem::path& folder, const std::string& name, const io::Bytes& zip,
                 std::int64_t version, std::string sha256 = {}) {
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(io::WriteBytes(folder / (name + ".zip"), zip));
        // The extra brace level makes "packages" an array holding one object. The file is
        // rewritten whole, so a second Publish to the same folder replaces the earlier entry. An
        // empty sha256 means the true digest of zip; any other text is written as given, which is
        // how a test makes a mismatch.
        nlohmann::json manifest = {{"packages",
                                    {{{"name", name},
                                      {"version", version},
                                      {"size", zip.size()},
                                      {"sha256", sha256.empty() ? Sha256Hex(zip) : sha256}}}}};
        ASSERT_TRUE(io::WriteText(folder / "manifest.json", manifest.dump()));
    }
    // Has to run before Served, which dereferences server to get the address.
    void StartServer() {
        auto started = tools::TestServer::Start({.root = Www()});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(started).Value();
    }
    // Drives a coroutine to its end from a plain test body by ticking the world, and hands back
    // what it returned. T must be default constructible for the timeout path.
    template <typename T>
    T Run(Task<T> task) {
        std::optional<T> result;
        // The lambda captures nothing and takes the task and the output pointer as parameters,
        // since parameters are kept in the coroutine frame while captures would stay in the lambda
        // object.
        auto wrap = [](Task<T> inner, std::optional<T>* out) -> Task<> { *out = co_await std::move(inner); };
        TaskHandle handle = host.StartTask(wrap(std::move(task), &result));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The deadline turns a task that never finishes into a failed test instead of a hang.
        while (!handle.IsFinished() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // After a timeout T{} is returned, which an EXPECT_FALSE on the result would accept. This
        // check makes the test fail all the same.
        EXPECT_TRUE(result.has_value());
        return result ? std::move(*result) : T{};
    }
    PackageManager Served() {
        PackageManager manager({.cacheFolder = Cache(), .http = &http});
        // Needs only the server object, not a running server: the offline test calls this after
        // Stop.
        manager.SetBaseAddress(server->Url("/"));
        return manager;
    }

    World world;
    HttpClient http{world.Hooks()};
    Host& host = world.CreateObject("host").AddComponent<Host>();
    std::unique_ptr<tools::TestServer> server;

private:
    test_support::TempFolder m_folder;
};

TEST_F(PackageManagerTest, TheBuiltInPicturesOpenFromTheirFolderCheckedAgainstTheManifest) {
    PackageManager manager({.cacheFolder = Cache()});
    manager.SetLocalFolder(BuiltIn());
    ASSERT_TRUE(Run(manager.InitializeManifest()));
    // True before any GetPackage call: a package in the local folder counts as present as soon as
    // the manifest is loaded.
    EXPECT_TRUE(manager.IsVersionCached("apple"));
    EXPECT_FALSE(manager.IsDownloadCached("apple")) << "a shipped package is no download to clear";
    PackagePtr apple = Run(manager.GetPackage("apple"));
    ASSERT_TRUE(apple);
    auto result = apple->ReadFile("result.json", 1 << 20);
    ASSERT_TRUE(result);
    EXPECT_EQ(static_cast<char>((*result)[0]), '{');
    // Loaded once: the same package answers again.
    EXPECT_EQ(Run(manager.GetPackage("apple")), apple);

    // In turn: a name not in the manifest, a path that climbs out of the folder, a wrong letter
    // case and an empty name.
    for (const char* refused : {"no_such_picture", "../apple", "Apple", ""})
        EXPECT_FALSE(Run(manager.GetPackage(refused))) << refused;
    EXPECT_FALSE(std::filesystem::exists(Cache())) << "a local folder is read in place";
}

TEST_F(PackageManagerTest, ALocalPackageThatDiffersFromItsEntryIsRefused) {
    io::Bytes zip = BuiltInZip("apple");
    const std::filesystem::path folder = Www() / "local";
    Publish(folder, "apple", zip, 1);
    // XOR with 0xff flips every bit of the byte, so it is certain to change. The manifest was
    // written before this, so it still holds the digest of the intact file, and a size comparison
    // alone would not notice the difference.
    zip[zip.size() / 2] ^= 0xff;  // same length, other bytes
    ASSERT_TRUE(io::WriteBytes(folder / "apple.zip", zip));
    PackageManager manager({.cacheFolder = Cache()});
    manager.SetLocalFolder(folder);
    ASSERT_TRUE(Run(manager.InitializeManifest()));
    EXPECT_FALSE(Run(manager.GetPackage("apple")));
    EXPECT_TRUE(std::filesystem::exists(folder / "apple.zip")) << "a local folder is never changed";
}

// Checked once, then replaced on disk by other bytes of the same length: every read checks again,
// on the bytes it reads.
TEST_F(PackageManagerTest, APackageReplacedAfterItsCheckIsNotReadUnchecked) {
    io::Bytes zip = BuiltInZip("apple");
    const std::filesystem::path folder = Www() / "local";
    Publish(folder, "apple", zip, 1);
    PackageManager manager({.cacheFolder = Cache()});
    manager.SetLocalFolder(folder);
    ASSERT_TRUE(Run(manager.InitializeManifest()));
    PackagePtr apple = Run(manager.GetPackage("apple"));
    ASSERT_TRUE(apple);
    // Shows that the read works before the swap, so the later failure comes from the replaced
    // bytes.
    ASSERT_TRUE(apple->ReadFile("result.json", 1 << 20));
    zip[zip.size() / 2] ^= 0xff;
    ASSERT_TRUE(io::WriteBytes(folder / "apple.zip", zip));
    auto read = apple->ReadFile("result.json", 1 << 20);
    ASSERT_FALSE(read);
    // Flipped bytes could also fail as a damaged zip. Looking for the digest's name in the message
    // pins the refusal to the check itself.
    EXPECT_NE(read.GetError().Message().find("SHA-256"), std::string::npos) << read.GetError().Message();
}

TEST_F(PackageManagerTest, ADownloadIsCachedByVersionAndServesWithoutTheServerLater) {
    Publish(Www(), "apple", BuiltInZip("apple"), 3);
    StartServer();
    {
        PackageManager manager = Served();
        ASSERT_TRUE(Run(manager.InitializeManifest()));
        EXPECT_FALSE(manager.IsVersionCached("apple"));
        PackagePtr apple = Run(manager.GetPackage("apple"));
        ASSERT_TRUE(apple);
        EXPECT_EQ(apple->Version(), 3);
        EXPECT_TRUE(manager.IsVersionCached("apple"));
        EXPECT_TRUE(manager.IsDownloadCached("apple"));
        // The cache path is package name, then version: version 3 of apple lands in apple/3.zip.
        EXPECT_TRUE(std::filesystem::exists(Cache() / "apple" / "3.zip"));
        manager.Unload(apple, true);
        // The test still holds its pointer, so the package object outlives Unload while its assets
        // do not.
        EXPECT_FALSE(apple->AssetsAlive());
    }
    // A new run whose manifest cannot be had: the cached, checked package still serves.
    server->Stop();
    PackageManager offline = Served();
    EXPECT_FALSE(Run(offline.InitializeManifest()));
    PackagePtr cached = Run(offline.GetPackage("apple"));
    ASSERT_TRUE(cached);
    // With no manifest loaded, the version can only have come from the cache.
    EXPECT_EQ(cached->Version(), 3);
    EXPECT_TRUE(cached->ReadFile("apple_la.png", 64 << 20));

    offline.RemoveCachedVersions("apple");
    // The package's whole folder goes, not just 3.zip.
    EXPECT_FALSE(std::filesystem::exists(Cache() / "apple"));
}

TEST_F(PackageManagerTest, ADownloadThatDiffersFromItsEntryIsDiscarded) {
    const io::Bytes zip = BuiltInZip("apple");
    // The digest has the right length and only hex digits, so the entry itself is accepted and the
    // mismatch shows only once the download is compared with it.
    Publish(Www(), "apple", zip, 1, std::string(64, 'a'));
    StartServer();
    PackageManager manager = Served();
    ASSERT_TRUE(Run(manager.InitializeManifest()));
    EXPECT_FALSE(Run(manager.GetPackage("apple")));
    EXPECT_FALSE(std::filesystem::exists(Cache() / "apple" / "1.zip"));

    // A body shorter than announced is refused too.
    Publish(Www(), "apple", zip, 2);
    // The entry is correct this time, with the real size and digest, but the server answers with
    // five bytes.
    server->Script("/apple.zip", {.body = "short"});
    PackageManager again = Served();
    ASSERT_TRUE(Run(again.InitializeManifest()));
    EXPECT_FALSE(Run(again.GetPackage("apple")));
    EXPECT_FALSE(again.IsVersionCached("apple"));
}

TEST_F(PackageManagerTest, ABrokenManifestEntryCostsThatPackageOnly) {
    // A root that is no object, a missing "packages" and a "packages" that is no array each fail
    // the whole parse, unlike the single bad entries below.
    for (const char* text : {"[]", "{}", R"({"packages":{}})"})
        EXPECT_FALSE(PackageManifest::Parse(text)) << text;
    const std::string digest(64, '0');
    const std::string good = R"({"name":"good","version":1,"size":1,"sha256":")" + digest + R"("})";
    // The cases are an upper-case name, a space in the name, version 0, no digest, a digest of two
    // characters, an entry that is no object, and a repeated name. The plain literals are wrapped
    // in std::string because a braced list in a range-for needs one element type.
    for (const std::string& bad :
         {R"({"name":"Bad-Name","version":1,"size":1,"sha256":")" + digest + R"("})",
          R"({"name":"a b","version":1,"size":1,"sha256":")" + digest + R"("})",
          R"({"name":"zero","version":0,"size":1,"sha256":")" + digest + R"("})",
          std::string(R"({"name":"nodigest","version":1,"size":1})"),
          std::string(R"({"name":"short","version":1,"size":1,"sha256":"00"})"), std::string("7"),
          R"({"name":"good","version":2,"size":1,"sha256":")" + digest + R"("})"}) {
        SCOPED_TRACE(bad);
        // The good entry comes first, so in the repeated-name case version 1 has to win over
        // version 2.
        Result<PackageManifest> manifest =
            PackageManifest::Parse(R"({"packages":[)" + good + "," + bad + "]}");
        ASSERT_TRUE(manifest);
        ASSERT_EQ(manifest->Entries().size(), 1u);
        EXPECT_EQ(manifest->Entries()[0].name, "good");
        EXPECT_EQ(manifest->Entries()[0].version, 1) << "the first of a name twice is kept";
    }
}

TEST_F(PackageManagerTest, ABadEntryInTheLocalManifestLeavesTheOtherPackagesPlayable) {
    const std::filesystem::path local = Www() / "local";
    const io::Bytes zip = BuiltInZip("apple");
    Publish(local, "apple", zip, 1);
    auto text = io::ReadText(local / "manifest.json");
    ASSERT_TRUE(text);
    std::string manifest = *text;
    // Inserted right after the opening bracket, so the bad entry precedes apple and parsing has to
    // carry on past it. Its trailing comma keeps the JSON valid: [bad,apple].
    manifest.insert(manifest.find('[') + 1, R"({"name":"Bad-Name","version":1,"size":1,"sha256":"x"},)");
    ASSERT_TRUE(io::WriteText(local / "manifest.json", manifest));
    PackageManager manager({.cacheFolder = Cache()});
    manager.SetLocalFolder(local);
    ASSERT_TRUE(Run(manager.InitializeManifest()));
    EXPECT_TRUE(Run(manager.GetPackage("apple")));
    EXPECT_FALSE(Run(manager.GetPackage("Bad-Name")));
}

}  // namespace
