// Object assets against the loopback resource server: a newer language table downloads, replaces
// the cached one after ResetModel and a page shows its text; equal versions, unknown ids, bad
// versions and failed or damaged downloads each end with the language marked and a table in use.

#include "UiTestSupport.h"

#include "ui/Dialogs.h"
#include "ui/LanguageTable.h"
#include "ui/LocalLanguageManager.h"
#include "ui/ObjectAssetDataManager.h"

#include "engine/core/Settings.h"
#include "engine/io/Io.h"
#include "engine/net/HttpClient.h"

#include "tests/support/TempFolder.h"
#include "tools/testserver/TestServer.h"

#include <chrono>
#include <thread>

namespace ui_test {
namespace {

using LocalModels::LanguageColumn;

// Runs the asset registry against a real local HTTP server, with FakeSources supplying the saved
// list and the server's address. UpdateCache compares the offered versions with the saved ones and
// starts downloads, which UntilDone waits for while it steps the world. A finished download raises
// an event; the fixture answers it by marking the language and calling ResetModel, so the next
// lookup or page show reads the new file.
class FakeSources final : public ObjectAssetSources {
public:
    [[nodiscard]] std::vector<ObjectAssetV0> SavedList() override { return saved; }
    [[nodiscard]] std::string BaseUri() override { return baseUri; }
    void SetLanguageLoaded() override { ++languageMarks; }
    std::vector<ObjectAssetV0> saved;
    std::string baseUri;
    int languageMarks = 0;
};

// A table with one record and only its English text, which is enough because the fixture sets the
// device language to English.
std::vector<std::uint8_t> Table(int id, const std::string& english) {
    LocalModels::Bean::Language_languagetable record;
    record.id = id;
    record.SetText(LanguageColumn::english, english);
    return LocalModels::EncodeLanguageTable(std::vector{record}).Value();
}

// The default path is the one that Serve writes below the server's root, so an asset made without
// a path points at the served file.
ObjectAssetV0 Asset(std::string id, std::string version,
                    std::string path = "Language/languageBytes133.bytes") {
    return {std::move(id), "bytes", std::move(path), std::move(version), "1"};
}

class ObjectAssetTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The cache lies under "data" and the served files under "server", so a file found in the
        // cache can only have been written there, never served from the same place.
        engine::Settings::Instance().Set("folders.persistent", (folder.Path() / "data").string());
        engine::Settings::Instance().Set("device.language", "English");
        client = std::make_unique<engine::HttpClient>(world->Hooks());
        services.Provide(*client);
        registry = &world->CreateObject("ObjectAssetDataManager").AddComponent<ObjectAssetDataManager>();
        services.Provide<ObjectAssetDataManager>(*registry);
        services.Provide<TextTable>(language);
        services.Provide<ObjectAssetSources>(sources);
        std::filesystem::create_directories(folder.Path() / "server" / "Language");
        auto started = tools::TestServer::Start({.root = folder.Path() / "server"});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(*started);
        // The address is known only after the server has started.
        sources.baseUri = server->Url("/");
        // This subscriber makes the only mark after a successful download, so a count of 1 there
        // shows that the registry adds none. After a failure no event arrives and the registry
        // marks the language itself.
        registry->loadDataSuccessfulEvent.Subscribe(this, [this] {
            // What the server data hub does with the event.
            ++downloads;
            sources.SetLanguageLoaded();
            language.ResetModel();
        });
    }
    void TearDown() override {
        server->Stop();
        // Pages and the registry's downloads go before the client, the client before the world.
        engine::ResetProcessState();
        world->Destroy(*registry->GetObject());
        // Lets the destruction of the registry take effect while its client still exists.
        Frames(1);
        services.Clear();
        client.reset();
        PageTest::TearDown();
    }
    void Serve(const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(
            engine::io::WriteBytes(folder.Path() / "server" / "Language" / "languageBytes133.bytes", bytes));
    }
    [[nodiscard]] std::filesystem::path CacheFile() const {
        return folder.Path() / "data" / "Cache" / "languageBytes133.bytes";
    }
    void UntilDone() {
        // The deadline uses the real clock, because the replies come over a socket and do not
        // follow the world's time. The short sleep leaves the server time to answer, and a
        // download that hangs is reported after ten seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (registry->RunningDownloads() > 0 && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(registry->RunningDownloads(), 0);
        // One more frame for work that follows the end of the last download.
        Frames(1);
    }
    // Shows the page anew on each call, so the text comes from the table in use at that moment.
    [[nodiscard]] std::string NoSpaceTipText() {
        UIPage::ShowPage<UINoneSpaceTip>(132);
        auto* tip = UIPage::TryGetUIPage<UINoneSpaceTip>();
        return tip && tip->content ? tip->content.Get()->GetText() : std::string("no page");
    }

    // Declared first and so destroyed last, after the client and the server that use files inside
    // it.
    test_support::TempFolder folder;
    std::unique_ptr<engine::HttpClient> client;
    std::unique_ptr<tools::TestServer> server;
    ObjectAssetDataManager* registry = nullptr;
    LocalLanguageManager language;
    FakeSources sources;
    int downloads = 0;
};

TEST_F(ObjectAssetTest, ANewerLanguageTableDownloadsAndAPageShowsItsText) {
    // No file is cached yet, so this loads the built-in table. The old file written next stays
    // unread, and only the reset after the download changes the text.
    EXPECT_EQ(NoSpaceTipText(), "Your phone is out of space. Free some room so your paintings can be saved.");
    ASSERT_TRUE(engine::io::CreateFolders(CacheFile().parent_path()));
    ASSERT_TRUE(engine::io::WriteBytes(CacheFile(), Table(132, "old cached text")));
    // Saved version 3 against the offered 4 makes the cached file outdated, although it exists and
    // is readable.
    sources.saved = {Asset("languageBytes133", "3")};
    Serve(Table(132, "Fresh from the server."));

    registry->UpdateCache({Asset("languageBytes133", "4")}, 1);
    EXPECT_EQ(sources.languageMarks, 0);  // marked when the download succeeds, not before
    UntilDone();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(sources.languageMarks, 1);
    EXPECT_EQ(engine::io::ReadBytes(CacheFile()).Value(), Table(132, "Fresh from the server."));
    EXPECT_EQ(NoSpaceTipText(), "Fresh from the server.");
}

TEST_F(ObjectAssetTest, EqualVersionsUnknownIdsAndBadVersionsNeedNoDownload) {
    ASSERT_TRUE(engine::io::CreateFolders(CacheFile().parent_path()));
    ASSERT_TRUE(engine::io::WriteBytes(CacheFile(), Table(132, "cached")));
    // The cached name comes from the id and the type, giving other.bytes, although the asset's
    // server path is other.json.
    ASSERT_TRUE(engine::io::WriteBytes(folder.Path() / "data" / "Cache" / "other.bytes",
                                       std::vector<std::uint8_t>{'1'}));
    sources.saved = {Asset("languageBytes133", "5"), Asset("other", "x1", "other.json")};
    (void)language.GetStringById(132);
    // The unlisted asset and the one saved with the unreadable version "x1" come before the
    // language, so the language mark shows that the loop went on past both. The lookup just above
    // loaded the table, which gives the later check for an unloaded one its meaning.
    registry->UpdateCache({Asset("unlisted", "9", "unlisted.bytes"), Asset("other", "2", "other.json"),
                           Asset("languageBytes133", "5")},
                          1);
    EXPECT_EQ(registry->RunningDownloads(), 0);
    EXPECT_EQ(registry->objectCacheDict().size(), 3u);  // all registered
    EXPECT_EQ(sources.languageMarks, 1);                // the bad version did not stop the update
    EXPECT_FALSE(language.IsLoaded());                  // dropped: the next lookup reads the file
    EXPECT_EQ(language.GetStringById(132), "cached");
    EXPECT_EQ(registry->GetObjectAssetPath("nothing"), std::nullopt);
}

TEST_F(ObjectAssetTest, AFailedOrDamagedDownloadMarksTheLanguageAndKeepsTheTableInUse) {
    struct Case {
        const char* what;
        std::optional<tools::ScriptedReply> reply;  // none: the file is served
        std::vector<std::uint8_t> served;
    };
    const std::vector<std::uint8_t> whole = Table(132, "never shown");
    // The second reply breaks off early in a table of 49 bytes, 38 plus 11 letters. The third
    // arrives complete but announces 9 records with a single byte behind the count, so the content
    // has to be checked as well as the transfer.
    const std::vector<Case> cases = {
        {"not found", tools::ScriptedReply{.status = 404, .body = "no"}, {}},
        {"cut short",
         tools::ScriptedReply{.body = std::string(whole.begin(), whole.end()), .truncateAt = 9},
         {}},
        {"not a table", std::nullopt, std::vector<std::uint8_t>{0, 0, 0, 9, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)engine::io::DeleteFile(CacheFile());
        // The marks start again for each case, while downloads is never reset and must stay 0
        // throughout.
        sources.languageMarks = 0;
        // A scripted reply left over from the previous case would otherwise answer in place of the
        // served file.
        server->ClearScripts();
        if (c.reply)
            server->Script("/Language/languageBytes133.bytes", *c.reply);
        else
            Serve(c.served);
        sources.saved = {Asset("languageBytes133", "1")};
        registry->UpdateCache({Asset("languageBytes133", "2")}, 1);
        UntilDone();
        EXPECT_EQ(downloads, 0);
        EXPECT_EQ(sources.languageMarks, 1);
        // A rejected download must leave no file behind, or a later load would find it in the
        // cache.
        EXPECT_FALSE(engine::io::Exists(CacheFile()));
        EXPECT_EQ(language.GetStringById(132),
                  "Your phone is out of space. Free some room so your paintings can be saved.");
    }
}

}  // namespace
}  // namespace ui_test
