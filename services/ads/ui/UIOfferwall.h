#pragma once
// The more-hints page, opened by the painting pages in place of the double-hint video when the
// remote setting is_open_offerwall is 1: it offers that video within the daily limit, and an
// offerwall button that only writes a log line (no offerwall service exists). Page data: the
// painting page's picture record (CardVO).

#include "ui/UIPage.h"

#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

class PaintRewardHost;

class UIOfferwall final : public UIPage {
public:
    static constexpr int kTitleText = 225;
    static constexpr int kAdText = 226;
    static constexpr int kOfferText = 227;
    static constexpr int kLimitToast = 216;

    UIOfferwall();
    void Awake(engine::Object& view) override;
    void Refresh() override;

    [[nodiscard]] int RemainingDoubleTips() const;
    [[nodiscard]] std::string VideoNumText() const;

private:
    void OnClickBtnAd();
    void OnClickOfferwall();

    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Button> btnAd;
    engine::Handle<engine::Text> textAd;
    engine::Handle<engine::Text> textVideoNum;
    engine::Handle<engine::Button> btnOffers;
    engine::Handle<engine::Text> textoffer;
    engine::Handle<engine::Button> btnClose;
    PaintRewardHost* paint = nullptr;
    bool isReadAd = false;
};
