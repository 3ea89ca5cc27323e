/*
 * Runs library cards and pages in a world with a virtual clock and records what they ask of their
 * neighbours. LibraryPageTest provides its access, sharing, decoration and text members as
 * services, so the code under test calls them and the test reads or sets their fields directly.
 * Sets and maps in TestAccess decide the answers, while the recording classes append each call in
 * order. A test usually fills these, opens a page with OnPage, makes a card with MakeCard and
 * advances time with Frames.
 */
#pragma once
// What the card and popup tests add to the catalogue fixture: a UI world with tweens, the library's
// component types, recording neighbours (who may paint, sharing, like badge, effect layers) and
// English texts for the ids the cards and the popup show.

#include "LibraryFixture.h"
#include "data/account/OfflineAccountManager.h"

#include "library/LibraryNeighbours.h"
#include "library/Module.h"
#include "library/NormalContentPicture.h"

#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "core/TextTable.h"

#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <map>
#include <set>

namespace librarytest {

// Answers by id from the public sets, which start empty: by default no card is owned, free today
// or in the tower.
class TestAccess final : public PictureAccess {
public:
    [[nodiscard]] bool HaveCard(const CardVO& card) override { return owned.contains(card.id); }
    [[nodiscard]] bool IsCardTimeFree(const CardVO& card) override { return freeToday.contains(card.id); }
    [[nodiscard]] bool IsShowFree() override { return showFree; }
    void SetShowFree(bool show) override { showFree = show; }
    // An id with no entry gives nullopt, meaning that no achievement rewards this picture.
    [[nodiscard]] std::optional<RewardAchievement> AchievementOfReward(std::string_view id) override {
        const auto found = achievements.find(std::string(id));
        return found == achievements.end() ? std::nullopt : std::optional(found->second);
    }
    void ShowAchievementLook(const RewardAchievement& achievement) override {
        looked.push_back(achievement.id);
    }
    [[nodiscard]] bool IsCurrentClimbTowerCard(std::string_view id) override {
        return climbTower.contains(std::string(id));
    }
    // Counts only requests to show the detail; a call with false leaves the number as it is.
    void ActiveClimbTowerDetail(bool show) override { towerDetail += show ? 1 : 0; }

    std::set<std::string> owned, freeToday, climbTower;
    std::map<std::string, RewardAchievement> achievements;
    std::vector<std::string> looked;
    bool showFree = false;
    int towerDetail = 0;
};

// Both share routes write to one list, so their relative order is kept. The kind tells them apart:
// "bitmap" for Share, "vector" for ShareColoring.
class RecordingSharing final : public PictureSharing {
public:
    void Share(const CardVO& card, ShareSaveType type) override {
        calls.push_back({"bitmap", card.id, type});
    }
    void ShareColoring(const CardVO& card, ShareSaveType type) override {
        calls.push_back({"vector", card.id, type});
    }
    struct Call {
        std::string kind, id;
        ShareSaveType type;
        // Lets a test compare the whole call list with an expected one.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

class RecordingDecorations final : public PictureDecorations {
public:
    // Makes a real child object, because the caller gets a pointer to it. The world creates the
    // object, and the position is only recorded, not applied to it.
    engine::Object* MakeLikeBadge(engine::Object& parent, engine::Vector3 position,
                                  std::string_view id) override {
        engine::Object& badge = parent.GetWorld().CreateObject("GiveLike", &parent);
        badges.push_back({std::string(id), position});
        return &badge;
    }
    // Keeps just the layer text. The parent and both numbers are ignored, and no object is added.
    void AppendEffectLayers(engine::Object&, std::string_view layers, float, float) override {
        effects.emplace_back(layers);
    }
    struct Badge {
        std::string id;
        engine::Vector3 position;
    };
    std::vector<Badge> badges;
    std::vector<std::string> effects;
};

class EnglishTexts final : public TextTable {
public:
    // An id outside this table gives an empty string, so a test that checks another text has to
    // add its id here.
    std::string GetStringById(int id) override {
        static const std::map<int, std::string> texts{{185, "FREE"},   {261, "XMAS"},  {9, "Continue"},
                                                      {1, "Restart?"}, {2, "Delete?"}, {301, "OK"}};
        const auto found = texts.find(id);
        return found == texts.end() ? std::string() : found->second;
    }
};

// Stand-ins for the pages of other folders: the class name is what the popup reads.
#define LIBRARY_TEST_PAGE(Name)                    \
    class Name final : public UIPage {             \
    public:                                        \
        Name() : UIPage(#Name) { uiPath.clear(); } \
        void Refresh() override {                  \
            UIPage::Refresh();                     \
            ++refreshes;                           \
        }                                          \
        int refreshes = 0;                         \
    };
// These classes live in the librarytest namespace. Inside it, a plain UIMyWork means this page and
// not a class of that name outside. Each counts its refreshes after the base class has done its
// own.
LIBRARY_TEST_PAGE(UIMainMenu)
LIBRARY_TEST_PAGE(UIMyWork)
LIBRARY_TEST_PAGE(UINew)
LIBRARY_TEST_PAGE(UIThemePage)
LIBRARY_TEST_PAGE(UIAchievement)
#undef LIBRARY_TEST_PAGE

class LibraryPageTest : public LibraryTest {
protected:
    // The base set-up must run first: it resets the process state and opens the store that is
    // dereferenced below.
    void SetUp() override {
        LibraryTest::SetUp();
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        engine::RegisterUiTypes();
        LibraryModule().registerTypes();
        // Fresh values for a test that calls SetUp again for each case; otherwise calls recorded
        // in one case would show up in the next.
        access = {};
        sharing = {};
        decorations = {};
        owner.Provide<PictureAccess>(access);
        owner.Provide<PictureSharing>(sharing);
        owner.Provide<PictureDecorations>(decorations);
        owner.Provide<TextTable>(texts);
        owner.Provide<PopupQueue>(popups);
        // The player's picture lists live in the account, over the fixture's store.
        owner.Provide<engine::PreferenceStore>(*prefs);
        // Added after the store has been provided. The world owns the component, so this pointer
        // is good only until TearDown resets the world.
        account = &world->CreateObject("OfflineAccountManager").AddComponent<OfflineAccountManager>();
    }
    void TearDown() override {
        engine::ResetProcessState();
        // The tween manager was built on the world and has to go before it. The base tear-down
        // comes last because it clears the services and the state beneath them.
        tweens.reset();
        world.reset();
        LibraryTest::TearDown();
    }
    void Frames(int count) {
        // Time moves only by these ticks on the virtual clock, so a test does not depend on the
        // speed of the machine.
        for (int i = 0; i < count; ++i) world->Tick();
    }
    // The account's picture lists ("CompletedPictureID", "PaintedPictureID", "PaintedNewPictureID").
    void AddToList(std::string_view list, const std::string& id) {
        account->AddPictureData(std::string(list), id);
    }
    [[nodiscard]] bool InList(std::string_view list, const std::string& id) const {
        const std::vector<std::string>* ids = account->ListNamed(list);
        // A null list gives false, the same answer as for an id that is not in the list.
        return ids && std::ranges::find(*ids, id) != ids->end();
    }
    // A full-screen page of that class name on the back stack; the current page kind follows.
    template <typename Page>
    static void OnPage() {
        UIPage::ShowPage<Page>();
    }
    template <typename Card = MainMenuPicture>
    Card& MakeCard(engine::Object* parent = nullptr) {
        // Here Card is the template parameter, not the fixture's lookup function of the same name.
        Card* card = InstantiatePictureCard<Card>(*world, parent);
        EXPECT_NE(card, nullptr);
        return *card;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    OfflineAccountManager* account = nullptr;
    TestAccess access;
    RecordingSharing sharing;
    RecordingDecorations decorations;
    EnglishTexts texts;
    EmptyPopupQueue popups;
};

}  // namespace librarytest
