#pragma once
// What the analytics reporter reads of folders that are built later or sit above services: the
// offline account's lists, the login identity, the achievement counts, the token balance, the
// library's current category and the server clock. Each owner's module provides the real answer;
// until then the services module provides the in-memory stand-in below.

#include <cstdint>
#include <optional>
#include <string>

// answered by library/ rewards/: TrackingSources
class TrackingSources {
public:
    virtual ~TrackingSources() = default;

    // OfflineAccountManager.completedIdsList and completedHistoryIdsList, their counts.
    [[nodiscard]] virtual int CompletedCount() const = 0;
    [[nodiscard]] virtual int CompletedHistoryCount() const = 0;
    // ClientData.m_playerid.
    [[nodiscard]] virtual std::string PlayerId() const = 0;
    // FruitionDataManager's counts of reached game achievements, last stages and theme achievements.
    [[nodiscard]] virtual int CompletedGameFruitionCount() const = 0;
    [[nodiscard]] virtual int CompletedLastStageFruitionCount() const = 0;
    [[nodiscard]] virtual int CompletedThemeFruitionCount() const = 0;
    // Warehouse.Token.
    [[nodiscard]] virtual int Token() const = 0;
    // TypePageController.Instance.CurTypeData.typeContent; none for a page without a category.
    [[nodiscard]] virtual std::optional<std::string> CurrentCategoryText() const = 0;
    // GameDataManager.CategoryConfig holds categories (the category tags need them).
    [[nodiscard]] virtual bool HasCategoryConfig() const = 0;
    // Player.GetTimeStamp: the server clock, UTC milliseconds.
    [[nodiscard]] virtual std::int64_t ServerNowMilliseconds() const = 0;

    // The running owners' answers, or a stand-in that knows nothing (device clock, empty lists).
    [[nodiscard]] static const TrackingSources& Get();
};

// Knows what a test sets; in the game only the zeros under the owners' answers
// (CatalogueTrackingSources).
class InMemoryTrackingSources final : public TrackingSources {
public:
    [[nodiscard]] int CompletedCount() const override { return completedCount; }
    [[nodiscard]] int CompletedHistoryCount() const override { return completedHistoryCount; }
    [[nodiscard]] std::string PlayerId() const override { return playerId; }
    [[nodiscard]] int CompletedGameFruitionCount() const override { return gameFruitions; }
    [[nodiscard]] int CompletedLastStageFruitionCount() const override { return lastStageFruitions; }
    [[nodiscard]] int CompletedThemeFruitionCount() const override { return themeFruitions; }
    [[nodiscard]] int Token() const override { return token; }
    [[nodiscard]] std::optional<std::string> CurrentCategoryText() const override { return currentCategory; }
    [[nodiscard]] bool HasCategoryConfig() const override { return hasCategoryConfig; }
    // The device clock unless a test fixed the server's.
    [[nodiscard]] std::int64_t ServerNowMilliseconds() const override;

    int completedCount = 0;
    int completedHistoryCount = 0;
    std::string playerId;
    int gameFruitions = 0;
    int lastStageFruitions = 0;
    int themeFruitions = 0;
    int token = 0;
    std::optional<std::string> currentCategory;
    bool hasCategoryConfig = true;
    std::optional<std::int64_t> serverNowMilliseconds;
};

// Where the remote configuration writes the values whose owners sit above services: the rookie
// plans (RookiePlan.CompletedLine, RookiePlan.FirstGift) and the asset-package download time-out,
// which nothing takes yet.
// answered by activities/: RemoteTuningTargets
class RemoteTuningTargets {
public:
    virtual ~RemoteTuningTargets() = default;
    virtual void SetDownloadTimeOut(double seconds) = 0;
    virtual void SetRookieCompletedLine(int value) = 0;
    virtual void SetRookieFirstGift(int value) = 0;

    [[nodiscard]] static RemoteTuningTargets& Get();
};

// FIXME: keeps the download time-out until the download manager takes it (the activities' module
// sends the rookie values on to the rookie plans).
class InMemoryRemoteTuning final : public RemoteTuningTargets {
public:
    void SetDownloadTimeOut(double seconds) override { downloadTimeOut = seconds; }
    void SetRookieCompletedLine(int value) override { rookieCompletedLine = value; }
    void SetRookieFirstGift(int value) override { rookieFirstGift = value; }

    std::optional<double> downloadTimeOut;
    std::optional<int> rookieCompletedLine;
    std::optional<int> rookieFirstGift;
};
