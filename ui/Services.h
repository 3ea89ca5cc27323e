#pragma once
// What ui answers for on behalf of core: the no-space page and the on-screen test's view of the UI.

#include "core/CommonUtil.h"
#include "core/NoneSpaceTipPage.h"

class PageNoneSpaceTip final : public NoneSpaceTipPage {
public:
    void ShowNoneSpaceTip(int textId) override;
};

// The screen, a UI object's rect size, and the view of the camera object of a given name.
class UiScreenSpace final : public CommonUtil::ScreenSpace {
public:
    [[nodiscard]] engine::Vector2 ScreenSizePixels() const override;
    [[nodiscard]] std::optional<engine::Vector2> UiSize(const engine::Object& object) const override;
    [[nodiscard]] std::optional<engine::Vector3> WorldToViewportPoint(std::string_view cameraObject,
                                                                      engine::Vector3 world) const override;
};
