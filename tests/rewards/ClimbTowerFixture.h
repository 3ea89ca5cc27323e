#pragma once
// The climb tower over the real saved state: the rewards fixture's store and record, a virtual-clock
// world with the UI toolkit and the game's page and popup types, the shipped popup queue
// configuration with its queue files in the temporary data folder, a catalogue of pictures in the
// data hub, recording neighbours (the activity centre, the library) and the manager on its own
// object. A main-menu page stands in for the library's (its class name is what the tower reads).

#include "tests/rewards/RewardsFixture.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/ClimbTowerNeighbours.h"
#include "rewards/ClimbTowerWiring.h"

#include "ui/Module.h"
#include "ui/PopUpManager.h"
#include "ui/UIPage.h"

#include "imaging/Module.h"

#include "data/GameDataManager.h"

#include "core/TextTable.h"

#include "engine/core/World.h"
#include "engine/scroller/Scroller.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace towertest {

class RecordingActivities final : public ClimbTowerActivities {
public:
    void GetThirdReward(const std::vector<std::string>& cardList) override {
        granted.insert(granted.end(), cardList.begin(), cardList.end());
    }
    void RemoveCardFromNew(const std::vector<std::string>& cardList) override {
        removedFromNew.push_back(cardList);
    }
    [[nodiscard]] bool HasOtherCurrentActivity() override { return otherRunning; }
    void ActiveOtherSuspensions(bool show) override { otherEntries.push_back(show); }

    std::vector<std::string> granted;
    std::vector<std::vector<std::string>> removedFromNew;
    std::vector<bool> otherEntries;
    bool otherRunning = false;
};

class RecordingLibrary final : public ClimbTowerLibrary {
public:
    void ShowPictureSelection(const CardVO& card) override { selections.push_back(card.id); }
    void OpenAchievementPage(int toggleIndex) override { achievementPages.push_back(toggleIndex); }
    void RemoveAndReloadBanners(int bannerType) override { bannerReloads.push_back(bannerType); }

    std::vector<std::string> selections;
    std::vector<int> achievementPages;
    std::vector<int> bannerReloads;
};

class TowerTexts final : public TextTable {
public:
    std::string GetStringById(int id) override {
        static const std::map<int, std::string> texts{{460, "Sweet Treats"}, {292, "Top of {0}!"}};
        const auto found = texts.find(id);
        return found == texts.end() ? std::string() : found->second;
    }
};

// The library's main menu, by its class name.
class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") { uiPath.clear(); }
};
class UIPaint final : public UIPage {
public:
    UIPaint() : UIPage("UIPaint") { uiPath.clear(); }
};

class ClimbTowerTest : public rewardstest::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        engine::RegisterUiTypes();
        engine::RegisterScrollerTypes();
        UiModule().registerTypes();
        ImagingModule().registerTypes();
        RegisterClimbTowerTypes();
        owner.Provide<PlayerPrefSources>(sources);
        owner.Provide<ClimbTowerActivities>(activities);
        owner.Provide<ClimbTowerLibrary>(library);
        owner.Provide<TextTable>(texts);
        // One sprite per path, so a test can tell which one an image shows.
        sprites.resolve = [this](std::string_view path) {
            engine::SpriteRef& sprite = spriteByPath[std::string(path)];
            if (!sprite) sprite = std::make_shared<engine::UiSprite>();
            return sprite;
        };
        owner.Provide(sprites);
        engine::Object& queueObject = world->CreateObject("PopUpManager");
        popups = &queueObject.AddComponent<PopUpManager>();
        owner.Provide<PopupQueue>(*popups);
        popups->InitData();
        // The tower's theme achievement, as the configuration carries it.
        GameDataManager::Instance().FruitionConfig = {{{"id", "2101"},
                                                       {"largeType", "2"},
                                                       {"isValid", "1"},
                                                       {"name", "460"},
                                                       {"tgNumber", "3"},
                                                       {"madelIconRemote", "medal_theme_101"}}};
        manager = &world->CreateObject("MManager").AddComponent<ClimbTowerActivityManager>();
    }
    void TearDown() override {
        engine::ResetProcessState();
        tweens.reset();
        world.reset();
        RewardsTest::TearDown();
    }

    // Local date-time texts relative to the fixture's now (2026-03-10 12:00 in Berlin).
    static std::string At(std::int64_t offsetMilliseconds) {
        const engine::LocalDateTime t = engine::WallClock::ToLocal(rewardstest::kNow + offsetMilliseconds);
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute,
                           t.second);
    }
    void Tower(const std::string& id, const std::string& level, const std::string& bonus = "",
               std::int64_t startOffset = -rewardstest::kDay,
               std::int64_t endOffset = 7 * rewardstest::kDay) {
        GameDataManager::Instance().ClimbTowerConfig.push_back({{"id", id},
                                                                {"gid", "g" + id},
                                                                {"level", level},
                                                                {"bonus", bonus},
                                                                {"achievementId", "2101"},
                                                                {"timeStart", At(startOffset)},
                                                                {"timeEnd", At(endOffset)}});
    }
    // Pictures of the data hub's catalogue; "2" as shape makes a portrait picture.
    void Cards(const std::vector<std::string>& ids, const std::string& theme = {},
               const std::string& shape = "1") {
        std::vector<CardPtr> cards = GameDataManager::Instance().CardVODictToList();
        for (const std::string& id : ids) {
            auto card = std::make_shared<CardVO>();
            card->id = id;
            card->uid = "u" + id;
            card->isValid = "1";
            card->categoryId = "10";
            card->theme = theme;
            card->shape = shape;
            catalogue.cards.push_back(card);  // what the warehouse reads
            cards.push_back(std::move(card));
        }
        GameDataManager::Instance().CardVOListToDict(std::move(cards));
    }
    void ShowMainMenu() { UIPage::ShowPage<UIMainMenu>(); }
    // A completion as the painting engines report it: the history first, then the tower.
    void Complete(const std::string& id) {
        sources.completedHistoryIds.push_back(id);
        manager->OnCardCompleted(id);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / world->FramePeriod() + 0.5)); }
    [[nodiscard]] std::vector<PopUpTrigger> Queued() const {
        return popups->popUpDataDict().at(PopUpType::ClimbTowerReward)._triggerData.triggerList;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    RecordingActivities activities;
    RecordingLibrary library;
    TowerTexts texts;
    engine::UiSpriteLoader sprites;
    std::map<std::string, engine::SpriteRef> spriteByPath;
    PopUpManager* popups = nullptr;
    ClimbTowerActivityManager* manager = nullptr;
};

}  // namespace towertest
