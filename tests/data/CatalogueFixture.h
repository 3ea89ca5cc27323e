#pragma once
// A fresh data hub over a private data folder, the shipped built-in tables, the player clock fixed
// at 2026-12-28 12:00 UTC in the UTC zone, and a service owner with a controllable activity centre.

#include "data/CardSaveManager.h"
#include "data/GameDataManager.h"

#include "core/ActivityCardSource.h"
#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/io/Io.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace datatest {

// Answers from plain fields that a test sets. AddLockTheme and IsOpenTheme share lockedThemes, so
// a theme locked by the code under test reads as closed from then on.
class TestActivities final : public ActivityCardSource {
public:
    [[nodiscard]] bool IsActivityCard(std::string_view id) override { return Has(activityCards, id); }
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view id) override { return Has(currentCards, id); }
    [[nodiscard]] bool IsRookieUser() override { return rookie; }
    // Repeated ids are kept, so a test comparing the list also notices a theme that was locked
    // twice.
    void AddLockTheme(std::string_view id) override { lockedThemes.emplace_back(id); }
    [[nodiscard]] bool IsRookieDuration() override { return rookieDuration; }
    [[nodiscard]] std::optional<RookiePlanInfo> GetCurrentPlan() override { return plan; }
    [[nodiscard]] std::string GetThemeIdByFlopActivity(std::string_view gid) override {
        // The id is predictable: gid "7" gives "flop-7". A test decides whether that theme exists
        // by listing it in ThemeConfig or not.
        return "flop-" + std::string(gid);
    }
    [[nodiscard]] std::string GetThemeIdByAccActivity(std::string_view gid) override {
        return "acc-" + std::string(gid);
    }
    [[nodiscard]] bool IsOpenTheme(std::string_view id) override { return !Has(lockedThemes, id); }

    std::vector<std::string> activityCards;
    std::vector<std::string> currentCards;
    std::vector<std::string> lockedThemes;
    bool rookie = false;
    bool rookieDuration = false;
    // Empty means that the player has no plan.
    std::optional<RookiePlanInfo> plan;

private:
    static bool Has(const std::vector<std::string>& list, std::string_view id) {
        return std::ranges::find(list, id) != list.end();
    }
};

class CatalogueTest : public ::testing::Test {
protected:
    // The tests choose their dates around this moment: 12-27-26 lies just before it, 01-05-27
    // after it.
    static constexpr std::int64_t kNow = 1798459200000;  // 2026-12-28 12:00 UTC

    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", (m_folder.Path() / "data").string());
        engine::Settings::Instance().Set("folders.appData", (m_folder.Path() / "app").string());
        // Write does not create folders, so the data folder has to exist before a test puts a file
        // there.
        std::filesystem::create_directories(m_folder.Path() / "data");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs in a
        // wrong zone.
        ASSERT_TRUE(engine::WallClock::SetTimeZone("UTC"));
        engine::WallClock::SetFixedUtcMilliseconds(kNow);
        owner.Provide<ActivityCardSource>(activities);
    }
    void TearDown() override {
        owner.Clear();
        (void)engine::WallClock::SetTimeZone("");
        engine::ResetProcessState();
    }

    // Fetches the instance on each call, so no reference is held across a reset.
    static GameDataManager& Hub() { return GameDataManager::Instance(); }
    static std::string Live(std::string_view name) { return CardSaveManager::LivePath(name); }
    static std::string Staging(std::string_view name) { return CardSaveManager::StagingPath(name); }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    static std::string Read(const std::string& path) {
        auto text = engine::io::ReadText(path);
        // The marker is not valid JSON and matches no expected text, so a missing file fails a
        // comparison visibly.
        return text ? *text : std::string("<missing>");
    }
    static void Write(const std::string& path, std::string_view text) {
        // Binary mode keeps the bytes as given on every platform. The temporary stream closes at
        // the end of the statement, so the text is on disk for the next read.
        std::ofstream(path, std::ios::binary) << text;
    }

    // The default date lies 27 days before the fixed clock, so a card counts as released unless a
    // test says otherwise. Tests keep the returned pointer to read the flags that the hub sets on
    // it.
    static CardPtr Card(std::string id, std::string categoryId, std::string releaseDate = "12-01-26:08") {
        auto card = std::make_shared<CardVO>();
        card->id = std::move(id);
        card->categoryId = std::move(categoryId);
        card->releaseDate = std::move(releaseDate);
        return card;
    }
    static CategoryPtr Category(std::string id, std::string key, std::string index) {
        return std::make_shared<CategoryVO>(
            CategoryVO{std::move(id), std::move(key), std::move(index), "-1"});
    }

    TestActivities activities;
    // Declared after activities and so destroyed before it; the owner does not outlive the object
    // it offers.
    engine::EngineServices owner;

private:
    test_support::TempFolder m_folder;
};

}  // namespace datatest
