#pragma once
// A fresh game for each activity test: the process state reset, a data folder with its SQLite
// preference store, the offline account component as the player record (not logged in, so the
// record lives in the store's mirror), the data hub with a catalogue the test makes, the
// activities' module started and the activity centre on the manager host's object, a
// virtual-clock world with the UI types, and the device clock frozen in Berlin, moved by the test.
// The library's pages are a recording stand-in: the tests drive page shows themselves.
//
// Scenario tests record an event log (the activities' log lines, the report rows, the library's
// refreshes and what the test prints) and compare it with a golden file under golden/;
// ACTIVITIES_UPDATE_GOLDEN=1 writes the files instead.

#include "activities/ActivityCenter.h"
#include "activities/Module.h"
#include "activities/RookiePlan.h"

#include "services/analytics/TrackingManager.h"

#include "data/CatalogueServices.h"
#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "ui/UIPage.h"

#include "coloring/page/UIPaintingPanel.h"
#include "coloring/page/VectorBoard.h"
#include "paint/canvas/CardMaskController.h"

#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace activitytest {

using Json = nlohmann::json;

// Pages named as the game's, for page-show events the tests raise.
#define ACTIVITY_TEST_PAGE(Name)       \
    class Name final : public UIPage { \
    public:                            \
        Name() : UIPage(#Name) {}      \
    };
ACTIVITY_TEST_PAGE(UIMainMenu)
ACTIVITY_TEST_PAGE(UIPaint)
ACTIVITY_TEST_PAGE(UIMyWork)
ACTIVITY_TEST_PAGE(UINew)
ACTIVITY_TEST_PAGE(UISettings)
#undef ACTIVITY_TEST_PAGE

// The device-local instant of a Berlin wall time.
inline std::int64_t At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    engine::LocalDateTime local;
    local.year = year;
    local.month = month;
    local.day = day;
    local.hour = hour;
    local.minute = minute;
    local.second = second;
    return engine::WallClock::FromLocal(local);
}

// The library's side as a log.
class RecordingLibrary final : public ActivityLibraryPages {
public:
    void RefreshMainMenu() override {
        ++mainMenuRefreshes;
        engine::Log::Info("[test] main menu refreshes");
    }
    void RefreshThemePage() override { engine::Log::Info("[test] theme page refreshes"); }
    void MarkNewActivityCard() override { engine::Log::Info("[test] Activity tab marked"); }
    void JumpToActivityCategory() override { engine::Log::Info("[test] jump to the Activity category"); }
    void ShowThemePage(const nlohmann::json& theme) override {
        engine::Log::Info("[test] theme page {}", theme.value("id", std::string()));
    }
    [[nodiscard]] engine::Event<>& MainMenuAwake() override { return awake; }
    [[nodiscard]] engine::Event<>& MainMenuFirstRefresh() override { return firstRefresh; }
    [[nodiscard]] std::optional<CategoryListMotion> CurrentCategoryList() override { return list; }
    void ShowPictureActions(const CardPtr& card) override {
        engine::Log::Info("[test] picture actions of {}", card->id);
    }
    void ShowThemeAchievements() override { engine::Log::Info("[test] theme achievements"); }

    engine::Event<> awake;
    std::optional<CategoryListMotion> list;
    engine::Event<> firstRefresh;
    int mainMenuRefreshes = 0;
};

// The wording of the texts the activities show.
class ActivityTexts final : public TextTable {
public:
    std::string GetStringById(int id) override {
        if (id == 219) return "Spend {0} tokens?";
        if (id == 13) return "Purchased";
        return std::to_string(id);
    }
};

class ActivitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        std::filesystem::create_directories(temp.Path() / "data");
        engine::Settings::Instance().Set("folders.persistent", (temp.Path() / "data").string());
        ASSERT_TRUE(engine::WallClock::SetTimeZone("Europe/Berlin"));
        engine::WallClock::SetFixedUtcMilliseconds(At(2027, 1, 4, 12));  // a Monday, noon
        MakeWorld();
        prefs = engine::PreferenceStore::Open(temp.Path() / "prefs.db");
        services.Provide(*prefs);
        engine::Object& host = world->CreateObject("MManager");
        account = &host.AddComponent<OfflineAccountManager>();
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *account, sources);
        services.Provide(*helper);
        services.Provide<CatalogueSource>(catalogue);
        services.Provide<ActivityLibraryPages>(library);
        services.Provide<TextTable>(texts);
        ActivitiesModule().start(services);
        helper->SetALREADY_lOGIN(1);
        m_host = &host;
    }
    void TearDown() override {
        ActivitiesModule().stop(services);
        engine::ResetProcessState();
        services.Clear();
        tweens.reset();
        world.reset();
        static_cast<void>(engine::WallClock::SetTimeZone(""));
    }

    static GameDataManager& Hub() { return GameDataManager::Instance(); }

    // The world with its tweens and the UI types; a drawing fixture gives one with a screen.
    virtual void MakeWorld() {
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        engine::RegisterUiTypes();
    }

    // The catalogue: pictures with their categories (and themes), the categories they name.
    void Catalogue(const std::vector<std::tuple<std::string, std::string, std::string>>& pictures,
                   const std::vector<std::pair<std::string, std::string>>& categories) {
        std::vector<CardPtr> cards;
        for (const auto& [id, categoryIds, theme] : pictures) {
            auto card = std::make_shared<CardVO>();
            card->id = id;
            card->uid = "u" + id;
            card->categoryId = categoryIds;
            card->theme = theme;
            card->isValid = "1";
            card->releaseDate = "12-01-26";
            cards.push_back(std::move(card));
        }
        Hub().CardVOListToDict(std::move(cards));
        std::vector<CategoryPtr> list;
        int index = 0;
        for (const auto& [id, key] : categories)
            list.push_back(std::make_shared<CategoryVO>(CategoryVO{id, key, std::to_string(index++), "-1"}));
        Hub().SetCategoryConfig(std::move(list));
    }

    // Rows read as the server sends them; every one must read.
    static std::vector<AccumulationData> AccRows(const std::vector<Json>& rows) {
        std::vector<AccumulationData> read;
        for (const Json& row : rows) {
            engine::Result<AccumulationData> decoded = AccumulationDataFromServer(row);
            EXPECT_TRUE(decoded) << row.dump() << (decoded ? "" : decoded.GetError().Message());
            if (decoded) read.push_back(std::move(*decoded));
        }
        return read;
    }
    static std::vector<FlopData> FlopRows(const std::vector<Json>& rows) {
        std::vector<FlopData> read;
        for (const Json& row : rows) {
            engine::Result<FlopData> decoded = FlopDataFromServer(row);
            EXPECT_TRUE(decoded) << row.dump() << (decoded ? "" : decoded.GetError().Message());
            if (decoded) read.push_back(std::move(*decoded));
        }
        return read;
    }
    static std::vector<RookiePlanData> Plans(const std::vector<Json>& rows) {
        std::vector<RookiePlanData> read;
        for (const Json& row : rows) {
            engine::Result<RookiePlanData> decoded = RookiePlanDataFromServer(row);
            EXPECT_TRUE(decoded) << row.dump();
            if (decoded) read.push_back(std::move(*decoded));
        }
        return read;
    }
    static Json AccRow(std::string id, std::string gid, std::string start, std::string end,
                       std::vector<std::string> pictures, std::vector<int> thresholds = {1, 2, 3}) {
        return {{"id", id},
                {"gid", gid},
                {"time_s", start},
                {"time_e", end},
                {"pic_id1", pictures[0]},
                {"num1", thresholds[0]},
                {"pic_id2", pictures[1]},
                {"num2", thresholds[1]},
                {"pic_id3", pictures[2]},
                {"num3", thresholds[2]},
                {"achievementId", 1}};
    }
    static Json FlopRow(std::string id, std::string gid, std::string start, std::string end,
                        std::string items, std::string thresholds = "10,20,30") {
        return {{"id", id},
                {"gid", gid},
                {"time_s", start},
                {"time_e", end},
                {"taskVar", thresholds},
                {"bonusGroup", ""},
                {"bonusGroupNew", items},
                {"achievementId", "1"},
                {"tipsVar", "0.5,0.8"},
                {"adVar", "3,3,3"}};
    }
    // A rookie plan's two card-flop levels of group "R" (ids idPrefix1 and idPrefix2), each a flip
    // per two completed pictures.
    static std::vector<Json> RookieFlopLevels(const std::string& idPrefix, std::string firstItems,
                                              std::string secondItems) {
        std::vector<Json> levels;
        for (int level = 1; level <= 2; ++level) {
            Json row =
                FlopRow(idPrefix + std::to_string(level), "R", "", "", level == 1 ? firstItems : secondItems);
            row["isRookie"] = "1";
            row["lid"] = std::to_string(level);
            row["taskVar"] = "2";
            levels.push_back(row);
        }
        return levels;
    }
    static Json Plan(std::string id, std::string type, std::string gid, std::string duration,
                     std::string next, std::string interval, std::string expired = "0",
                     std::string substitute = "") {
        return {{"id", id},
                {"actType", type},
                {"gid", gid},
                {"duration", duration},
                {"nextPlanId", next},
                {"nextPlanInterval", interval},
                {"isExpired", expired},
                {"substitutePlanId", substitute}};
    }

    // The manager host's step: the centre with its two managers.
    ActivityCenter& Centre() {
        if (ActivityCenter* made = ActivityCenter::Instance()) return *made;
        return m_host->AddComponent<ActivityCenter>();
    }
    AccumulationActivity& Accumulation() { return *Centre().accumulationActivity(); }
    FlopActivity& Flop() { return *Centre().flopActivity(); }

    template <typename Page>
    void Show() {
        Page page;
        UIPage::SetPageType(page.Name());
        UIPage::showPageEvent().Raise(page);
    }
    enum class Engine { Bitmap, Vector };
    // A picture's completion as the painting engines announce it: the event, then the history.
    void Complete(const std::string& pictureId, Engine engine = Engine::Bitmap) {
        if (engine == Engine::Bitmap)
            CanvasCompletion::OnCompletedBeforeSave.Raise(pictureId);
        else
            VectorBoard::OnCompletedBeforeSave.Raise(pictureId);
        account->completedHistoryIdsList.push_back(pictureId);
        account->completedIdsList.push_back(pictureId);
    }
    void PaintSteps(int steps, Engine engine = Engine::Bitmap) {
        for (int i = 0; i < steps; ++i) {
            if (engine == Engine::Bitmap)
                CanvasTap::OnSingleStepPaintedForActivity.Raise();
            else
                VectorBoard::OnSingleStepPaintedForActivity.Raise();
        }
    }
    void Rookie() {
        helper->SetRookieActivityValid(true);
        helper->SetNormalActivityValid(false);
    }
    // Moves the device clock and runs a frame on it.
    void SetNow(std::int64_t instant) {
        engine::WallClock::SetFixedUtcMilliseconds(instant);
        world->Tick();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }

    [[nodiscard]] std::string Registry(std::string_view key) { return account->GetPlayerString(key, ""); }
    // A category's ids as the library would show them, or "absent".
    [[nodiscard]] static std::string CategoryText(const std::string& key) {
        const CardIdListPtr list = Hub().GetCurCategoryCardIds(key);
        const bool shown =
            std::ranges::any_of(Hub().CurCategoryConfig(),
                                [&key](const CategoryPtr& category) { return category->category == key; });
        if (!list || !shown) return "absent";
        std::string text;
        for (const std::string& id : *list) text += (text.empty() ? "" : ",") + id;
        return text.empty() ? "empty" : text;
    }

    test_support::TempFolder temp;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    std::unique_ptr<engine::PreferenceStore> prefs;
    OfflineAccountManager* account = nullptr;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
    HubCatalogue catalogue;
    RecordingLibrary library;
    ActivityTexts texts;
    engine::EngineServices services;

private:
    engine::Object* m_host = nullptr;
};

// The event log of a scenario: the activities' lines, report rows and the library's calls as they
// happen, with the lines the test adds, in one order.
class EventLog {
public:
    void Note(const std::string& line) { engine::Log::Info("[note] {}", line); }
    [[nodiscard]] std::string Text() const {
        std::string text;
        for (const engine::LogLine& line : m_capture.Lines()) {
            const std::string& t = line.text;
            const bool kept = t.starts_with("[Activity]") || t.starts_with("[test]") ||
                              t.starts_with("[note]") ||
                              t.starts_with("KVReport Data tableName:corvanta_operation") ||
                              t.starts_with("KVReport Data tableName:corvanta_token") ||
                              t.starts_with("KVReport Data tableName:corvanta_lottery");
            if (kept) text += t + "\n";
        }
        return text;
    }
    // Compares with golden/<name>.log, or writes it when asked to.
    void ExpectGolden(const std::string& name) const {
        const std::filesystem::path path = std::filesystem::path(ACTIVITIES_GOLDEN_DIR) / (name + ".log");
        const std::string text = Text();
        if (const char* update = std::getenv("ACTIVITIES_UPDATE_GOLDEN");
            update && std::string(update) == "1") {
            std::ofstream(path, std::ios::binary) << text;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no golden log " << path << "; run with ACTIVITIES_UPDATE_GOLDEN=1 to write it";
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(text, golden.str()) << "the event log differs from " << path;
    }

private:
    engine::ScopedLogCapture m_capture;
};

}  // namespace activitytest
