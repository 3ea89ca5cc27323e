/*
 * Puts pictures on raw images for the achievement views: built-in sprites are loaded directly,
 * while medals and reward pictures go through a TextureAssetHelper binder kept on the same object.
 * When that binder fails, the caller's callback runs, and LoadRewardThumbnail gives it a second
 * route through FruitionManager. Effect layers are added separately by AddEffectLayers. The
 * functions that set a texture do nothing on an object without a RawImage.
 */
#include "rewards/AchievementViews.h"

#include "rewards/FruitionManager.h"

#include "imaging/fx/FXLayer.h"
#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

namespace AchievementViews {

void ShowTexture(engine::Object& rawImage, std::string_view path) {
    auto* image = rawImage.GetComponent<engine::RawImage>();
    if (!image) return;
    if (engine::SpriteRef sprite = engine::LoadUiSprite(path)) image->SetTexture(sprite->texture);
}

void ShowMedal(engine::Object& rawImage, const FruitionData& data, bool white, std::string_view whiteMedal) {
    auto* image = rawImage.GetComponent<engine::RawImage>();
    if (!image) return;
    const std::string& remote = data.fruitionV0.madelIconRemote;
    if (white || remote.empty()) {
        ShowTexture(rawImage, whiteMedal);
        return;
    }
    rawImage.GetOrAddComponent<TextureAssetHelper>().InitData(remote, image, false);
}

void ShowRewardPicture(engine::Object& rawImage, const std::string& cardId, std::function<void()> failed) {
    auto* image = rawImage.GetComponent<engine::RawImage>();
    if (!image) return;
    if (!GameDataManager::Instance().GetCardVO(cardId)) {
        ShowTexture(rawImage, TextureAssetHelper::kPlaceholderPath);
        return;
    }
    auto& binder = rawImage.GetOrAddComponent<TextureAssetHelper>();
    // A reused image keeps its binder, so the callback of an earlier call is dropped first. The
    // new one is in place before InitData, so a failure raised during that call still reaches it.
    binder.EventHandleFailedFromTextureAsset.Unsubscribe(&binder);
    binder.EventHandleFailedFromTextureAsset.Subscribe(
        &binder, [failed = std::move(failed)](const std::string&, engine::RawImage*, bool) {
            if (failed) failed();
        });
    binder.InitData(cardId + "_fthu", image, false);
}

engine::Task<> LoadRewardThumbnail(engine::Object& rawImage, std::string cardId) {
    return FruitionManager::RequestTexture(
        std::move(cardId), engine::Handle<engine::RawImage>(rawImage.GetComponent<engine::RawImage>()),
        false);
}

void AddEffectLayers(engine::Object& picture, const std::string& effects) {
    auto& fx = picture.GetOrAddComponent<FXLayer>();
    // The FXLayer component exists after this call even when there are no effects to append. Sizes
    // are truncated to whole units, so a width of 255.9 is passed as 255.
    if (effects.empty()) return;
    const engine::RectTransform& rect = engine::GetRectTransform(picture);
    fx.AppendFXLayer(effects, static_cast<int>(rect.Width()), static_cast<int>(rect.Height()), true, true);
}

}  // namespace AchievementViews
