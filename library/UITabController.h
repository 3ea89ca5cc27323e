#pragma once
// Fades the tab bar's token store button out while the main menu's current category page scrolls
// fast, and back in once it slows down or rests at its top. It lives on the tab bar's view and
// finds the main menu's pager through the page registry each frame; a request that comes during a
// fade is dropped, and the next frame asks again.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Graphic;
class Scroller;
}  // namespace engine

class UITabController final : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    // The store button's image and label, and the cart icon drawn on it, which fades with them.
    engine::Handle<engine::Graphic> gameStoreImg;
    engine::Handle<engine::Graphic> gameStoreText;
    engine::Handle<engine::Graphic> gameStoreIcon;

    bool _isPlaying = false;
    bool _isShow = true;
    bool _isHide = false;
    // UI units per second.
    float _minScrolledVelocity = 50.0f;

    // The list of the main menu's current category page; null without one.
    [[nodiscard]] static engine::Scroller* CurrentCategoryList();

protected:
    void Update() override;

private:
    void Hide();
    void Show();
    void FadeTo(float alpha);
    void FadeEnded(bool shown);
};
