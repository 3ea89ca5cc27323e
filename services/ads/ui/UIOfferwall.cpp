/*
 * Fills the more-hints page and turns a click on its ad button into a rewarded video request.
 * Awake binds widgets and listeners, and Refresh writes the texts and records whether the painting
 * page had a video ready. OnClickBtnAd relies on that record, then checks the daily limit and
 * looks the painting page up again before it asks AdManager for the video.
 */
#include "services/ads/ui/UIOfferwall.h"

#include "services/ads/AdManager.h"
#include "services/ads/ui/PaintRewardHost.h"
#include "services/analytics/TrackingManager.h"
#include "ui/ViewLookup.h"

#include "core/CardVO.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"
#include "ui/Dialogs.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <memory>

namespace {

// The page data's picture uid; empty when the data holds no picture record.
std::string PictureUid(const UIPage::PageData& data) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. It matches
    // exact types only, so shared pointers to const and non-const records need separate tests. A
    // null pointer held in the data yields an empty uid.
    if (const auto* card = std::any_cast<CardVO>(&data)) return card->uid;
    if (const auto* card = std::any_cast<std::shared_ptr<CardVO>>(&data)) return *card ? (*card)->uid : "";
    if (const auto* card = std::any_cast<std::shared_ptr<const CardVO>>(&data))
        return *card ? (*card)->uid : "";
    if (const auto* card = std::any_cast<const CardVO*>(&data)) return *card ? (*card)->uid : "";
    return {};
}

void SetText(const engine::Handle<engine::Text>& text, int id) {
    if (engine::Text* label = text.Get()) label->SetText(TextTable::Get().GetStringById(id));
}

}  // namespace

UIOfferwall::UIOfferwall() : UIPage("UIOfferwall") {}

void UIOfferwall::Awake(engine::Object& view) {
    UIPage::Awake(view);
    textTitle = ui_view::Required<engine::Text>(view, "content/textTitle", "UIOfferwall");
    btnAd = ui_view::Required<engine::Button>(view, "content/btnAd", "UIOfferwall");
    textAd = ui_view::Required<engine::Text>(view, "content/btnAd/Text", "UIOfferwall");
    textVideoNum = ui_view::Required<engine::Text>(view, "content/btnAd/videoNum/Text", "UIOfferwall");
    btnOffers = ui_view::Required<engine::Button>(view, "content/btnOfferwall", "UIOfferwall");
    textoffer = ui_view::Required<engine::Text>(view, "content/btnOfferwall/Text", "UIOfferwall");
    btnClose = ui_view::Required<engine::Button>(view, "content/btnCloseBg/btnClose", "UIOfferwall");
    // The view goes with the page, so these listeners never outlive it.
    if (engine::Button* button = btnAd.Get()) button->onClick.AddListener([this] { OnClickBtnAd(); });
    if (engine::Button* button = btnOffers.Get()) button->onClick.AddListener([this] { OnClickOfferwall(); });
    if (engine::Button* button = btnClose.Get()) button->onClick.AddListener([this] { Hide(); });
}

// With a limit of 10, 3 used tips leave 7 and 12 used tips leave 0. A negative limit counts as 0,
// which also keeps the lower bound of clamp from exceeding the upper one.
int UIOfferwall::RemainingDoubleTips() const {
    const int limit = std::max(0, ConstantUtils::doubleTipsLimit);
    return std::clamp(limit - PlayerPrefHelper::GetInstance().DoubleTipsToday(), 0, limit);
}

std::string UIOfferwall::VideoNumText() const {
    const engine::Text* text = textVideoNum.Get();
    return text ? text->GetText() : std::string();
}

void UIOfferwall::Refresh() {
    UIPage::Refresh();
    SetText(textTitle, kTitleText);
    SetText(textAd, kAdText);
    SetText(textoffer, kOfferText);
    // The readiness flag is taken here and not read again on a click, so it describes the moment
    // of the last refresh. With no painting page it is false.
    paint = PaintRewardHost::Find();
    isReadAd = paint && paint->IsRewardADReady();
    if (engine::Text* count = textVideoNum.Get()) count->SetText(std::to_string(RemainingDoubleTips()));
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", BI_PAGESHOW_SCENE::OfferWall, "");
}

void UIOfferwall::OnClickBtnAd() {
    // The count is read again on each click, since it may have changed after the label was
    // written. The limit toast takes precedence over the no-video one.
    if (PlayerPrefHelper::GetInstance().DoubleTipsToday() >= ConstantUtils::doubleTipsLimit) {
        UIPage::ShowPage<UIToast>(kLimitToast);
        return;
    }
    // Without the bitmap painting page the reward would reach no one: no video is requested.
    paint = PaintRewardHost::Find();
    // The stored pointer is replaced by a fresh lookup, because the painting page seen at refresh
    // may no longer be the right one.
    AdManager* ads = AdManager::Instance();
    if (!isReadAd || !paint || !ads) {
        UIPage::ShowPage<UIToast>(AdManager::kNoVideoToast);
        return;
    }
    // The reward handler is registered before the video is requested, so the reward has a receiver
    // however soon it comes.
    paint->UpdateRewardTipUI(false);
    paint->OnAddRewardVideoCallBack();
    ads->TryPlayRewardAd(AdsScene::Double_Reward_Video_level, PictureUid(data()));
    Hide();
}

void UIOfferwall::OnClickOfferwall() { engine::Log::Info("UIOfferwall: the offerwall is not available"); }
