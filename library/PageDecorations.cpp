/*
 * Answers the library's requests for a like badge and for effect layers on a thumbnail by handing
 * each to the class that owns it, and keeps no state between calls.
 */
#include "library/PageDecorations.h"

#include "imaging/fx/FXLayer.h"
#include "paint/ui/complete/UILikeInfo.h"

#include <string>

engine::Object* PageDecorations::MakeLikeBadge(engine::Object& parent, engine::Vector3 position,
                                               std::string_view cardId) {
    // A missing template is logged where it is read.
    UILikeInfo* like = UILikeInfo::Make(parent, {position.x, position.y}, std::string(cardId));
    return like ? like->GetObject() : nullptr;
}

void PageDecorations::AppendEffectLayers(engine::Object& thumbnail, std::string_view effects, float width,
                                         float height) {
    // Without effects the thumbnail is left untouched, so no empty FXLayer is added.
    if (effects.empty()) return;
    FXLayer& layers = thumbnail.GetOrAddComponent<FXLayer>();
    layers.AppendFXLayer(std::string(effects), static_cast<int>(width), static_cast<int>(height), true,
                         false);
}
