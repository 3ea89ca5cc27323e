#include "library/PageDecorations.h"

#include "imaging/fx/FXLayer.h"
#include "paint/ui/complete/UILikeInfo.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

#include <cmath>
#include <string>

engine::Object* PageDecorations::MakeLikeBadge(engine::Object& parent, engine::Vector3 position,
                                               std::string_view cardId) {
    engine::Object* badge = engine::Templates::Instantiate(parent.GetWorld(), UILikeInfo::kTemplate, &parent);
    if (!badge) {
        engine::Log::Error("like badge template {} is missing", UILikeInfo::kTemplate);
        return nullptr;
    }
    // The badge's template holds UI types only; its component joins it here.
    UILikeInfo& like = badge->GetOrAddComponent<UILikeInfo>();
    badge->GetTransform().SetLocalScale({1, 1, 1});
    engine::GetRectTransform(*badge).SetAnchoredPosition({position.x, position.y});
    like.SetLikeInfo(std::string(cardId));
    return badge;
}

void PageDecorations::AppendEffectLayers(engine::Object& thumbnail, std::string_view effects, float width,
                                         float height) {
    if (effects.empty()) return;
    FXLayer& layers = thumbnail.GetOrAddComponent<FXLayer>();
    layers.AppendFXLayer(std::string(effects), static_cast<int>(std::lround(width)),
                         static_cast<int>(std::lround(height)), true, false);
}
