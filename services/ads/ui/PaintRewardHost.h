#pragma once
// What the gift popup and the more-hints page ask of the painting page, the bitmap one registered
// as "UIPaint" or the vector one as "UIPaintingPanel". The pages sit above services, so they answer
// through this interface.

#include <string_view>

class UIPage;

class PaintRewardHost {
public:
    static constexpr std::string_view kPageName = "UIPaint";
    static constexpr std::string_view kVectorPageName = "UIPaintingPanel";

    virtual ~PaintRewardHost() = default;
    // Re-registers the page's reward handler and requests the paint-progress video.
    virtual void OnRewardProgress() = 0;
    // The page's flag that a rewarded video was ready.
    [[nodiscard]] virtual bool IsRewardADReady() const = 0;
    virtual void UpdateRewardTipUI(bool show) = 0;
    // Re-registers the page's reward handler before a video it did not request itself.
    virtual void OnAddRewardVideoCallBack() = 0;

    // The painting page showing (else a registered one), or null when none is.
    [[nodiscard]] static PaintRewardHost* Find();
};
