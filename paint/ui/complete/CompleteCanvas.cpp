/*
 * Finds the bitmap canvas of a picture and hands it out as a plain component handle, so callers
 * need not know the controller type. FinishedSprite and End cast that handle back, and do nothing
 * useful but no harm when it is empty or of another type.
 */
#include "paint/ui/complete/CompleteCanvas.h"

#include "paint/canvas/CardMaskController.h"

namespace completecanvas {

namespace {
CardMaskController* CanvasOf(const engine::Handle<engine::Component>& canvas) {
    return dynamic_cast<CardMaskController*>(canvas.Get());
}
}  // namespace

engine::Handle<engine::Component> Find(const std::string& id, const std::string& categoryId,
                                       int imageFillType) {
    // The lookup takes a card record, so a temporary one is filled with just these three fields.
    CardVO picture;
    picture.id = id;
    picture.categoryId = categoryId;
    picture.fillType = std::to_string(imageFillType);
    engine::Object* object = CardFactory::FindCardObj(&picture);
    return engine::Handle<engine::Component>(object ? object->GetComponent<CardMaskController>() : nullptr);
}

std::shared_ptr<engine::Sprite> FinishedSprite(const engine::Handle<engine::Component>& canvas) {
    CardMaskController* controller = CanvasOf(canvas);
    return controller ? controller->finialSprite : nullptr;
}

void End(const engine::Handle<engine::Component>& canvas) {
    if (CardMaskController* controller = CanvasOf(canvas)) controller->EndCanvas();
}

}  // namespace completecanvas
