/*
 * Runs the climb tower activity's page: a floating entry that slides away while a list scrolls,
 * and a detail panel with the tower's achievement, progress and cards. The page finds both
 * components in its view and switches them, then has them fill themselves. Both read the current
 * tower from static fields of ClimbTowerActivityManager, and their buttons go back through that
 * manager instead of calling the page. Activation comes before filling, and the back-key
 * registration is updated after the detail panel has been switched.
 */
#include "rewards/UIClimbTower.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/ClimbTowerController.h"
#include "rewards/ClimbTowerNeighbours.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "ui/HorPageController.h"
#include "ui/MiniWidgets.h"
#include "ui/PopUpManager.h"
#include "ui/ViewLookup.h"

#include "core/CommonUtil.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <fmt/format.h>

#include <cmath>

namespace {

using Manager = ClimbTowerActivityManager;

// A missing part is logged and comes back as an empty handle, so a damaged view does not stop
// Awake. The members filled from here are therefore tested with Get() before each use.
template <typename T>
engine::Handle<T> Part(engine::Object& root, std::string_view path) {
    engine::Handle<T> found = root.FindChild<T>(path);
    if (!found)
        engine::Log::Error("climb tower page: no {} at \"{}\"", engine::ShortTypeName(typeid(T)), path);
    return found;
}

// The null test has to come first, as it guards the call on the tower.
bool CurrentTowerShowsNothing() {
    return !Manager::curClimbTowerData || Manager::curClimbTowerData->isCompleted();
}

}  // namespace

// ---- the page ----

void UIClimbTower::Awake(engine::Object& view) {
    UIPage::Awake(view);
    // Inactive children are included because either component may be switched off when the page
    // wakes; a search of active objects alone would miss it.
    climbTowerSuspension = engine::Handle<ClimbTowerSuspension>(
        view.GetComponentInChildren<ClimbTowerSuspension>(engine::IncludeInactive::Yes));
    climbTowerInfo = engine::Handle<DetailClimbTowerInfo>(
        view.GetComponentInChildren<DetailClimbTowerInfo>(engine::IncludeInactive::Yes));
}

// A tower whose IsReward() is true refuses only the request to show; hiding still goes through.
// Active runs before InitData so that OnEnable can set the timer callback before the countdown is
// started.
void UIClimbTower::ActiveSuspension(bool value) {
    if (value && Manager::curClimbTowerData && Manager::curClimbTowerData->IsReward()) return;
    ClimbTowerSuspension* entry = climbTowerSuspension.Get();
    if (!entry) return;
    entry->Active(value);
    if (value) entry->InitData();
}

void UIClimbTower::ActiveDetail(bool value) {
    if (DetailClimbTowerInfo* panel = climbTowerInfo.Get()) {
        panel->Active(value);
        if (value) panel->InitDetailPanel();
    }
    // Runs even when the panel's handle is empty, so the manager is told of the change either way.
    Manager::CheckOtherAciticityState(value);
    SyncBackKeyPlace();
}

void UIClimbTower::ActiveCloseButton(bool value) {
    if (DetailClimbTowerInfo* panel = climbTowerInfo.Get())
        if (engine::Button* close = panel->btnClose.Get()) close->SetInteractable(value);
}

void UIClimbTower::OnUpdateProgress() {
    if (DetailClimbTowerInfo* panel = climbTowerInfo.Get()) panel->OnUpdateProgress();
}

// A destroyed or missing panel counts as closed.
bool UIClimbTower::IsDetailActive() const {
    const DetailClimbTowerInfo* panel = climbTowerInfo.Get();
    return panel && panel->GetObject()->ActiveSelf();
}

// Reads the panel's real state instead of taking a flag, so it must be called after the panel has
// been switched; called earlier it would register the previous state.
void UIClimbTower::SyncBackKeyPlace() {
    if (IsDetailActive())
        PopNode(this);
    else
        RemovePage(Name());
}

// With the detail panel open, the key closes only that panel and the page stays. With it closed,
// the outcome is ExitDialog.
BackKeyTarget::Outcome UIClimbTower::OnBackKey() {
    if (!IsDetailActive()) return Outcome::ExitDialog;
    Manager::ActiveDetail(false);
    return Outcome::Stays;
}

// ---- the floating entry ----

void ClimbTowerSuspension::Awake() {
    engine::Object& self = *GetObject();
    rtf = engine::Handle<engine::RectTransform>(self.GetComponent<engine::RectTransform>());
    enterButton = Part<engine::Button>(self, "enterButton");
    timer = Part<MiniTimer>(self, "timer");
    progresser = Part<MiniProgresser>(self, "progresser/bar");
    if (engine::Button* button = enterButton.Get())
        button->onClick.AddListener(
            [] {
                if (PopUpManager* popups = PopUpManager::Instance()) popups->JumpUI();
                Manager::ActiveDetail(true);
            },
            this);
}

void ClimbTowerSuspension::OnEnable() {
    if (MiniTimer* label = timer.Get()) {
        // The callback holds a handle, not a raw pointer, so a timer event that arrives after this
        // entry is destroyed does nothing.
        const engine::Handle<ClimbTowerSuspension> self(this);
        label->timerEvent = [self](int value) {
            if (ClimbTowerSuspension* live = self.Get()) live->OnTimerEnd(value);
        };
    }
}

void ClimbTowerSuspension::OnDisable() {
    if (MiniTimer* label = timer.Get()) label->timerEvent = nullptr;
}

void ClimbTowerSuspension::OnTimerEnd(int value) {
    // Only a value of zero or below counts as the end of the countdown.
    if (value > 0) return;
    Manager* manager = Manager::Instance();
    if (!manager) return;
    // The tower data is rebuilt first, because the next test asks whether a current tower is left.
    // Only when none remains are the activity's banners removed.
    manager->InitClimbTowerDatas();
    if (!Manager::curClimbTowerData)
        ClimbTowerLibrary::Get().RemoveAndReloadBanners(Manager::kClimbTowerBannerType);
}

void ClimbTowerSuspension::Active(bool value) {
    engine::Object& self = *GetObject();
    if (CurrentTowerShowsNothing()) self.SetActive(false);
    if (value != self.ActiveSelf()) self.SetActive(value);
    // Hiding ends here, with the object switched off at once and no slide. Showing goes on to set
    // the positions before the slide, which reads them, and replays the slide even if the entry
    // was already active.
    if (!value) return;
    InitPosition();
    ShowByTween();
}

void ClimbTowerSuspension::InitPosition() {
    if (!ClimbTowerActivities::Get().HasOtherCurrentActivity()) return;
    showPos = kLowerShowPos;
    hidePos = kLowerHidePos;
}

void ClimbTowerSuspension::InitData() {
    if (!Manager::curClimbTowerData) return;
    if (MiniTimer* label = timer.Get()) label->Show(Manager::curClimbTowerData->GetRemainTime(), "");
    const Manager* manager = Manager::Instance();
    MiniProgresser* bar = progresser.Get();
    if (!manager || !bar) return;
    // The floor of 1 keeps an empty card list from dividing by zero.
    const float size = static_cast<float>(std::max<std::size_t>(manager->cardList.size(), 1));
    const float won = static_cast<float>(manager->completedActicityCardNum);
    // With 8 cards and 3 completed, the bar goes straight to 3/8 = 0.375 when no card was just
    // completed. Otherwise it runs from 2/8 = 0.25 to 0.375, so the newest card's step is seen.
    if (Manager::curCompletedClimbCardID.empty())
        bar->Show(won / size);
    else
        bar->Show((won - 1.0f) / size, won / size, 0.5f, nullptr);
}

// Scales the time by the distance left, so a slide turned round midway keeps its average pace. If
// the shown and hidden x are 200 apart and the entry is 50 from its target, it takes a quarter of
// showTime. Equal x values would divide by zero, so they give the full showTime.
float ClimbTowerSuspension::SlideSeconds(engine::Vector2 target) const {
    const engine::RectTransform* rect = rtf.Get();
    const float span = showPos.x - hidePos.x;
    if (!rect || span == 0.0f) return showTime;
    return showTime * std::fabs((target.x - rect->AnchoredPosition().x) / span);
}

void ClimbTowerSuspension::Slide(engine::Vector2 target, engine::Ease ease) {
    engine::RectTransform* rect = rtf.Get();
    if (!rect) return;
    // Earlier tweens on this rect are stopped before the new one starts, or both would write the
    // anchored position. The duration is then worked out from where the entry stands now.
    m_slide.Kill();
    if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull()) tweens->KillTweensOf(rect);
    m_slide = engine::DoAnchorPos(*rect, target, SlideSeconds(target)).SetEase(ease);
}

void ClimbTowerSuspension::ShowByTween() {
    Slide(showPos, showCurve);
    // The two flags record the direction last asked for, not that the slide has finished. Update
    // relies on them to avoid restarting the same slide every frame.
    isShowing = true;
    isHiding = false;
}

// The object stays active off to the side, so Update keeps running and can bring it back.
void ClimbTowerSuspension::HideByTween() {
    Slide(hidePos, hideCurve);
    isShowing = false;
    isHiding = true;
}

// A scroll position below 1 counts as standing still whatever the velocity: position 0.4 at
// velocity 900 gives 0, which brings the entry back near the list's start.
float ClimbTowerSuspension::ListSpeed(float scrollPosition, float verticalVelocity) {
    return scrollPosition < 1.0f ? 0.0f : verticalVelocity;
}

// The category list the library's pager shows now (TypePageController.CurType); the pager is
// looked up once per main-menu view.
bool ClimbTowerSuspension::CurrentListSpeed(float& speed) {
    // The handle turns empty when its pager is destroyed, which triggers a new search on the next
    // call.
    if (!m_pager) {
        UIPage* menu = UIPage::TryGetUIPage("UIMainMenu");
        engine::Object* view = menu ? menu->viewObject.Get() : nullptr;
        m_pager = engine::Handle<HorPageController>(view ? view->GetComponentInChildren<HorPageController>()
                                                         : nullptr);
    }
    const HorPageController* pager = m_pager.Get();
    const TypePageView* page = pager ? pager->CurType() : nullptr;
    const auto* list = page ? page->GetObject()->GetComponent<engine::Scroller>() : nullptr;
    // Without a list, speed is left untouched and the caller must not use it.
    if (!list) return false;
    speed = ListSpeed(list->ScrollPosition(), list->Velocity().y);
    return true;
}

void ClimbTowerSuspension::Update() {
    float speed = 0.0f;
    // With no list to measure, the entry keeps its present state.
    if (!CurrentListSpeed(speed)) return;
    // The sign is dropped, so scrolling either way hides the entry. A speed exactly at the
    // threshold counts as slow and shows it.
    if (std::fabs(speed) > minScrolledVelocity) {
        if (!isHiding) HideByTween();
    } else if (!isShowing) {
        ShowByTween();
    }
}

// ---- the detail panel ----

void DetailClimbTowerInfo::Awake() {
    engine::Object& self = *GetObject();
    btnClose = Part<engine::Button>(self, "Panel/btnClose");
    btnAche = Part<engine::Button>(self, "Panel/Header/btnAche");
    miniTimer = Part<MiniTimer>(self, "Panel/Header/miniTimer");
    imgAcheIcon = Part<engine::UiImage>(self, "Panel/Header/btnAche/imgAcheIcon");
    textAcheName = Part<engine::Text>(self, "Panel/Header/textAcheName");
    imgProgressBg = Part<engine::UiImage>(self, "Panel/Header/imgProgressBg");
    textProgress = Part<engine::Text>(self, "Panel/Header/imgProgressBg/textProgress");
    climbTowerController = Part<ClimbTowerController>(self, "Panel/ClimbTowerController");
    imgStar = Part<engine::RectTransform>(self, "Panel/ClimbTowerController/Viewport/StarTf/imgStar");
    if (engine::UiImage* icon = imgAcheIcon.Get())
        textureAssetHelper =
            engine::Handle<TextureAssetHelper>(&icon->GetObject()->GetOrAddComponent<TextureAssetHelper>());
    if (engine::Button* close = btnClose.Get()) close->onClick.AddListener([this] { OnClose(); }, this);
    if (engine::Button* ache = btnAche.Get())
        ache->onClick.AddListener([this] { OnAchievementIconClick(); }, this);
}

void DetailClimbTowerInfo::Active(bool value) {
    engine::Object& self = *GetObject();
    if (CurrentTowerShowsNothing()) self.SetActive(false);
    if (value == self.ActiveSelf()) return;
    self.SetActive(value);
    // Closing trims the resource cache once the panel is off. Opening instead hides the picture
    // selection page if it is active.
    if (!value) {
        engine::Resources::TrimCache();
        return;
    }
    if (UIPage* selection = UIPage::TryGetUIPage("UIPictureSelection"); selection && selection->isActive())
        selection->Hide();
}

void DetailClimbTowerInfo::InitDetailPanel() {
    // The local shared pointer keeps this tower alive through the method, even if the manager
    // replaces its current one.
    const std::shared_ptr<ClimbTowerData> tower = Manager::curClimbTowerData;
    if (!tower) return;
    if (MiniTimer* label = miniTimer.Get()) label->Show(tower->GetRemainTime(), "");
    const std::optional<ClimbTowerAchievement> achievement = tower->fruitionData();
    // Without its achievement the header cannot be filled, so the whole activity is hidden and the
    // card list is not initialised.
    if (!achievement) {
        engine::Log::Error("climb tower {}: no achievement {}; the tower is hidden", tower->id,
                           tower->dataV0.achievementId);
        if (Manager* manager = Manager::Instance()) manager->HideAcitivity();
        return;
    }
    if (TextureAssetHelper* loader = textureAssetHelper.Get())
        loader->InitData(achievement->medalTexture, imgAcheIcon.Get(), false, {}, true);
    if (engine::Text* name = textAcheName.Get()) name->SetText(achievement->name);
    if (engine::UiImage* background = imgProgressBg.Get()) {
        // Reaching the target is enough: 5 of 5 takes the red colour, 4 of 5 the blue. The text
        // below is not clamped, so 6 of 5 would read "6/5".
        const bool reached = achievement->currentCompletedNumber >= achievement->tgNumber;
        background->SetColor(CommonUtil::GetColor(reached ? kProgressRed : kProgressBlue));
    }
    if (engine::Text* progress = textProgress.Get())
        progress->SetText(fmt::format("{}/{}", achievement->currentCompletedNumber, achievement->tgNumber));
    if (ClimbTowerController* view = climbTowerController.Get()) view->InitData();
}

void DetailClimbTowerInfo::OnUpdateProgress() {
    ClimbTowerCellItem* cell = Manager::curClimbCellItem.Get();
    engine::RectTransform* star = imgStar.Get();
    engine::Object* pointer = cell ? cell->leftTriangle.Get() : nullptr;
    // With no tapped cell or no pointer on it, the star stays where it is.
    if (!star || !pointer) return;
    // The star stays on the tower's centre line and rises to the height of the tapped picture.
    engine::Transform& transform = star->GetObject()->GetTransform();
    const engine::Vector3 target{transform.Position().x, pointer->GetTransform().Position().y, 0.0f};
    engine::DoMove(transform, target, kStarMoveSeconds);
}

// Closing always clears the paint flag and shuts the panel. Only a tower whose IsReward() is true
// also has its activity hidden and its banners removed.
void DetailClimbTowerInfo::OnClose() {
    Manager::IsEnterPaintFromActivity = false;
    Manager::ActiveDetail(false);
    const std::shared_ptr<ClimbTowerData> tower = Manager::curClimbTowerData;
    if (!tower || !tower->IsReward()) return;
    if (Manager* manager = Manager::Instance()) manager->HideAcitivity();
    ClimbTowerLibrary::Get().RemoveAndReloadBanners(Manager::kClimbTowerBannerType);
}

void DetailClimbTowerInfo::OnAchievementIconClick() {
    const std::shared_ptr<ClimbTowerData> tower = Manager::curClimbTowerData;
    // The id is copied before OnClose, which may hide the activity and change the current tower.
    const std::string achievementId = tower ? tower->dataV0.achievementId : std::string();
    OnClose();
    // The achievement to look at is set before the page opens, so it is already known when the
    // page builds its list.
    ClimbTowerAchievements::Get().LookAt(achievementId);
    ClimbTowerLibrary::Get().OpenAchievementPage(1);
}

void RegisterClimbTowerPageTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<ClimbTowerSuspension>("ClimbTowerSuspension");
    types.Register<DetailClimbTowerInfo>("DetailClimbTowerInfo");
}
