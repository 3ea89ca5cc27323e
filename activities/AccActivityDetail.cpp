/*
 * Draws the accumulation detail panel for one activity row and handles the taps on it. Awake finds
 * the widgets and loads the templates, Active opens or closes the panel, and InitData fills it,
 * building a fresh card in each slot from the matching template. Bar, cards and tips share one
 * completion count, taken from the row by CountOf. Animations, texture requests and clicks hold
 * handles instead of plain pointers, because closing the panel or showing another row destroys the
 * cards. Saved preferences decide whether a gain is animated or shown at once. Purchases, the
 * activity timer and strip selections lead back into InitData or to AccumulationActivity.
 */
#include "activities/AccActivityDetail.h"

#include "activities/AccumulationActivity.h"
#include "activities/PlayerProgress.h"

#include "rewards/Warehouse.h"

#include "services/analytics/TrackingManager.h"

#include "paint/page/LoadingChecker.h"

#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureCachePoolManager.h"

#include "data/GameDataManager.h"

#include "ui/UIRoot.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/UiDraw.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

using activity_pages::ObjectOf;
using activity_pages::SetShown;
using activity_pages::SetText;
using activity_pages::Text;

namespace {

// Horizontal places of the three cards, left, right, left, so that neighbours along the bar sit on
// opposite sides of it. InitProgresser supplies the matching heights.
constexpr float kCardSlotX[3] = {-250.0f, 250.0f, -250.0f};

// The one source of the completion count for cards, bar and tips. Rookie rows count what was
// completed for the level, the others what was completed today, so the two kinds must not be mixed
// when comparing against thresholds.
int CountOf(const AccumulationData& row) {
    return row.IsRookie() ? row.CompletedLevel() : row.CompletedToday();
}

// Reads back the fraction PlayProgressAnimation saved. A row never shown before has empty text and
// gives 0, as does text that does not start with a number, so the bar then replays from the
// bottom. std::from_chars ignores the locale, so the decimal sign must be a point.
float StoredFraction(const std::string& key) {
    const std::string text = PlayerPrefHelper::GetInstance().GetAnimationValue(key);
    float value = 0.0f;
    if (text.empty() || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0.0f;
    return value;
}

void SetAlpha(engine::UiImage* image, float alpha) {
    if (!image) return;
    engine::Color colour = image->GetColor();
    colour.a = alpha;
    image->SetColor(colour);
}

void ScaleTo(engine::Object* object, float scale) {
    if (object) object->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace

// ---- A reward card ----

std::string AccDetailCardItem::UnlockKey(std::string_view cardId, const AccumulationData& row) {
    // The picture id is part of the key because one row has three rewards, each with its own
    // unlock. The row's gid and id let the same picture play its unlock again when another row
    // awards it.
    return fmt::format("{0}_{1}_{2}_{3}", _unlockAniKey, cardId, row.gid, row.id);
}

// Copying a card carries over only its two colours, so the handles are filled here from the copy's
// own children. A child the template lacks leaves an empty handle, which the methods below test
// before use.
void AccDetailCardItem::Awake() {
    engine::Object& root = *GetObject();
    card = root.FindChild<engine::UiImage>("Card");
    mask = root.FindChild<engine::UiImage>("Mask");
    lockPanel = root.FindChild<engine::UiImage>("LockPanel");
    lockImg = root.FindChild<engine::UiImage>("LockPanel/LockImg");
    tips = root.FindChild<engine::Text>("Tips");
    buyButton = root.FindChild<engine::Button>("BuyButton");
    buyText = root.FindChild<engine::Text>("BuyButton/Text");
}

// Takes back the entry SetImageUnlock made in the cache's table of shown pictures. The flag pairs
// each removal with an earlier addition: a locked card never registered anything, and a second
// disable finds the flag already cleared.
void AccDetailCardItem::OnDisable() {
    if (!m_shownOnScreen || _cardId.empty()) return;
    TextureCachePoolManager::GetInsatnce().RemoveCurrentShowDic(std::string(_showTexKey) + _cardId, _cardId);
    m_shownOnScreen = false;
}

// Ownership alone decides between the won and the locked look, not the completion count, so a
// picture bought with tokens shows as won even when its threshold was missed.
void AccDetailCardItem::InitData(const AccumulationData& accData, const std::string& cardId, int token,
                                 int completedCount, int totalCount, engine::UiImage* bg,
                                 AccActivityDetail* detailPage) {
    _accData = accData;
    _cardId = cardId;
    _detailPage = engine::Handle<AccActivityDetail>(detailPage);
    const bool isUnlock = Warehouse::HaveCard(cardId);
    if (isUnlock)
        SetImageUnlock(cardId);
    else
        SetImageLock(cardId);
    SetInfo(isUnlock, completedCount, totalCount, bg);
    const bool isExpired = !accData.IsActive(engine::WallClock::UtcNowMilliseconds());
    // Has to follow SetInfo: for a card on sale it hides the tips line and lock image that SetInfo
    // has just shown.
    SetBuyButton(isUnlock, isExpired, token, cardId, accData.IsRookie());
}

void AccDetailCardItem::ResetTransform() {
    engine::Transform& transform = GetObject()->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
}

void AccDetailCardItem::SetImageUnlock(const std::string& cardId) {
    TextureCachePoolManager& cache = TextureCachePoolManager::GetInsatnce();
    // The key is built exactly as in OnDisable; change both together or the entry will not be
    // found again.
    cache.AddToCurrentShowDic(std::string(_showTexKey) + cardId, cardId);
    m_shownOnScreen = true;
    // At most one request per card: a new one replaces the running one.
    StopTask(_getTextureUnlock);
    const engine::Handle<AccDetailCardItem> self(this);
    _getTextureUnlock = StartTask(cache.RequestThumbnailData(cardId, [self](TexturePtr texture) {
        // The thumbnail may arrive after the card has been destroyed; the handle then gives null
        // and the texture is dropped.
        if (AccDetailCardItem* live = self.Get()) live->HandleTexture(texture);
    }));
}

void AccDetailCardItem::HandleTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    // A request that brought no texture leaves the picture the card already has.
    if (!texture) return;
    if (engine::UiImage* image = card.Get()) image->SetSprite(engine::MakeUiSprite(texture));
}

void AccDetailCardItem::SetImageLock(const std::string& cardId) {
    engine::UiImage* image = card.Get();
    if (!image) return;
    // The finished artwork; the slot keeps its size, the picture keeps its proportions in it.
    image->GetObject()->GetOrAddComponent<TextureAssetHelper>().InitData(
        cardId + std::string(FileHelper::accActivityThumbnailPostFix), image, false);
}

// Settles the card's look at once, except for a won picture whose unlock has not been played for
// this row: that one starts out locked and is handed to PlayUnlock.
void AccDetailCardItem::SetInfo(bool isUnlock, int completedCount, int totalCount, engine::UiImage* bg) {
    if (engine::Button* button =
            card.Get() ? card.Get()->GetObject()->GetComponent<engine::Button>() : nullptr) {
        // Listeners add up, so without this a second InitData on the same card would answer one
        // tap twice.
        button->onClick.RemoveAllListeners();
        const engine::Handle<AccDetailCardItem> self(this);
        button->onClick.AddListener([self, isUnlock] {
            AccDetailCardItem* live = self.Get();
            if (!live) return;
            if (isUnlock)
                live->OnUnlockCardButtonClick();
            else
                live->OnLockCardButtonClick();
        });
    }
    // The number still missing, held at 0 from below. With a threshold of 6 and 4 completions the
    // text gets 2; with 9 completions it gets 0 and not -3.
    const std::string lockText = Text(kLockText, {std::to_string(std::max(totalCount - completedCount, 0))});
    const std::string wonText = Text(kWonText);
    const std::string key = UnlockKey(_cardId, *_accData);
    SetShown(tips, true);
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // Existence of the saved "1" means the unlock was already played, so the final state is set
    // without animation. Locked cards also end here and never write the key, which keeps the
    // animation available for the day they are won.
    if (!isUnlock || prefs.IsExistAnimation(key, "1")) {
        SetShown(lockPanel, !isUnlock);
        SetShown(lockImg, !isUnlock);
        SetText(tips, isUnlock ? wonText : lockText);
        if (engine::Text* label = tips.Get()) label->SetColor(isUnlock ? unlockColor : lockColor);
        // The slot's background fades to a quarter once its card is won and is set back to full
        // for a locked one. It belongs to the panel, not to the card, so it survives DestroyCards
        // and must be set both ways.
        SetAlpha(bg, isUnlock ? 0.25f : 1.0f);
        return;
    }
    // Saved before the animation starts, so closing the panel halfway does not bring the unlock
    // back at the next opening.
    prefs.SaveAnimation(key, "1");
    SetShown(lockPanel, true);
    SetText(tips, lockText);
    PlayUnlock(wonText, bg);
}

// The card grows, loses its lock as it reaches full size, and settles back.
void AccDetailCardItem::PlayUnlock(const std::string& wonText, engine::UiImage* bg) {
    engine::Object* picture = ObjectOf(card);
    engine::Object* frame = ObjectOf(mask);
    if (!picture) return;
    const engine::Handle<AccDetailCardItem> self(this);
    const engine::Handle<engine::UiImage> background(bg);
    // Picture and frame grow side by side in separate tweens of equal length; only the picture's
    // completion drives the second half.
    if (frame) engine::DoScale(frame->GetTransform(), 1.2f, 0.4f);
    engine::DoScale(picture->GetTransform(), 1.2f, 0.4f).OnComplete([self, background, wonText] {
        AccDetailCardItem* live = self.Get();
        if (!live) return;
        SetShown(live->lockPanel, false);
        SetText(live->tips, wonText);
        if (engine::Text* label = live->tips.Get()) label->SetColor(live->unlockColor);
        SetAlpha(background.Get(), 0.25f);
        if (engine::Object* grown = ObjectOf(live->card)) engine::DoScale(grown->GetTransform(), 1.0f, 0.3f);
        if (engine::Object* rim = ObjectOf(live->mask)) {
            // The frame's growing tween lasts as long as the picture's and may still have its last
            // update to come when this runs. Ending it first keeps it from writing 1.2 over the
            // shrink that starts next.
            engine::TweenManager::Current().KillTweensOf(rim);
            engine::DoScale(rim->GetTransform(), 1.0f, 0.3f);
        }
    });
}

// Offers the picture for tokens only when it is not owned, its row is not active, the row is not a
// rookie level and the price is not negative. A negative price means not for sale, while 0 passes
// and is shown as a price. The button starts hidden, so each early return leaves it hidden.
void AccDetailCardItem::SetBuyButton(bool isUnlock, bool isExpired, int token, const std::string& cardId,
                                     bool isRookie) {
    SetShown(buyButton, false);
    if (isUnlock || !isExpired || isRookie || token < 0) return;
    SetShown(lockImg, false);
    SetShown(tips, false);
    SetText(buyText, fmt::format("{0} {1}", token, Text(kTokenText)));
    engine::Button* button = buyButton.Get();
    if (!button) return;
    button->GetObject()->SetActive(true);
    button->onClick.RemoveAllListeners();
    const engine::Handle<AccDetailCardItem> self(this);
    button->onClick.AddListener([self, token, cardId] {
        if (AccDetailCardItem* live = self.Get()) live->OnBuyButtonClick(token, cardId);
    });
}

void AccDetailCardItem::OnBuyButtonClick(int token, const std::string& cardId) {
    // Only asks for the purchase. The card itself changes when the purchase event reaches the
    // panel, whose OnPurchaseSuccess rebuilds all cards.
    if (_accData) AccumulationActivity::PurchaseCardByToken(token, {cardId}, *_accData);
}

// A locked card answers a tap by pulsing its tips line, up to 1.3 and back in one second
// altogether, which draws the eye to the completions still needed.
void AccDetailCardItem::OnLockCardButtonClick() {
    engine::Object* label = ObjectOf(tips);
    if (!label) return;
    const engine::Handle<engine::Object> target(label);
    engine::DoScale(label->GetTransform(), 1.3f, 0.5f).OnComplete([target] {
        if (engine::Object* live = target.Get()) engine::DoScale(live->GetTransform(), 1.0f, 0.5f);
    });
}

void AccDetailCardItem::OnUnlockCardButtonClick() {
    // A picture without a catalogue record makes the tap do nothing, and the panel stays open.
    const CardPtr record = GameDataManager::Instance().GetCardVO(_cardId);
    if (!record) return;
    if (AccActivityDetail* panel = _detailPage.Get()) panel->Active(false);
    if (PlayerProgress::IsCompleted(_cardId)) {
        ActivityLibraryPages::Get().ShowPictureActions(record);
        return;
    }
    ConstantUtils::enterType = static_cast<int>(BI_ENTER_PAGETYPE::AccActivity);
    VantrelManager::ShowPaint(*record);
}

bool AccDetailCardItem::BuyShown() const {
    const engine::Object* button = ObjectOf(buyButton);
    return button && button->ActiveSelf();
}

bool AccDetailCardItem::LockShown() const {
    const engine::Object* panel = ObjectOf(lockPanel);
    return panel && panel->ActiveSelf();
}

// Gives an empty string while the tips line is hidden, as it is on a card on sale, even though the
// label still holds its text.
std::string AccDetailCardItem::TipsText() const {
    const engine::Text* label = tips.Get();
    return label && label->GetObject()->ActiveSelf() ? label->GetText() : std::string();
}

// ---- The list overlay ----

void AccListCardItem::ResetTransform() {
    engine::Transform& transform = GetObject()->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
    const engine::Handle<AccListCardItem> self(this);
    // The parent's size is read one frame after the call, so the overlay takes the width and
    // height that hold then. Both the overlay and its parent are looked up again at that point,
    // since either may have gone in the meantime.
    DelayDo(1, [self] {
        AccListCardItem* live = self.Get();
        if (!live) return;
        engine::Object* parent = live->GetObject()->Parent();
        const auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
        if (!parentRect) return;
        engine::RectTransform& rect = engine::GetRectTransform(*live->GetObject());
        // Axis 0 is the width and axis 1 the height.
        rect.SetSizeWithCurrentAnchors(0, parentRect->Width());
        rect.SetSizeWithCurrentAnchors(1, parentRect->Height());
    });
}

void AccListCardItem::DelayDo(int frame, std::function<void()> action) {
    m_delayed.Stop();
    // The coroutine lambda captures nothing and takes its arguments by value on purpose.
    // Parameters are copied into the coroutine frame and live until it ends, whereas captures
    // would live in the lambda object, which is gone when DelayDo returns. A frame count of 0 runs
    // the action without waiting for a frame.
    auto later = [](int frames, std::function<void()> run) -> engine::Task<> {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
        run();
    };
    m_delayed = UIRoot::Instance().StartTask(later(frame, std::move(action)));
}

// ---- The panel ----

std::string AccActivityDetail::ProgressKey(const AccumulationData& row) {
    // One fraction is stored per row and shared by the three steps of the bar; there is no picture
    // id here, unlike in the card's UnlockKey.
    return fmt::format("{0}_{1}_{2}", _progressAniKey, row.gid, row.id);
}

// Finds the widgets by path, so the names below must match the prefab. The handles come first
// because ApplyLayout at the end works through them.
void AccActivityDetail::Awake() {
    engine::Object& root = *GetObject();
    showBg = root.FindChild<engine::UiImage>("ShowBg");
    title = root.FindChild<engine::Text>("Title");
    timer = root.FindChild<MiniTimer>("TimerPanel/Timer");
    rookieTimer = root.FindChild<MiniTimer>("TimerPanel/RookieTimer");
    timeTogglePanel = root.FindChild<engine::RectTransform>("TimeTogglePanel");
    toggleController = root.FindChild<ScrollToggleController>("TimeTogglePanel/Toggles");
    contentPanel = root.FindChild<engine::RectTransform>("ContentPanel");
    paintProgresserPanel = root.FindChild<engine::RectTransform>("ContentPanel/Bar");
    paintProgresser = root.FindChild<MiniProgresser>("ContentPanel/Bar/Progresser");
    if (MiniProgresser* bar = paintProgresser.Get()) bar->type = ProgresserType::Normal_Ver;
    // Children are numbered from 1 and the arrays from 0, so k = 0 takes "Level1Root", "Level1"
    // and "Card1".
    for (int k = 0; k < 3; ++k) {
        const std::string marker = fmt::format("ContentPanel/Bar/Level{}", k + 1);
        const std::string slot = fmt::format("ContentPanel/Bar/Card{}", k + 1);
        // The "Root" object is the marker for a threshold not yet reached and carries the number;
        // the one without the suffix is shown once it is reached. PlayLevelAnimation switches
        // between the two.
        levelRoot[k] = root.FindChild<engine::RectTransform>(marker + "Root");
        levelText[k] = root.FindChild<engine::Text>(marker + "Root/Text");
        level[k] = root.FindChild<engine::RectTransform>(marker);
        cardSlot[k] = root.FindChild<engine::RectTransform>(slot);
        cardBG[k] = root.FindChild<engine::UiImage>(slot + "/BG");
        cardRoot[k] = engine::Handle<engine::Object>(root.FindChild(slot + "/Root"));
    }
    achievement.panel = engine::Handle<engine::Object>(root.FindChild("Achievement"));
    achievement.img = root.FindChild<engine::UiImage>("Achievement/Img");
    achievement.name = root.FindChild<engine::Text>("Achievement/Name");
    achievementProgresserPanel =
        engine::Handle<engine::Object>(root.FindChild("Achievement/ProgresserPanel"));
    achievementProgresser = root.FindChild<MiniProgresser>("Achievement/ProgresserPanel/Progresser");
    achievementTips = root.FindChild<engine::Text>("Achievement/ProgresserPanel/Tips");
    tips = root.FindChild<engine::Text>("Tips");
    goToPaintButton = root.FindChild<engine::Button>("GoToPaintButton");
    goToPaintText = root.FindChild<engine::Text>("GoToPaintButton/Text");

    // The templates, once, under a hidden holder; the cards and cells are copies of them.
    engine::World& world = root.GetWorld();
    engine::Object& holder = engine::CreateUiObject(world, "Templates", &root);
    // The inactive holder keeps the templates themselves off the screen; InitCardItem places its
    // copies under the slots instead.
    holder.SetActive(false);
    m_templates = engine::Handle<engine::Object>(&holder);
    const auto load = [&](std::string_view path) -> engine::Object* {
        // A path that cannot be instantiated ends up as an empty template handle, and InitCardItem
        // then leaves the slots needing it empty.
        return engine::Templates::Instantiate(world, path, &holder);
    };
    const auto card = [&](std::string_view path) {
        engine::Object* made = load(path);
        return engine::Handle<AccDetailCardItem>(made ? &made->GetOrAddComponent<AccDetailCardItem>()
                                                      : nullptr);
    };
    _normalCardItem = card(_normalCardItemPath);
    _themeCardItem = card(_themeCardItemPath);
    _themeSquareCardItem = card(_themeSquareCardItemPath);
    if (engine::Object* cell = load(_togglePath)) {
        auto& view = cell->GetOrAddComponent<ActivityToggleCellView>();
        view.cellIdentifier = std::string(_togglePath);
        _togglePrefab = engine::Handle<ScrollToggleCellView>(&view);
    }
    // The go-paint button closes the panel as the close button does: the player paints from the
    // page below.
    const engine::Handle<AccActivityDetail> self(this);
    for (engine::Button* button :
         {goToPaintButton.Get(), root.FindChild<engine::Button>("CloseButton").Get()})
        if (button)
            button->onClick.AddListener([self] {
                if (AccActivityDetail* live = self.Get()) live->OnCloseButtonClick();
            });
    ApplyLayout();
}

// Wide screens enlarge content, strip and title and move the title; other screens move only the
// title, and only on models like the iPhone X. In the remaining case the prefab's own layout
// stands. Scales and positions are absolute values, so running this twice gives the same result.
void AccActivityDetail::ApplyLayout() {
    engine::RectTransform* heading = title.Get() ? &title.Get()->GetRectTransform() : nullptr;
    const UIRoot* root = UIRoot::Existing();
    if (root && root->WideScreen()) {
        for (engine::RectTransform* panel : {contentPanel.Get(), timeTogglePanel.Get()})
            if (panel) ScaleTo(panel->GetObject(), _contentPanelScaleRatio);
        if (heading) {
            heading->SetAnchoredPosition(_titlePos_Pad);
            ScaleTo(heading->GetObject(), _titleScaleRatio);
        }
    } else if (heading && CommonUtil::DeviceModelLikeIPhoneX()) {
        heading->SetAnchoredPosition(_titlePos_iPhoneX);
    }
}

// The handlers capture plain this, so they rely on OnDisable removing them. Both methods must
// derive the key by the same cast to engine::Entity, as a pointer to another base could have a
// different value and the subscription would not be found.
void AccActivityDetail::OnEnable() {
    const auto* key = static_cast<const engine::Entity*>(this);
    AccumulationActivity::timerEvent.Subscribe(key, [this](int seconds) { OnTimerOver(seconds); });
    AccumulationActivity::OnPurchaseSuccess.Subscribe(key, [this] { OnPurchaseSuccess(); });
    if (ScrollToggleController* strip = toggleController.Get())
        strip->OnToggleSelected.Subscribe(key, [this](const ToggleDataPtr& data) { OnToggleSelected(data); });
    UIPage::showPageEvent().Subscribe(key, [this](UIPage& page) { OnPageShow(page); });
}

void AccActivityDetail::OnDisable() {
    const auto* key = static_cast<const engine::Entity*>(this);
    AccumulationActivity::timerEvent.Unsubscribe(key);
    AccumulationActivity::OnPurchaseSuccess.Unsubscribe(key);
    if (ScrollToggleController* strip = toggleController.Get()) strip->OnToggleSelected.Unsubscribe(key);
    UIPage::showPageEvent().Unsubscribe(key);
}

bool AccActivityDetail::IsShown() const { return GetObject()->ActiveSelf(); }

// Opening shows the panel but does not fill it; that is InitData's part. The early return keeps
// the opened and closed notices paired, so a second close, such as OnPageShow after the panel has
// already gone, does nothing.
void AccActivityDetail::Active(bool value) {
    if (IsShown() == value) return;
    if (value) {
        GetObject()->SetActive(true);
        activity_pages::OnDetailOpened();
        return;
    }
    // Cards go before the panel is switched off, so a closed panel keeps none of them; the
    // background sprite is let go too and is set again by InitBg.
    DestroyCards();
    if (engine::UiImage* background = showBg.Get()) background->SetSprite(nullptr);
    GetObject()->SetActive(false);
    activity_pages::OnDetailClosed();
}

// Empties the slots by removing the first child until none is left. The loop ends only because
// DestroyImmediate takes the child out at once; a deferred destroy would leave the count unchanged
// and loop forever.
void AccActivityDetail::DestroyCards() {
    for (const engine::Handle<engine::Object>& slot : cardRoot) {
        engine::Object* parent = slot.Get();
        if (!parent) continue;
        while (parent->ChildCount() > 0) parent->GetWorld().DestroyImmediate(*parent->GetChild(0));
    }
}

// Fills the whole panel from one row. InitTimer has to run before InitTips, which may stop the
// countdown or start it again with another text. The strip is rebuilt only on request, since
// picking one of its cells changes the row but not the list.
void AccActivityDetail::InitData(const AccumulationData& accData, bool isInitToggle) {
    _accData = accData;
    if (isInitToggle) InitTimeTogglePanel(accData);
    InitBg();
    InitCardItem(accData);
    InitTimer(accData);
    InitProgresser(accData);
    InitTips(accData);
    InitAchievement(accData);
}

void AccActivityDetail::OnCloseButtonClick() {
    // Closed before the check, so AccumulationActivity looks at the other activities with this
    // panel already off. The go-paint button takes this path as well.
    Active(false);
    AccumulationActivity::CheckOtherAciticityState(false);
}

ActivityToggleType AccActivityDetail::GetToggleType(bool isOpen, bool isGotAll) {
    // Being closed outranks everything else: a row that is not open is marked so even if all its
    // pictures are owned.
    if (!isOpen) return ActivityToggleType::NotOpen;
    return isGotAll ? ActivityToggleType::Open_GotAll : ActivityToggleType::Open_Normal;
}

void AccActivityDetail::ToggleControllerSetting(int dataCount, int showLimit) {
    if (ScrollToggleController* strip = toggleController.Get())
        engine::GetRectTransform(*strip->GetObject())
            .SetSizeWithCurrentAnchors(0, ToggleStripWidth(dataCount, showLimit));
}

void AccActivityDetail::InitTimeTogglePanel(const AccumulationData& selected) {
    const AccumulationActivity* manager = AccumulationActivity::Instance();
    ScrollToggleController* strip = toggleController.Get();
    if (!manager || !strip) return;
    const std::vector<AccumulationData>& rows = manager->GetCurrentActivityList();
    // With a single row there is nothing to choose from, so the strip is hidden and its cells are
    // not loaded.
    SetShown(strip->GetObject(), rows.size() >= 2);
    if (rows.size() < 2) return;
    std::vector<ToggleDataPtr> cells = activity_pages::ToggleCells(
        *manager, rows, selected.id, [](const AccumulationData& row) { return row.time_s; });
    ToggleControllerSetting(static_cast<int>(cells.size()), kShowLimit);
    if (ScrollToggleCellView* cell = _togglePrefab.Get()) strip->LoadData(std::move(cells), *cell);
}

void AccActivityDetail::OnToggleSelected(const ToggleDataPtr& data) {
    // Cell data of any other kind gives null from the cast and the selection is ignored.
    const auto* cell = dynamic_cast<const ActivityToggleCellData*>(data.get());
    const AccumulationActivity* manager = AccumulationActivity::Instance();
    if (!cell || !_accData || !manager) return;
    // A day to come does not open; a later rookie level may be looked at.
    if (!_accData->IsRookie() && cell->type == ActivityToggleType::NotOpen) return;
    for (const AccumulationData& row : manager->GetCurrentActivityList()) {
        if (row.id != cell->id) continue;
        // Passing false leaves the strip as it is while it is reporting its own selection.
        InitData(row, false);
        return;
    }
}

void AccActivityDetail::InitBg() {
    if (engine::UiImage* background = showBg.Get())
        background->SetSprite(engine::ResolveUiSprite(_showBgPath));
}

AccDetailCardItem* AccActivityDetail::GetCardItem(const CardVO& card) const {
    if (!card.IsThemeCard()) return _normalCardItem.Get();
    return card.cardShape() == CardShape::Square ? _themeSquareCardItem.Get() : _themeCardItem.Get();
}

// Expects a slot from 0 to 2 and gives null when that slot holds no card. The last child is taken,
// as that is the latest one added.
AccDetailCardItem* AccActivityDetail::CardItem(int slot) const {
    engine::Object* parent = cardRoot[slot].Get();
    if (!parent || parent->ChildCount() == 0) return nullptr;
    return parent->GetChild(parent->ChildCount() - 1)->GetComponent<AccDetailCardItem>();
}

void AccActivityDetail::InitCardItem(const AccumulationData& row) {
    GameDataManager& hub = GameDataManager::Instance();
    const std::vector<AccumulationData::Reward> rewards = row.Rewards();
    std::vector<CardPtr> records;
    for (const AccumulationData::Reward& reward : rewards) records.push_back(hub.GetCardVO(reward.pictureId));
    // A row whose pictures are not all catalogued keeps the cards already shown.
    if (records.size() != 3 || std::ranges::any_of(records, [](const CardPtr& card) { return !card; }))
        return;
    // Reached only when all three records were found, so a row that cannot be drawn never empties
    // the slots.
    DestroyCards();
    const int completedCount = CountOf(row);
    for (int k = 0; k < 3; ++k) {
        AccDetailCardItem* cardTemplate = GetCardItem(*records[k]);
        engine::Object* parent = cardRoot[k].Get();
        if (!cardTemplate || !parent) continue;
        engine::Object& copy = parent->GetWorld().Instantiate(*cardTemplate->GetObject(), parent);
        auto* item = copy.GetComponent<AccDetailCardItem>();
        if (!item) continue;
        item->InitData(row, rewards[k].pictureId, rewards[k].tokenCount, completedCount, rewards[k].threshold,
                       cardBG[k].Get(), this);
        item->ResetTransform();
    }
}

void AccActivityDetail::InitTimer(const AccumulationData& row) {
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    SetShown(rookieTimer, row.IsRookie());
    SetShown(timer, !row.IsRookie());
    if (row.IsRookie()) {
        const AccumulationActivity* manager = AccumulationActivity::Instance();
        if (MiniTimer* countdown = rookieTimer.Get())
            countdown->Show(manager ? manager->RookieRemainingTime(now) : -1, "");
        return;
    }
    if (MiniTimer* countdown = timer.Get()) countdown->Show(row.RemainingTime(now), "");
}

// Places each marker and card at its threshold's share of the bar height. For a bar 600 high with
// num3 = 10, one completion is worth 60, so a threshold of 4 sits at 240. A num3 of zero or less
// returns early, which also protects the division in PlayStep.
void AccActivityDetail::InitProgresser(const AccumulationData& row) {
    engine::RectTransform* panel = paintProgresserPanel.Get();
    if (!panel || row.num3 <= 0) return;
    const float step = panel->Height() / static_cast<float>(row.num3);
    const std::vector<AccumulationData::Reward> rewards = row.Rewards();
    for (int k = 0; k < 3; ++k) {
        const float y = step * static_cast<float>(rewards[k].threshold);
        for (engine::RectTransform* marker : {levelRoot[k].Get(), level[k].Get()})
            if (marker) marker->SetAnchoredPosition({0.0f, y});
        if (engine::RectTransform* slot = cardSlot[k].Get()) slot->SetAnchoredPosition({kCardSlotX[k], y});
        SetText(levelText[k], std::to_string(rewards[k].threshold));
    }
    PlayStep(0, ProgressKey(row), CountOf(row), row);
}

// Step k brings the bar to the k-th threshold (or the count, when lower) and then shows the k-th
// marker; the next step starts from there.
void AccActivityDetail::PlayStep(int step, const std::string& key, int count, const AccumulationData& row) {
    MiniProgresser* bar = paintProgresser.Get();
    if (step >= 3 || !bar) return;
    const int threshold = row.Rewards()[static_cast<std::size_t>(step)].threshold;
    // With thresholds 3, 6 and 10, num3 = 10, a count of 7 and 0.5 saved: step 0 aims at 0.3,
    // already passed, and is set at once; step 1 runs from 0.5 to 0.6 and pops its marker; step 2
    // runs from 0.6 to 0.7 and leaves its marker locked, as 7 is below 10.
    const float progress = static_cast<float>(std::min(count, threshold)) / static_cast<float>(row.num3);
    const engine::Handle<AccActivityDetail> self(this);
    PlayProgressAnimation(key, *bar, progress, count >= threshold,
                          [self, step, key, count, row](bool isUnlock, bool isFirst) {
                              AccActivityDetail* live = self.Get();
                              if (!live) return;
                              live->PlayLevelAnimation(ObjectOf(live->level[step]),
                                                       ObjectOf(live->levelRoot[step]), isUnlock, isFirst);
                              live->PlayStep(step + 1, key, count, row);
                          });
}

void AccActivityDetail::PlayProgressAnimation(const std::string& key, MiniProgresser& progresser,
                                              float progress, bool isUnlock,
                                              std::function<void(bool, bool)> callback) {
    const float from = StoredFraction(key);
    if (progress > from) {
        // The target is stored before the bar moves, so an interrupted animation is not replayed.
        // It also gives the next step its starting point. A lower target never overwrites the
        // stored fraction.
        PlayerPrefHelper::GetInstance().SaveAnimation(key, PlayerPrefHelper::FloatText(progress));
        progresser.Show(from, progress, kProgressSeconds, [callback, isUnlock] { callback(isUnlock, true); });
        return;
    }
    progresser.Show(progress);
    callback(isUnlock, false);
}

void AccActivityDetail::PlayLevelAnimation(engine::Object* reached, engine::Object* locked, bool isUnlock,
                                           bool isFirst) {
    SetShown(reached, isUnlock);
    SetShown(locked, !isUnlock);
    // The pop needs both flags: isFirst only says that the bar moved in this step, which also
    // happens when it stops short of the threshold.
    if (!reached || !isUnlock || !isFirst) return;
    ScaleTo(reached, 2.0f);
    engine::DoScale(reached->GetTransform(), 1.0f, kLevelPopSeconds);
}

// Chooses title, tips line, button and, for days, the final timer text. Rookie rows are settled
// first and return; a day is then either over, still has pictures to win, or is fully won.
void AccActivityDetail::InitTips(const AccumulationData& row) {
    SetText(title, Text(row.IsBack() ? kRerunTitleText : kTitleText));
    const AccumulationActivity* manager = AccumulationActivity::Instance();
    const int count = CountOf(row);
    int cardsLeft = 0;
    for (const AccumulationData::Reward& reward : row.Rewards()) {
        if (Warehouse::HaveCard(reward.pictureId)) continue;
        // Only the first reward not yet owned counts. With thresholds 3, 6 and 10, the first
        // picture owned and a count of 4, the line asks for 2 more. If all are owned the value
        // stays 0.
        cardsLeft = reward.threshold - count;
        break;
    }
    const auto goPaint = [this](std::optional<int> label) {
        SetShown(goToPaintButton, label.has_value());
        if (label) SetText(goToPaintText, Text(*label));
    };
    // Also used for a last day that is still running, so the countdown InitTimer started must be
    // stopped before the fixed text replaces it.
    const auto ended = [&] {
        goPaint(std::nullopt);
        SetText(tips, Text(kEndedText));
        if (MiniTimer* countdown = timer.Get()) {
            countdown->Stop();
            countdown->ShowText(Text(kEndedText));
        }
    };
    if (row.IsRookie()) {
        if (row.DoneLevel()) {
            goPaint(std::nullopt);
            SetText(tips, Text(kAllLevelsText));
        } else if (manager && manager->IsRookieActive(row)) {
            goPaint(kGoPaintText);
            SetText(tips, Text(kCardsLeftText, {std::to_string(cardsLeft)}));
        } else {
            goPaint(std::nullopt);
            // Names the level that comes before this one: a row for level 3 shows 2.
            SetText(tips, Text(kLaterLevelText, {std::to_string(row.RookieLevel() - 1)}));
        }
        return;
    }
    const std::int64_t now = engine::WallClock::UtcNowMilliseconds();
    if (!row.IsActive(now)) return ended();
    if (!IsGotAll(row)) {
        goPaint(kGoPaintText);
        SetText(tips, Text(kCardsLeftText, {std::to_string(cardsLeft)}));
        return;
    }
    // The conditional yields a temporary vector, whose life the const reference extends to the end
    // of the method; without a manager it is empty.
    const std::vector<AccumulationData>& rows =
        manager ? manager->GetCurrentActivityList() : std::vector<AccumulationData>{};
    // The last row has no following day to wait for, so winning all its pictures reads as the end
    // of the activity rather than as a countdown to the next day.
    if (!rows.empty() && rows.back().id == row.id) return ended();
    goPaint(kAllTodayText);
    SetText(tips, Text(kAllTodayTipsText));
    if (MiniTimer* countdown = timer.Get()) countdown->Show(row.RemainingTime(now), Text(kNextDayTimerText));
}

void AccActivityDetail::ActiveAchievement(bool value) {
    SetShown(achievement.panel, value);
    SetShown(achievementProgresserPanel, value);
}

void AccActivityDetail::InitAchievement(const AccumulationData& row) {
    const AccumulationActivity* manager = AccumulationActivity::Instance();
    const engine::Handle<AccActivityDetail> self(this);
    const bool shown = activity_pages::ShowAchievement(
        achievement, std::to_string(row.achievementId),
        [this, manager](const ActivityAchievement&) {
            SetShown(achievementProgresserPanel, true);
            if (MiniProgresser* bar = achievementProgresser.Get()) bar->Show(0.0f);
            // Counts over all rows of the current activity, not just the one shown; without a
            // manager a default count is printed.
            const activity_pages::ThemeRewardCount count =
                manager ? activity_pages::CountThemeRewards(manager->GetCurrentActivityList())
                        : activity_pages::ThemeRewardCount{};
            SetText(achievementTips, fmt::format("{0}/{1}", count.owned, count.total));
        },
        [self](const std::string& id) {
            if (AccActivityDetail* live = self.Get()) live->OnAchievementClick(id);
        });
    // When there is no achievement to show, the entry and its progress part are hidden together,
    // which clears what an earlier row may have left.
    if (!shown) ActiveAchievement(false);
}

// The achievement is selected before the page is opened, and this panel is closed ahead of both.
void AccActivityDetail::OnAchievementClick(const std::string& fruitionId) {
    Active(false);
    ActivityAchievements::Get().LookAtThemeAchievement(fruitionId);
    ActivityLibraryPages::Get().ShowThemeAchievements();
}

void AccActivityDetail::OnPageShow(UIPage& page) {
    // Closes the panel whenever the painting page appears, whichever way it was opened.
    if (page.Name() == "UIPaint") Active(false);
}

void AccActivityDetail::OnTimerOver(int seconds) {
    // Only a negative reading counts as the end; 0 still changes nothing. The detail is then
    // requested without naming a row, leaving the choice to AccumulationActivity.
    if (seconds < 0) AccumulationActivity::ActiveDetail(true, std::nullopt);
}

void AccActivityDetail::OnPurchaseSuccess() {
    // Redraws the same row, strip included, as a new picture can change both the cards and the
    // cells. InitData receives the very row held in _accData, so its first assignment is onto
    // itself.
    if (_accData) InitData(*_accData, true);
}

// Slots run from 0 to 2 and index the arrays directly, without a range check.
engine::Object* AccActivityDetail::LevelReached(int slot) const { return ObjectOf(level[slot]); }
engine::Object* AccActivityDetail::LevelLocked(int slot) const { return ObjectOf(levelRoot[slot]); }

bool AccActivityDetail::GoPaintShown() const {
    const engine::Object* button = ObjectOf(goToPaintButton);
    return button && button->ActiveSelf();
}

// Unlike the card's method of the same name, this one does not look at whether the label is
// visible.
std::string AccActivityDetail::TipsText() const { return tips.Get() ? tips.Get()->GetText() : std::string(); }

std::string AccActivityDetail::TimerText() const {
    const MiniTimer* countdown = timer.Get();
    // Reads the timer for days, not the rookie one. Inactive children are searched too, so the
    // text is found even while the timer is hidden.
    const engine::Text* label =
        countdown ? countdown->GetObject()->GetComponentInChildren<engine::Text>(engine::IncludeInactive::Yes)
                  : nullptr;
    return label ? label->GetText() : std::string();
}
