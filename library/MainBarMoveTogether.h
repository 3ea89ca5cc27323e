#pragma once
// The main menu's sliding header. The page content (category bar and pager) is pulled up over the
// header by its top inset, 0 to 530 units, while the current category list scrolls on, and the
// header comes back while the list is dragged down towards its top. It reads the direction and
// delta of the current drag that the list's and the pager's scroll views record.

#include "ui/ScrollViews.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

class TypePageController;

namespace engine {
class Input;
}

class MainBarMoveTogether final : public engine::Component {
public:
    static constexpr float TopBannerHeight = 530.0f;
    // Downward speed of the header while a finger holds the list, before `sliderSpeed`.
    static constexpr float kHeldReturnSpeed = 1200.0f;

    engine::Handle<engine::RectTransform> rt_pageContent;
    // Its text, read as an integer, multiplies the velocity of slow flings down.
    engine::Handle<engine::Text> field;
    engine::Handle<ScrollRectPage> curPageScroller;
    float sliderSpeed = 1.5f;
    // Set by the page that owns the pager and the bar.
    engine::Handle<TypePageController> pager;
    engine::Handle<engine::Object> imgTopMask;
    // Input::Current() when not set.
    engine::Input* input = nullptr;

    // The content of the current category page's list, and that list's scroll view.
    [[nodiscard]] engine::RectTransform* rt_curTypeContent() const;
    [[nodiscard]] ScrollRectNested* curTypePageScroller() const;
    // The integer of `field`; 1 (no change) when it holds none.
    [[nodiscard]] int SlowFlingMultiplier() const;
    [[nodiscard]] float Displacement() const;

protected:
    void Start() override;
    void Update() override;

private:
    // Moves the inset for this frame; false when the frame leaves the header alone.
    bool Slide(ScrollRectNested& list, float& inset);
    void RestoreElasticOnRelease(ScrollRectNested& list);
    void ShowTopMask(bool show);
    [[nodiscard]] engine::Input* CurrentInput() const;
};
