/*
 * Gives each test a small picture catalogue and a fresh player state. Tests list Picture values;
 * Record turns each into a card, Catalogue hands them to the GameDataManager singleton, and Card
 * reads one back by id. SetUp resets the process state first, then freezes the clock and builds
 * the store, the record and the helper in that order, since each is constructed from those before
 * it. TearDown clears the provided services before it resets the process state and the time zone.
 */
#pragma once
// A catalogue, a saved state over a preference store in a temporary data folder, the device clock
// frozen in a fixed zone, and helpers that make picture records.

#include "core/CardVO.h"
#include "core/PaintedIdsSource.h"
#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"

#include "data/GameDataManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace librarytest {

// 2026-03-10 12:00 in Berlin (11:00 UTC).
inline constexpr std::int64_t kNow = 1773140400000;
inline constexpr std::int64_t kHour = 3'600'000;
// A fixed 86,400,000 ms. Added across the change to summer time, it moves noon in Berlin to 13:00
// the next day.
inline constexpr std::int64_t kDay = 24 * kHour;

// The id comes first, so {"P1"} is a complete entry with defaults for the rest.
struct Picture {
    std::string id;
    std::string releaseDate = "01-01-26";
    std::string purchaseType = "1";
    std::string categoryGroup;
    std::string categoryId = "1";
    std::string gid;
    std::string isFree;
    std::string recDate;
    bool isRecommended = false;
};

// For {"P1"} the card gets id "P1", uid "uP1" and isValid "1". Fields not copied here, such as
// shape, keep the card's own defaults.
[[nodiscard]] inline CardPtr Record(const Picture& p) {
    auto card = std::make_shared<CardVO>();
    card->id = p.id;
    card->uid = "u" + p.id;
    card->releaseDate = p.releaseDate;
    card->purchaseType = p.purchaseType;
    card->categoryGroup = p.categoryGroup;
    card->categoryId = p.categoryId;
    card->gid = p.gid;
    card->isFree = p.isFree;
    card->recDate = p.recDate;
    card->isRecommended = p.isRecommended;
    card->isValid = "1";
    return card;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        std::filesystem::create_directories(temp.Path() / "data");
        engine::Settings::Instance().Set("folders.persistent", (temp.Path() / "data").string());
        // A fatal failure here keeps the test body from running, so no test works with local times
        // of another zone.
        ASSERT_TRUE(engine::WallClock::SetTimeZone("Europe/Berlin"));
        engine::WallClock::SetFixedUtcMilliseconds(kNow);
        // A new store on every set-up: table tests start each case afresh.
        prefs = engine::PreferenceStore::Open(temp.Path() / ("prefs-" + std::to_string(++m_stores) + ".db"));
        record = std::make_unique<InMemoryPlayerRecord>(*prefs);
        helper = std::make_unique<PlayerPrefHelper>(*prefs, *record, sources);
        owner.Provide(*helper);
        owner.Provide<PaintedIdsSource>(painted);
    }
    void TearDown() override {
        owner.Clear();
        engine::ResetProcessState();
        static_cast<void>(engine::WallClock::SetTimeZone(""));
    }

    // The catalogue in this order (catalogue positions 0, 1, ...).
    void Catalogue(const std::vector<Picture>& pictures) {
        std::vector<CardPtr> cards;
        for (const Picture& p : pictures) cards.push_back(Record(p));
        GameDataManager::Instance().CardVOListToDict(std::move(cards));
    }
    // Hands out the catalogue's own shared card: a change such as Card("R1")->shape = "2" is seen
    // by later readers.
    [[nodiscard]] static CardPtr Card(const std::string& id) {
        return GameDataManager::Instance().GetCardVO(id);
    }

    test_support::TempFolder temp;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<InMemoryPlayerRecord> record;
    InMemoryPlayerPrefSources sources;
    std::unique_ptr<PlayerPrefHelper> helper;
    InMemoryPaintedIds painted;
    engine::EngineServices owner;

private:
    // Numbers the store files, so a second SetUp in one test opens prefs-2.db and finds nothing
    // saved by the first.
    int m_stores = 0;
};

}  // namespace librarytest
