#pragma once
// One playing card of the card-flop detail panel. It carries one bonus item, shows it on its front
// (a picture thumbnail, or an item icon with its count), hides it behind a common back and turns
// between the two faces in two linear halves about its vertical axis: the face that leaves turns
// edge-on, then the other turns in. The card only reports taps; the panel decides what a tap on
// its back does, and a tap on a revealed picture opens the reward popup without its buttons.

#include "core/ItemType.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>

class Poker final : public engine::Component {
public:
    Poker() = default;
    Poker(const Poker& other) : engine::Component(other) {}

    // Raised with the card when its back is tapped.
    static inline engine::Event<Poker&> OnBackClickEvent;

    BonusItem bonusItem;

    void InitData(const BonusItem& item);
    void SetFrontCard(const BonusItem& item);
    void FlopFront(float duration, std::function<void()> done);
    void FlopBack(float duration, std::function<void()> done);
    void ResetTransform();
    void OnFrontClick();
    void OnBackClick();

    // "{id}|{kind}|{content}" then ",{go},{free}": what the reward popup reads.
    [[nodiscard]] static std::string PopupData(const BonusItem& item, bool go, bool free);
    [[nodiscard]] bool IsFaceUp() const;
    [[nodiscard]] engine::Object* Front() const { return _front.Get(); }
    [[nodiscard]] engine::Object* Back() const { return _back.Get(); }
    [[nodiscard]] engine::UiImage* FrontCard() const { return _frontCard.Get(); }

protected:
    void Awake() override;

private:
    // Turns one face to its angle about the vertical axis, replacing its running turn.
    static void Turn(engine::Object* face, engine::Tween& running, float angle, float duration,
                     std::function<void()> done);

    engine::Handle<engine::Object> _front;
    engine::Handle<engine::Object> _back;
    engine::Handle<engine::UiImage> _frontCard;
    engine::Handle<engine::UiImage> _backCard;
    engine::Handle<engine::UiImage> icon;
    engine::Handle<engine::Text> textNumber;
    static constexpr engine::Vector3 _frontShowRotation{0.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 _frontHideRotation{0.0f, 90.0f, 0.0f};
    static constexpr engine::Vector3 _backShowRotation{0.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 _backHideRotation{0.0f, -90.0f, 0.0f};
    engine::Tween _frontLocalRotateTweener;
    engine::Tween _backLocalRotateTweener;
};
