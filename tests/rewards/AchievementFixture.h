/*
 * Builds a world with account, popup and achievement components, then lets tests feed in data and
 * read back the outcome. Rows, Pictures and ThemeRecord write to the shared GameDataManager;
 * Complete updates the account's history and notifies the model; Count, Queued and Reached expose
 * the results. Only Rows calls InitFruitionData, so data the model must see during that call has
 * to be in the hub beforehand.
 */
#pragma once
// The achievements over the real saved state: the rewards fixture's store and record, a world with
// the offline account (its picture lists), a popup queue that keeps every trigger, and the
// achievement services; achievement rows, pictures and themes are put into the data hub as a server
// batch would.

#include "tests/rewards/RewardsFixture.h"

#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "ui/PopUpManager.h"

#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rewardstest {

// One achievement row: game rows are staged in their group (isValid "1"), theme rows link a theme.
struct Row {
    std::string id;
    std::string type;
    int target = 1;
    int group = -1;  // -1: a theme achievement
    int sub = -1;
    std::string value1;
    int reward = 0;
    std::string rewardVar;
    // Left empty, this falls back to id in Json.
    std::string ord;
    std::string isValid = "1";

    // Numbers are written as strings. The sign of group picks the kind: group 0 with sub 2 gives
    // largeType "1", groupId "0" and subId "2", while group -1 gives largeType "2" and leaves both
    // ids empty, whatever sub holds.
    [[nodiscard]] nlohmann::json Json() const {
        const bool game = group >= 0;
        return {{"id", id},
                {"largeType", game ? "1" : "2"},
                {"ord", ord.empty() ? id : ord},
                {"preId", ""},
                {"afterId", ""},
                {"groupId", game ? std::to_string(group) : ""},
                {"subId", game ? std::to_string(sub) : ""},
                {"isValid", isValid},
                {"type", type},
                {"value1", value1},
                {"tgNumber", std::to_string(target)},
                {"name", "401"},
                {"describe", "411"},
                {"madelIconRemote", "medal_paint"},
                {"rewardType", std::to_string(reward)},
                {"rewardVar", rewardVar}};
    }
};

class AchievementTest : public RewardsTest {
protected:
    void SetUp() override {
        // The base goes first because owner and prefs come from it and are used right below.
        RewardsTest::SetUp();
        owner.Provide<engine::PreferenceStore>(*prefs);
        account = &world.CreateObject("OfflineAccountManager").AddComponent<OfflineAccountManager>();
        popups = &world.CreateObject("PopUpManager").AddComponent<PopUpManager>();
        owner.Provide<PopupQueue>(*popups);
        // Page kinds the tests never show: every trigger stays queued.
        popups->InitData(
            {PopupConfig{PopUpType::Achievement, 1, "9999", 2, "UI/Popups/UIFruitionPopup", false},
             PopupConfig{PopUpType::AchievementPage, 0, "9999", 2, "UI/Popups/UIFruitionPopup", false},
             PopupConfig{PopUpType::FruitionReward, 1, "9999", 2, "UI/Popups/UIFruitionRewardPopup", false}});
        manager = &world.CreateObject("FruitionManager").AddComponent<FruitionManager>();
        model = &owner.Create<FruitionDataManager>();
    }
    void TearDown() override {
        // The world is a member and outlives TearDown, so without this the account would still
        // exist while the base tears down. The account pointer dangles from here on.
        world.DestroyImmediate(*account->GetObject());
        RewardsTest::TearDown();
    }

    // Replaces the earlier rows instead of adding to them, so a test passes its whole set in one
    // call.
    void Rows(const std::vector<Row>& rows) {
        GameDataManager& hub = GameDataManager::Instance();
        hub.FruitionConfig.clear();
        for (const Row& row : rows) hub.FruitionConfig.push_back(row.Json());
        model->InitFruitionData();
    }
    static void Pictures(const std::vector<std::pair<std::string, std::string>>& idsAndCategories,
                         const std::string& theme = {}) {
        // Starts from a copy of the hub's current cards, so the full list is handed back with the
        // new ones at its end. Ids aren't checked for duplicates.
        std::vector<CardPtr> cards = GameDataManager::Instance().CardsConfig();
        for (const auto& [id, category] : idsAndCategories) {
            auto card = std::make_shared<CardVO>();
            card->id = id;
            card->categoryId = category;
            card->theme = theme;
            card->isValid = "1";
            cards.push_back(std::move(card));
        }
        GameDataManager::Instance().CardVOListToDict(std::move(cards));
    }
    // Appends without clearing, unlike Rows, so repeated calls add up.
    static void ThemeRecord(const std::string& id, const std::string& cardIds) {
        GameDataManager::Instance().ThemeConfig.push_back({{"id", id}, {"cardIDs", cardIds}});
    }
    // A picture completed for the first time, as the painting engines report it.
    void Complete(const std::string& id) {
        const CardPtr card = GameDataManager::Instance().GetCardVO(id);
        // A repeated id skips the history entry and the category update, but still reaches
        // UpdateFruitionsState below. Completing "7" twice thus records it once and updates the
        // state twice.
        if (std::ranges::find(account->completedHistoryIdsList, id) ==
            account->completedHistoryIdsList.end()) {
            account->completedHistoryIdsList.push_back(id);
            // An id without a card is reported under category "-1".
            model->UpdateFruitionPainter(card ? card->categoryId : "-1");
        }
        model->UpdateFruitionsState(id);
    }
    [[nodiscard]] int Count(const std::string& id) const { return helper->GetFruitionProgress(id); }
    [[nodiscard]] std::vector<std::string> Queued(PopUpType type) const {
        std::vector<std::string> ids;
        // Throws for a type that has no entry; SetUp configures three. A trigger without a value
        // is listed as "null".
        for (const PopUpTrigger& trigger : popups->popUpDataDict().at(type)._triggerData.triggerList)
            ids.push_back(trigger.value_or("null"));
        return ids;
    }
    // False covers both an unknown id and an achievement that isn't reached yet.
    [[nodiscard]] bool Reached(const std::string& id) const {
        const FruitionDataPtr data = model->GetFruitionData(id);
        return data && data->IsReached();
    }

    engine::World world{engine::ClockMode::Virtual};
    OfflineAccountManager* account = nullptr;
    PopUpManager* popups = nullptr;
    FruitionManager* manager = nullptr;
    FruitionDataManager* model = nullptr;
};

}  // namespace rewardstest
