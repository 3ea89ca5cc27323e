/*
 * Each frame turns the current list's vertical drag into a new top inset of the page content, so
 * that the header slides away before the list scrolls on and returns at the list's top. Update
 * reads the inset from the content's own offset, lets Slide change it and writes it back clamped,
 * so that offset is the only state kept between frames. Slide also switches the list between
 * clamped and elastic movement, and RestoreElasticOnRelease may give the bounce back when the
 * first touch ends.
 */
#include "library/MainBarMoveTogether.h"

#include "library/TypePageController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using MovementType = engine::ScrollRect::MovementType;

engine::RectTransform* MainBarMoveTogether::rt_curTypeContent() const {
    const TypePageController* pages = pager.Get();
    return pages ? pages->Container() : nullptr;
}

ScrollRectNested* MainBarMoveTogether::curTypePageScroller() const {
    const TypePageController* pages = pager.Get();
    return pages ? pages->curPageScroller() : nullptr;
}

// The whole text has to be one integer: empty text, "3x", " 3" or a number too large for int gives
// 1, while "0" and "-2" are taken as they are.
int MainBarMoveTogether::SlowFlingMultiplier() const {
    const engine::Text* text = field.Get();
    if (!text) return 1;
    const std::string& value = text->GetText();
    int multiplier = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), multiplier);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size()) return 1;
    return multiplier;
}

float MainBarMoveTogether::Displacement() const {
    const engine::RectTransform* content = rt_pageContent.Get();
    return content ? content->OffsetMax().y : 0.0f;
}

engine::Input* MainBarMoveTogether::CurrentInput() const { return input ? input : engine::Input::Current(); }

void MainBarMoveTogether::ShowTopMask(bool show) {
    if (engine::Object* mask = imgTopMask.Get()) mask->SetActive(show);
}

void MainBarMoveTogether::Start() {
    ShowTopMask(false);
    if (const TypePageController* pages = pager.Get())
        curPageScroller = engine::Handle<ScrollRectPage>(pages->GetObject()->GetComponent<ScrollRectPage>());
}

void MainBarMoveTogether::Update() {
    ScrollRectNested* list = curTypePageScroller();
    engine::RectTransform* content = rt_pageContent.Get();
    if (!list || !content) return;
    float inset = content->OffsetMax().y;
    // Slide may overshoot downwards: an inset of 10 less a step of 28.8 gives -18.8, which the
    // clamp below turns into 0.
    if (Slide(*list, inset)) {
        ShowTopMask(inset >= TopBannerHeight);
        content->SetOffsetMax({0.0f, std::clamp(inset, 0.0f, TopBannerHeight)});
        content->SetOffsetMin({0.0f, 0.0f});
    }
    // Runs after the inset is written, so Displacement sees this frame's value, and also runs when
    // Slide left the header alone.
    RestoreElasticOnRelease(*list);
}

bool MainBarMoveTogether::Slide(ScrollRectNested& list, float& inset) {
    if (list.offset == 0.0f) return false;
    // A sideways drag turns the pager; the header stays.
    if (const ScrollRectPage* pages = curPageScroller.Get(); pages && pages->sliderDir == SliderDir::Left)
        return false;
    const float frame = GetWorld()->Time().deltaTime;
    const float velocity = list.Velocity().y;
    if (list.sliderDir == SliderDir::Up) {
        // Fully up: the list scrolls on by itself, with its bounce at the end.
        if (inset >= TopBannerHeight) {
            list.SetMovementType(MovementType::Elastic);
            return false;
        }
        list.SetMovementType(MovementType::Clamped);
        ShowTopMask(false);
        // Capped here so that the mask test in Update, which reads the value before its clamp,
        // sees exactly TopBannerHeight at the end.
        inset = std::min(inset + velocity * sliderSpeed * frame, TopBannerHeight);
        return true;
    }
    if (list.sliderDir == SliderDir::Down) {
        const engine::RectTransform* listContent = rt_curTypeContent();
        if (!listContent) return false;
        // Fully up, the header comes back only once the list stands at its top.
        if (inset >= TopBannerHeight ? listContent->AnchoredPosition().y > 0.0f : inset <= 0.0f) return false;
        const engine::Input* touches = CurrentInput();
        const bool held = touches && (touches->TouchCount() > 1 || touches->PointerHeld());
        float speed = velocity;
        if (std::fabs(speed) < 0.1f) speed *= static_cast<float>(SlowFlingMultiplier());
        list.SetMovementType(MovementType::Clamped);
        // While held, the step ignores the list's velocity: 1.5 * 0.02 s * -1200 is -36 units a
        // frame. After release the velocity's own sign gives the direction.
        inset += held ? sliderSpeed * frame * -kHeldReturnSpeed : speed * sliderSpeed * frame;
    }
    return true;
}

void MainBarMoveTogether::RestoreElasticOnRelease(ScrollRectNested& list) {
    const engine::Input* touches = CurrentInput();
    if (!touches || touches->TouchCount() == 0 || touches->GetTouch(0).phase != engine::TouchPhase::Ended)
        return;
    // The limit is the smallest positive normal float, so in practice the inset must be exactly 0,
    // the value the clamp leaves once the header is fully back.
    if (std::fabs(Displacement()) < std::numeric_limits<float>::min())
        list.SetMovementType(MovementType::Elastic);
}
