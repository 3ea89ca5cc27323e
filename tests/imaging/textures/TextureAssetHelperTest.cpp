/*
 * Shows pictures by id on UI widgets and checks where they come from: a built-in resource, the
 * asset pool, the device's cache folder or the resource server. GameDataManager holds a device
 * record and a server record per id, and comparing their versions decides between the cached file
 * and a download. A picture's seed colour tells which file ended up on the widget. The resource
 * root, the records and the pool are shared by the process, so they are set up before InitData is
 * called.
 */
#include "TextureFixture.h"

#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureAssetV0.h"

#include "data/GameDataManager.h"
#include "data/HttpUrlConfig.h"

#include "engine/resources/Resources.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

namespace {

using imagingtest::Png;
using imagingtest::TextureTest;

// The file name comes from name and form, not from the id, and the version is passed as a string.
nlohmann::json Record(const std::string& id, const std::string& version, const std::string& name = "tex") {
    return {{"id", id},           {"name", name},  {"form", "png"}, {"path", "Other/Ui/"},
            {"version", version}, {"isValid", "1"}};
}

class TextureAssetHelperTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        engine::Settings::Instance().Set("server.resources", server->Url("/"));
        // The built-in textures and placeholders of a private assets folder.
        assets = temp.Path() / "assets";
        // Tests recognise these two by their numbers: 12 by 14 with seed 90 is the built-in
        // texture, a width of 16 the placeholder.
        WriteFile(assets / "Textures/Activity_new/builtin.png", Png(12, 14, 90));
        WriteFile(assets / "UI/Pictures/bitmap.png", Png(16, 16, 200));
        engine::Resources::SetRoot(assets);
        engine::Object& object = engine::CreateUiObject(world, "Picture", nullptr);
        image = &object.AddComponent<engine::UiImage>();
        view = &engine::CreateUiObject(world, "View", nullptr).AddComponent<engine::RawImage>();
        helper = &object.AddComponent<TextureAssetHelper>();
    }
    void TearDown() override {
        // The root is process-wide and would otherwise go on pointing into this test's folder.
        engine::Resources::SetRoot({});
        TextureTest::TearDown();
    }

    // The file the resource server serves for a record.
    void Serve(const nlohmann::json& row, std::uint8_t seed) {
        // The record builds the full URL; cutting off the server's base leaves the path under the
        // served folder, for example Other/Ui/tex.png. The row must be one that FromJson accepts,
        // since the result is used directly.
        const std::string url = TextureAssetV0::FromJson(row)->ServerPath();
        WriteFile(temp.Path() / "server" / url.substr(server->Url("/").size()), Png(20, 10, seed));
    }
    [[nodiscard]] std::uint8_t ShownSeed() const {
        const engine::SpriteRef& sprite = image->GetSprite();
        // No sprite and a texture that cannot be resolved both give 0, so the test pictures use
        // other seeds.
        if (!sprite) return 0;
        auto texture = engine::TextureOf(sprite->texture);
        return texture ? texture->GetPixel32(0, 0).r : 0;
    }
    void ShowAndWait(const std::string& id) {
        int callbacks = 0;
        // The wait ends when the callback runs, so this does not suit a built-in id, which runs
        // none.
        helper->InitData(id, image, true, [&] { ++callbacks; });
        TickUntil([&] { return callbacks > 0; });
    }

    std::filesystem::path assets;
    engine::UiImage* image = nullptr;
    engine::RawImage* view = nullptr;
    TextureAssetHelper* helper = nullptr;
};

TEST_F(TextureAssetHelperTest, RecordsRefuseFileNamesThatLeaveTheCacheAndWordVersions) {
    struct Case {
        std::string name, form, version;
        bool accepted;
    };
    // A single dot in a name passes, but "..", a slash in name or form, and an empty name do not.
    // The version must be digits to the end: "3a" fails although it starts with a number.
    for (const Case& c :
         {Case{"banner_01.v2", "png", "3", true}, Case{"../escape", "png", "1", false},
          Case{"a..b", "png", "1", false}, Case{"sub/dir", "png", "1", false}, Case{"ok", "p/ng", "1", false},
          Case{"", "png", "1", false}, Case{"ok", "png", "three", false}, Case{"ok", "png", "3a", false},
          Case{"ok", "png", "", false}}) {
        auto record = TextureAssetV0::FromJson(
            {{"id", "x"}, {"name", c.name}, {"form", c.form}, {"path", "p/"}, {"version", c.version}});
        EXPECT_EQ(bool(record), c.accepted) << c.name << "." << c.form << " v" << c.version;
    }
    auto record = TextureAssetV0::FromJson(Record("x", "10", "banner"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Version(), 10);
    EXPECT_EQ(record->LocalPath(), P() + "/TextureCache/banner.png");
    EXPECT_TRUE(std::filesystem::is_directory(P() + "/TextureCache"));
    EXPECT_EQ(record->ServerPath(), HttpUrlConfig::GetBaseURI() + "Other/Ui/banner.png");
}

TEST_F(TextureAssetHelperTest, BuiltInAndPooledTexturesShowInTheCall) {
    int callbacks = 0;
    helper->InitData("builtin", image, true, [&] { ++callbacks; });
    // Checked without a tick: the texture is set inside InitData and no task is left behind.
    EXPECT_EQ(ShownSeed(), 90);
    EXPECT_EQ(image->GetRectTransform().SizeDelta(), (engine::Vector2{12, 14}));
    EXPECT_EQ(callbacks, 0) << "a built-in texture runs no callback";
    EXPECT_TRUE(helper->_taskList.empty());

    auto pooled = engine::Texture2D::FromImage(imagingtest::Picture(9, 9, 44));
    ASSERT_EQ(TextureCachePoolManager::GetInsatnce().AddTextureAssetToPool("pooled", pooled),
              PoolAdd::Stored);
    helper->InitData("pooled", image, false, [&] { ++callbacks; });
    EXPECT_EQ(ShownSeed(), 44);
    EXPECT_EQ(callbacks, 1) << "the callback ran before InitData returned";
    EXPECT_EQ(image->GetSprite()->name, "pooled_tahUnique");
}

// The device record against the server's, versions compared as numbers (so "3" is older than "10").
TEST_F(TextureAssetHelperTest, AnOlderDeviceVersionIsDownloadedAgainAndANewerOneKept) {
    struct Case {
        std::string local, server;
        bool downloaded;
    };
    // As text "3" would sort after "10" and the first two results would be swapped. In the third
    // case the device has the file but no record, and the file alone does not count.
    for (const Case& c : {Case{"3", "10", true}, Case{"10", "3", false}, Case{"", "2", true}}) {
        SCOPED_TRACE(c.local + " vs " + c.server);
        TextureCachePoolManager::GetInsatnce().ClearTextureAssetPool();
        server->ClearRequests();
        // Both versions go into the id, so no case can find the file of another.
        const std::string id = "medal" + c.local + "_" + c.server;
        const nlohmann::json serverRow = Record(id, c.server, id);
        GameDataManager::Instance().TextureAssetServerVOListToDict({serverRow});
        GameDataManager::Instance().TextureAssetVOListToDict(
            c.local.empty() ? JsonRows{} : JsonRows{Record(id, c.local, id)});
        WriteFile(P() + "/TextureCache/" + id + ".png", Png(20, 10, 1));  // the device's copy
        Serve(serverRow, 2);

        ShowAndWait(id);
        EXPECT_EQ(ShownSeed(), c.downloaded ? 2 : 1);
        EXPECT_EQ(server->Requests().size(), c.downloaded ? 1U : 0U);
        const nlohmann::json* stored = GameDataManager::Instance().GetTextureAssetV0(id);
        ASSERT_NE(stored, nullptr);
        // After a download the device record carries the server's version; with the old one kept,
        // the next comparison would ask for the same download again.
        EXPECT_EQ((*stored)["version"], c.downloaded ? c.server : c.local);
        EXPECT_EQ(TextureCachePoolManager::GetInsatnce().GetTextureAssetFromPool(id) != nullptr, true);
    }
}

TEST_F(TextureAssetHelperTest, NoServerRecordRaisesTheFailureWithTheRawImageOnly) {
    // "wordy" fails on its version, "escape" on its file name, and "missing" has no record; all
    // three end in the same event.
    GameDataManager::Instance().TextureAssetServerVOListToDict(
        {Record("wordy", "new"), Record("escape", "1", "../../x")});
    struct Seen {
        std::string id;
        engine::RawImage* target;
    };
    std::vector<Seen> seen;
    helper->EventHandleFailedFromTextureAsset.Subscribe(
        this, [&](std::string failed, engine::RawImage* target, bool) {
            seen.push_back({failed, target});
        });
    for (const std::string id : {"missing", "wordy", "escape"}) {
        helper->InitData(id, view);
        TickUntil([&] { return !seen.empty() && seen.back().id == id; });
        EXPECT_EQ(seen.back().target, view) << id;
        EXPECT_EQ(view->Texture()->width, 16) << "the placeholder stays";
    }
    helper->InitData("missing", image);
    TickUntil([&] { return seen.size() == 4; });
    EXPECT_EQ(seen.back().target, nullptr) << "an image-form call passes no widget";
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "x.png"));
}

TEST_F(TextureAssetHelperTest, ALaterIdStopsTheEarlierRequestAndThePoolClearTakesTheSprite) {
    const nlohmann::json first = Record("first", "1", "first");
    const nlohmann::json second = Record("second", "1", "second");
    GameDataManager::Instance().TextureAssetServerVOListToDict({first, second});
    Serve(first, 5);
    Serve(second, 6);
    helper->InitData("first", image);
    // The second id is asked for before any tick. The five ticks after it give a late first answer
    // the chance to show, which would turn the seed to 5.
    ShowAndWait("second");
    Ticks(5);
    EXPECT_EQ(ShownSeed(), 6);
    EXPECT_EQ(TextureCachePoolManager::GetInsatnce().GetTextureAssetFromPool("first"), nullptr);

    // Clearing frees the pooled texture the sprite points to, so the sprite has to be gone when
    // the call returns, with no tick between.
    TextureCachePoolManager::GetInsatnce().ClearAllTexture();
    EXPECT_EQ(image->GetSprite(), nullptr);
}

}  // namespace
