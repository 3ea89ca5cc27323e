/*
 * Holds back a leave by queueing the popup, then runs the popup from set-up to one of two exits.
 * SetPopupUI looks up the reward picture, asks the asset helper for its thumbnail and scales the
 * panel in; the effect layers are added once that scaling ends. If the helper reports a failure, a
 * second request through the texture pool takes over, held in curCour. Both exits stop that
 * request and drop the failure subscription before they hand over to the base class, by
 * CloseCallback to stay or JumpCallback to leave.
 */
#include "paint/ui/complete/UIDetainmentPopup.h"

#include "paint/page/VectorPainting.h"
#include "paint/ui/UIPaint.h"
#include "ui/ViewLookup.h"

#include "imaging/fx/FXLayer.h"
#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureCachePoolManager.h"

#include "data/GameDataManager.h"

#include "core/CommonUtil.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDraw.h"

#include <nlohmann/json.hpp>

namespace {

// Reads a field that the data may hold as text or as a whole number, so "130" and 130 both come
// back as "130". A missing key or any other kind of value gives an empty string.
std::string Text(const nlohmann::json& row, const char* key) {
    const auto found = row.find(key);
    if (found == row.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<long long>());
    return {};
}

// A path without a text in this view is skipped, so a changed layout loses a label and nothing
// more.
void SetText(engine::Object& root, std::string_view path, int textId) {
    if (engine::Text* text = root.FindChild<engine::Text>(path).Get())
        text->SetText(TextTable::Get().GetStringById(textId));
}

}  // namespace

// Nothing is marked as seen here: the flag this reads is written in SetPopupUI. False tells the
// caller to go on leaving, and that is also the answer when there is no popup manager.
bool UIDetainmentPopup::QueueOnLeave(bool hasCompletedPicture) {
    if (PlayerPrefHelper::GetInstance().ShowDetainment() || hasCompletedPicture) return false;
    PopUpManager* popups = PopUpManager::Instance();
    if (!popups) return false;
    popups->PushPopUpData(PopUpType::Detainment, std::nullopt);
    return true;
}

// Without the saved-state service the player counts as having no completed picture, so the popup
// can still be queued.
bool UIDetainmentPopup::QueueOnLeave() {
    const PlayerPrefSources* sources = engine::FindService<PlayerPrefSources>();
    return QueueOnLeave(sources && sources->CompletedCount() > 0);
}

// The first row with a matching id decides. An empty result can also mean that the row has no
// usable rewardVar.
std::string UIDetainmentPopup::RewardPictureId() {
    for (const nlohmann::json& row : GameDataManager::Instance().FruitionConfig)
        if (row.is_object() && Text(row, "id") == kRewardAchievement) return Text(row, "rewardVar");
    return {};
}

void UIDetainmentPopup::Awake() {
    engine::Object& root = *GetObject();
    imgPicSmall = root.FindChild<engine::RawImage>("Panel/Picture");
    tah = root.FindChild<TextureAssetHelper>("Panel/Picture");
    // The buttons hold a handle to the popup, not a bare pointer, so a click that arrives after
    // the popup is gone does nothing.
    const engine::Handle<UIDetainmentPopup> self(this);
    auto click = [self](void (UIDetainmentPopup::*handler)()) {
        return [self, handler] {
            if (self) (self.Get()->*handler)();
        };
    };
    ui_view::OnClick(root, "Panel/BtnContinue", click(&UIDetainmentPopup::OnClickContinue));
    ui_view::OnClick(root, "Panel/BtnLeave", click(&UIDetainmentPopup::OnClickLeave));
    ui_view::OnClick(root, "Panel/BtnClose", click(&UIDetainmentPopup::OnClose));
}

void UIDetainmentPopup::SetPopupUI(const PopUpTrigger& /*popupInfoID*/) {
    engine::Object& root = *GetObject();
    const std::string pictureId = RewardPictureId();
    if (pictureId.empty()) engine::Log::Warning("leave popup: no achievement {}", kRewardAchievement);
    card = pictureId.empty() ? nullptr : GameDataManager::Instance().GetCardVO(pictureId);
    engine::RawImage* picture = imgPicSmall.Get();
    if (picture) CommonUtil::SetActive(picture->GetObject(), true);
    if (card && picture && tah) {
        // Subscribed before InitData so that a failure raised during that call is heard too.
        // OnClose and OnClickLeave each undo it.
        tah.Get()->EventHandleFailedFromTextureAsset.Subscribe(this, &UIDetainmentPopup::OnThumbnailFailed);
        tah.Get()->InitData(card->id + "_fthu", picture, false);
    } else if (picture) {
        // The reward-picture placeholder, the one the achievements show (FruitionManager's
        // GetTextureBitmap loads this same sprite).
        if (engine::SpriteRef bitmap = engine::LoadUiSprite(TextureAssetHelper::kPlaceholderPath))
            picture->SetTexture(bitmap->texture);
    }
    SetText(root, "Panel/Title", kTitleText);
    SetText(root, "Panel/BtnLeave/Text", kLeaveText);
    SetText(root, "Panel/BtnContinue/Text", kContinueText);

    root.GetTransform().SetLocalScale({0, 0, 0});
    // The picture has its own scale of 873 / 1020, about 0.856, on top of the panel's scale.
    if (picture) picture->GetObject()->GetTransform().SetLocalScale({kPictureScale, kPictureScale, 1});
    engine::DoScale(root.GetTransform(), 1.0f, 0.3f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self = engine::Handle<UIDetainmentPopup>(this)] {
            // The popup can be closed within the 0.3 seconds of the scaling, hence the check of
            // the handle.
            if (self) self.Get()->AddEffectLayers();
        });
    // Written once the popup has been set up, whichever button is pressed later; from here on
    // QueueOnLeave returns false.
    PlayerPrefHelper::GetInstance().SetShowDetainment(1);
}

void UIDetainmentPopup::AddEffectLayers() {
    engine::RawImage* picture = imgPicSmall.Get();
    if (!card || card->effects.empty() || !picture) return;
    // SizeDelta is the layout size, which the scale set in SetPopupUI does not change.
    const engine::Vector2 size = engine::GetRectTransform(*picture->GetObject()).SizeDelta();
    picture->GetObject()->GetOrAddComponent<FXLayer>().AppendFXLayer(card->effects, static_cast<int>(size.x),
                                                                     static_cast<int>(size.y), true, true);
}

void UIDetainmentPopup::OnThumbnailFailed(std::string /*textureId*/, engine::RawImage* /*target*/,
                                          bool /*autoNativeSize*/) {
    if (!card) return;
    // Ends an earlier request first, so that curCour holds the one request in progress.
    StopLoading();
    // The coloured thumbnail from the pool, the device or the server takes over the same view.
    const engine::Handle<engine::RawImage> view = imgPicSmall;
    curCour =
        StartTask(TextureCachePoolManager::GetInsatnce().RequestThumbnailData(card->id, [view](auto texture) {
            if (texture && view) view.Get()->SetTexture(engine::MakeUiTexture(texture));
        }));
}

void UIDetainmentPopup::StopLoading() {
    curCour.Stop();
    curCour = {};
}

void UIDetainmentPopup::OnClose() {
    StopLoading();
    if (tah)
        tah.Get()->EventHandleFailedFromTextureAsset.Unsubscribe(this, &UIDetainmentPopup::OnThumbnailFailed);
    CloseCallback();
}

// Does not go through OnClose, because leaving has to end in JumpCallback and not in
// CloseCallback.
void UIDetainmentPopup::OnClickLeave() {
    StopLoading();
    if (tah)
        tah.Get()->EventHandleFailedFromTextureAsset.Unsubscribe(this, &UIDetainmentPopup::OnThumbnailFailed);
    // The bitmap painting page when it is the one showing (a page stays registered after it
    // hides), else the vector one.
    if (UIPaint* paint = UIPage::TryGetUIPage<UIPaint>(); paint && paint->isActive())
        paint->BackToMainMenu();
    else
        VectorPainting::Get().LeavePaintingPage();
    JumpCallback();
}
