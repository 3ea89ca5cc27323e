#pragma once
// What the gift popup and the more-hints page ask of the bitmap painting page, registered as
// "UIPaint". The painting page sits above services, so it answers through this interface.

#include <string_view>

class UIPage;

class PaintRewardHost {
public:
    static constexpr std::string_view kPageName = "UIPaint";

    virtual ~PaintRewardHost() = default;
    // Re-registers the page's reward handler and requests the paint-progress video.
    virtual void OnRewardProgress() = 0;
    // The page's flag that a rewarded video was ready.
    [[nodiscard]] virtual bool IsRewardADReady() const = 0;
    virtual void UpdateRewardTipUI(bool show) = 0;
    // Re-registers the page's reward handler before a video it did not request itself.
    virtual void OnAddRewardVideoCallBack() = 0;

    // The registered painting page, or null when none is open (the vector painting page opens
    // these screens too, and has no such page).
    [[nodiscard]] static PaintRewardHost* Find();
};
