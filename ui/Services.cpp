/*
 * Implements the interface's side of services used elsewhere: showing the no-space tip, measuring
 * UI objects, projecting world points and finding the popup services. Measurements that cannot be
 * made come back as an empty optional, which callers must check before use.
 */
#include "ui/Services.h"

#include "ui/Dialogs.h"
#include "ui/Neighbours.h"
#include "ui/UIRoot.h"

#include "core/ServiceLookup.h"

#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"

void PageNoneSpaceTip::ShowNoneSpaceTip(int textId) { UIPage::ShowPage<UINoneSpaceTip>(textId); }

engine::Vector2 UiScreenSpace::ScreenSizePixels() const { return engine::UiScreen::Size(); }

// Only width and height are returned; the rectangle's position is dropped.
std::optional<engine::Vector2> UiScreenSpace::UiSize(const engine::Object& object) const {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Rect r = rect->GetRect();
    return engine::Vector2{r.width, r.height};
}

std::optional<engine::Vector3> UiScreenSpace::WorldToViewportPoint(std::string_view cameraObject,
                                                                   engine::Vector3 world) const {
    engine::World* current = engine::World::CurrentOrNull();
    // With no current world the search is skipped, yet the UI root may still supply its camera
    // below.
    engine::Object* object = current ? current->FindObject(cameraObject) : nullptr;
    if (!object) {
        // The UI camera sits under the UI root, which a plain name search from the roots misses.
        if (UIRoot* root = UIRoot::Existing(); root && cameraObject == "UICamera") object = root->uiCamera();
    }
    const auto* camera = object ? object->GetComponent<engine::Camera>() : nullptr;
    // An inactive camera object gives no point, even though its component exists.
    if (!camera || !object->ActiveInHierarchy()) return std::nullopt;
    return camera->CurrentView().WorldToViewportPoint(world);
}

AchievementPopups& AchievementPopups::Get() {
    return ServiceOrStandIn<AchievementPopups, NoAchievementPopups>();
}
// Returns a reference, so callers have no null case to handle.
PopupQueue& PopupQueue::Get() { return ServiceOrStandIn<PopupQueue, EmptyPopupQueue>(); }
