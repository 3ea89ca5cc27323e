#pragma once
// The analytics reporter's sources as far as the game data answers them: the offline account's
// counts and the login identity, whether categories are loaded (the data hub) and the server
// clock (the player clock). The rewards module answers the achievement counts and the token
// balance over this (without it they are the stand-in's zeros); the library's module answers the
// current category over this.

#include "services/analytics/TrackingSources.h"

class CatalogueTrackingSources final : public TrackingSources {
public:
    [[nodiscard]] int CompletedCount() const override;
    [[nodiscard]] int CompletedHistoryCount() const override;
    [[nodiscard]] std::string PlayerId() const override;
    [[nodiscard]] int CompletedGameFruitionCount() const override {
        return m_standIn.CompletedGameFruitionCount();
    }
    [[nodiscard]] int CompletedLastStageFruitionCount() const override {
        return m_standIn.CompletedLastStageFruitionCount();
    }
    [[nodiscard]] int CompletedThemeFruitionCount() const override {
        return m_standIn.CompletedThemeFruitionCount();
    }
    [[nodiscard]] int Token() const override { return m_standIn.Token(); }
    [[nodiscard]] std::optional<std::string> CurrentCategoryText() const override {
        return m_standIn.CurrentCategoryText();
    }
    [[nodiscard]] bool HasCategoryConfig() const override;
    [[nodiscard]] std::int64_t ServerNowMilliseconds() const override;

private:
    // Zeros for what the rewards and the library answer over this.
    InMemoryTrackingSources m_standIn;
};
