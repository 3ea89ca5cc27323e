// A canvas as the completion sequence leaves it.

#include "paint/canvas/CardMaskController.h"

#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"

#include <string>

// Builds a canvas holding just its picture record and final image, with no load, fill or replay
// run. Returns null when the factory yields no object; the sprite covers the whole image, pivoted
// at its centre.
engine::Object* MakeFinishedCanvas(const std::string& id, const engine::Image& finial) {
    CardVO picture;
    picture.id = id;
    picture.categoryId = "food";
    engine::Object* object = CardFactory::CreateCardMask(&picture);
    if (!object) return nullptr;
    auto* canvas = object->GetComponent<CardMaskController>();
    canvas->cardVO = picture;
    auto texture = engine::Texture2D::FromImage(finial);
    canvas->finialSprite = engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(finial.width), static_cast<float>(finial.height)}, {0.5f, 0.5f});
    canvas->finialSprite->SetName(id + "_finial");
    return object;
}
