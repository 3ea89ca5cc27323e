#pragma once
// What every achievement view does the same way: a medal on a raw image, and a reward picture
// (its remote texture "<id>_fthu", the placeholder when the catalogue lacks the picture).

#include "rewards/FruitionData.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>
#include <type_traits>

namespace AchievementViews {

// The built-in medals of unreached achievements: the popup's, and the cells'.
inline constexpr std::string_view kPopupWhiteMedal = "UI/Fruition/whiteIcon1";
inline constexpr std::string_view kCellWhiteMedal = "UI/Fruition/whiteIcon";

// The achievement's medal (its remote texture, madelIconRemote), or the white medal when `white`
// or when the row names none.
void ShowMedal(engine::Object& rawImage, const FruitionData& data, bool white,
               std::string_view whiteMedal = kCellWhiteMedal);
// The reward picture on a raw image: "<picture id>_fthu" through the remote-texture binder, whose
// failure runs `failed`; the placeholder picture when the catalogue does not hold the picture.
void ShowRewardPicture(engine::Object& rawImage, const std::string& cardId, std::function<void()> failed);
// A view part shown or hidden, a sprite set; a part that is gone is left alone.
template <typename T>
void SetShown(const engine::Handle<T>& part, bool shown) {
    if (T* live = part.Get()) {
        if constexpr (std::is_same_v<T, engine::Object>)
            live->SetActive(shown);
        else
            live->GetObject()->SetActive(shown);
    }
}
inline void SetSprite(const engine::Handle<engine::UiImage>& image, engine::SpriteRef sprite) {
    if (engine::UiImage* live = image.Get()) live->SetSprite(std::move(sprite));
}
// A built-in texture onto a raw image (nothing when it is missing).
void ShowTexture(engine::Object& rawImage, std::string_view path);
// The reward picture's thumbnail after the binder failed: the pool, the file, then the server
// (FruitionManager::RequestTexture), into the raw image.
[[nodiscard]] engine::Task<> LoadRewardThumbnail(engine::Object& rawImage, std::string cardId);
// The picture's effect layers (FXLayer, made when missing), sized to its rect; none for no effects.
void AddEffectLayers(engine::Object& picture, const std::string& effects);

}  // namespace AchievementViews
