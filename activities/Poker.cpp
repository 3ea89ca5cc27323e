/*
 * Finds the card's child objects in Awake, fills the front from a bonus item and flips by chaining
 * two half-length rotations. Awake has to run before InitData: with no front image found,
 * SetFrontCard returns without painting anything. Both flips go through Turn, and each face keeps
 * its own tween, so a new turn on a face replaces the one running there. A tap on the back raises
 * an event, while a tap on the front can open the popup page with the text PopupData builds.
 */
#include "activities/Poker.h"

#include "activities/UIFlop.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "data/GameDataManager.h"

#include "ui/ViewLookup.h"

#include <fmt/format.h>

namespace {

// Null for any other kind, on which SetFrontCard leaves the front as it was.
const char* IconOf(ItemType kind) {
    switch (kind) {
        case ItemType::Tips:
            return "UI/Common/icon_tips";
        case ItemType::Bomb:
            return "UI/Common/icon_bomb";
        case ItemType::Token:
            return "UI/Common/icon_token";
        default:
            return nullptr;
    }
}

}  // namespace

void Poker::Awake() {
    engine::Object& root = *GetObject();
    _front = engine::Handle<engine::Object>(root.FindChild("Front"));
    _back = engine::Handle<engine::Object>(root.FindChild("Back"));
    _frontCard = root.FindChild<engine::UiImage>("Front/Card");
    if (engine::Object* back = _back.Get())
        _backCard = engine::Handle<engine::UiImage>(back->GetComponent<engine::UiImage>());
    // The handlers hold a handle instead of this, so a tap that comes after the card is gone does
    // nothing.
    const engine::Handle<Poker> self(this);
    ui_view::OnClick(root.FindChild("Front/Card"), [self] {
        if (Poker* live = self.Get()) live->OnFrontClick();
    });
    ui_view::OnClick(_back.Get(), [self] {
        if (Poker* live = self.Get()) live->OnBackClick();
    });
}

std::string Poker::PopupData(const BonusItem& item, bool go, bool free) {
    const std::string itemText =
        fmt::format("{0}|{1}|{2}", item.bonusId, ItemTypeName(item.itemType), item.itemContent);
    return fmt::format("{0},{1},{2}", itemText, go ? 1 : 0, free ? 1 : 0);
}

void Poker::InitData(const BonusItem& item) {
    bonusItem = item;
    // Both handles are looked up before SetFrontCard, which draws the icon through one of them and
    // skips it while that is empty.
    if (item.itemType != ItemType::Card) {
        engine::Object& root = *GetObject();
        icon = root.FindChild<engine::UiImage>("Front/icon");
        textNumber = root.FindChild<engine::Text>("Front/textNumber");
        if (engine::Text* count = textNumber.Get()) count->SetText("x " + item.itemContent);
    }
    SetFrontCard(item);
}

void Poker::SetFrontCard(const BonusItem& item) {
    engine::UiImage* face = _frontCard.Get();
    if (!face) return;
    if (item.itemType == ItemType::Card) {
        const CardPtr card = GameDataManager::Instance().GetCardVO(item.itemContent);
        // A card missing from the game data counts as not wide. Content abc becomes abc_hfthu for
        // a rectangular theme card, abc_fthu otherwise.
        const bool wide = card && card->IsThemeCard() && card->cardShape() == CardShape::Rectangle;
        face->GetObject()->GetOrAddComponent<TextureAssetHelper>().InitData(
            item.itemContent + (wide ? "_hfthu" : "_fthu"), face, false, {}, true);
        return;
    }
    const char* iconPath = IconOf(item.itemType);
    if (!iconPath) return;
    face->SetSprite(engine::ResolveUiSprite("UI/LargeTexture/rewardBG"));
    if (engine::UiImage* mark = icon.Get()) {
        mark->SetSprite(engine::ResolveUiSprite(iconPath));
        mark->SetNativeSize();
    }
}

void Poker::Turn(engine::Object* face, engine::Tween& running, float angle, float duration,
                 std::function<void()> done) {
    running.Kill();
    // A missing face still reports done, at once, so a flip's second half runs even without its
    // first.
    if (!face) {
        if (done) done();
        return;
    }
    running = engine::DoLocalRotate(face->GetTransform(), {0.0f, angle, 0.0f}, duration)
                  .SetEase(engine::Ease::Linear)
                  .OnComplete([done = std::move(done)] {
                      if (done) done();
                  });
}

// With duration 0.4 the back turns to -90 degrees in 0.2, then the front to 0 in another 0.2. If
// the card is gone after the first half, done is never called.
void Poker::FlopFront(float duration, std::function<void()> done) {
    const engine::Handle<Poker> self(this);
    Turn(_back.Get(), _backLocalRotateTweener, _backHideRotation.y, duration * 0.5f,
         [self, duration, done = std::move(done)]() mutable {
             if (Poker* live = self.Get())
                 Turn(live->_front.Get(), live->_frontLocalRotateTweener, _frontShowRotation.y,
                      duration * 0.5f, std::move(done));
         });
}

void Poker::FlopBack(float duration, std::function<void()> done) {
    const engine::Handle<Poker> self(this);
    Turn(_front.Get(), _frontLocalRotateTweener, _frontHideRotation.y, duration * 0.5f,
         [self, duration, done = std::move(done)]() mutable {
             if (Poker* live = self.Get())
                 Turn(live->_back.Get(), live->_backLocalRotateTweener, _backShowRotation.y, duration * 0.5f,
                      std::move(done));
         });
}

bool Poker::IsFaceUp() const {
    const engine::Object* front = _front.Get();
    // An exact match with 0, so a front still on its way there is not face up.
    return front && front->GetTransform().LocalEulerAngles().y == _frontShowRotation.y;
}

void Poker::ResetTransform() {
    // Only the card's own position and scale; the faces keep their angles, so a revealed card
    // stays revealed.
    engine::Transform& transform = GetObject()->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
}

void Poker::OnFrontClick() {
    if (bonusItem.itemType == ItemType::Tips || bonusItem.itemType == ItemType::Bomb ||
        bonusItem.itemType == ItemType::Token)
        return;
    UIPage::ShowPage<UIFlopWindow>(UIPage::PageData(PopupData(bonusItem, false, false)));
}

void Poker::OnBackClick() { OnBackClickEvent.Raise(*this); }
