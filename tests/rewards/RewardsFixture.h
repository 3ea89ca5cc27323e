#pragma once
// The saved state over a SQLite preference store in a temporary data folder (the player record in
// memory over it, as without an offline account), a catalogue the test fills, and the clock frozen
// in a fixed zone.

#include "core/CardVO.h"
#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace rewardstest {

// 2026-03-10 12:00 in Berlin (11:00 UTC).
inline constexpr std::int64_t kNow = 1773140400000;
inline constexpr std::int64_t kDay = 24 * 3'600'000;

class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        std::filesystem::create_directories(temp.Path() / "data");
        engine::Settings::Instance().Set("folders.persistent", (temp.Path() / "data").string());
        ASSERT_TRUE(engine::WallClock::SetTimeZone("Europe/Berlin"));
        engine::WallClock::SetFixedUtcMilliseconds(kNow);
        prefs = engine::PreferenceStore::Open(temp.Path() / "prefs.db");
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        owner.Provide(*helper);
        owner.Provide<CatalogueSource>(catalogue);
    }
    void TearDown() override {
        owner.Clear();
        engine::ResetProcessState();
        static_cast<void>(engine::WallClock::SetTimeZone(""));
    }

    CardVO& Picture(std::string id, std::string purchaseType = "1", std::string theme = {}) {
        auto card = std::make_shared<CardVO>();
        card->id = std::move(id);
        card->uid = "u" + card->id;
        card->purchaseType = std::move(purchaseType);
        card->theme = std::move(theme);
        card->isValid = "1";
        catalogue.cards.push_back(card);
        return *card;
    }
    // A theme record with its unlock kinds (purchaseTypeB, purchaseType).
    void Theme(const std::string& id, const std::string& kind, const std::string& oldKind = "",
               const std::string& cardIds = "") {
        catalogue.themes.push_back(
            {{"id", id}, {"purchaseTypeB", kind}, {"purchaseType", oldKind}, {"cardIDs", cardIds}});
    }

    test_support::TempFolder temp;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
    InMemoryCatalogue catalogue;
    engine::EngineServices owner;
};

}  // namespace rewardstest
