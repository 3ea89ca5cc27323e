#pragma once
// What the catalogue asks of the activity centre: which pictures are activity pictures, whether
// the player is in the rookie period, and the lock of shielded themes.
// FIXME: answered by the activity centre once activities/ lands; the stand-in knows no activity.

#include <string_view>

class ActivityCardSource {
public:
    virtual ~ActivityCardSource() = default;
    [[nodiscard]] virtual bool IsActivityCard(std::string_view cardId) = 0;
    [[nodiscard]] virtual bool IsCurrentActivityCard(std::string_view cardId) = 0;
    [[nodiscard]] virtual bool IsRookieUser() = 0;
    virtual void AddLockTheme(std::string_view themeId) = 0;

    // The running activity centre's, or the stand-in.
    [[nodiscard]] static ActivityCardSource& Get();
};

class StandInActivityCards final : public ActivityCardSource {
public:
    [[nodiscard]] bool IsActivityCard(std::string_view) override { return false; }
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view) override { return false; }
    [[nodiscard]] bool IsRookieUser() override { return false; }
    void AddLockTheme(std::string_view) override {}
};
