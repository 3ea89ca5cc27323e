#pragma once
// The climb-tower page: a page of the fixed layer over the main menu holding the floating entry
// (the tower's countdown and progress, sliding out to the screen edge while the picture list scrolls
// fast) and the detail panel (countdown, the linked theme achievement, the tower view). The tower's
// manager shows it whenever it touches either part and destroys it when no tower is current. The
// page sits in the back key's list only while its panel is open: the entry alone leaves the back
// key to the page below.

#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

class ClimbTowerController;
class ClimbTowerSuspension;
class DetailClimbTowerInfo;
class HorPageController;
class MiniProgresser;
class MiniTimer;
class TextureAssetHelper;
namespace engine {
class Button;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

class UIClimbTower final : public UIPage, public BackKeyTarget {
public:
    UIClimbTower() : UIPage("UIClimbTower") {}

    engine::Handle<ClimbTowerSuspension> climbTowerSuspension;
    engine::Handle<DetailClimbTowerInfo> climbTowerInfo;

    void Awake(engine::Object& view) override;

    // A show is refused once the current tower's rewards were handed out.
    void ActiveSuspension(bool value);
    void ActiveDetail(bool value);
    void ActiveCloseButton(bool value);
    void OnUpdateProgress();
    [[nodiscard]] bool IsDetailActive() const;
    // In the back key's list while the panel is open, out of it otherwise.
    void SyncBackKeyPlace();

    // The open panel closes (the other activities' entries come back); otherwise the exit dialog.
    Outcome OnBackKey() override;
};

// The floating entry on the main menu.
class ClimbTowerSuspension final : public engine::Component {
public:
    static constexpr float minScrolledVelocity = 100.0f;
    static constexpr float showTime = 0.5f;
    // The slot one lower, taken while the card-flop or accumulation activity runs.
    static constexpr engine::Vector2 kLowerShowPos{-150.0f, -1230.0f};
    static constexpr engine::Vector2 kLowerHidePos{150.0f, -1230.0f};

    engine::Handle<engine::Button> enterButton;
    engine::Handle<MiniTimer> timer;
    engine::Handle<MiniProgresser> progresser;
    engine::Handle<engine::RectTransform> rtf;
    engine::Vector2 hidePos{150.0f, -830.0f};
    engine::Vector2 showPos{-150.0f, -830.0f};
    bool isShowing = false;
    bool isHiding = false;
    engine::Ease showCurve = engine::Ease::OutCubic;
    engine::Ease hideCurve = engine::Ease::InCubic;

    void Active(bool value);
    void InitData();
    void ShowByTween();
    void HideByTween();
    // Seconds of a slide from the current place: the remaining share of showTime.
    [[nodiscard]] float SlideSeconds(engine::Vector2 target) const;
    // The speed the entry reacts to: 0 while the list sits within 1 unit of its top.
    [[nodiscard]] static float ListSpeed(float scrollPosition, float verticalVelocity);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void InitPosition();
    void Slide(engine::Vector2 target, engine::Ease ease);
    void OnTimerEnd(int value);
    [[nodiscard]] bool CurrentListSpeed(float& speed);

    engine::Tween m_slide;
    engine::Handle<HorPageController> m_pager;
};

// The detail panel: countdown, the achievement's medal, name and progress, and the tower view.
class DetailClimbTowerInfo final : public engine::Component {
public:
    static constexpr float kStarMoveSeconds = 0.5f;
    // The progress figure's background below and at the target.
    static constexpr std::string_view kProgressBlue = "#8FD3F4FF";
    static constexpr std::string_view kProgressRed = "#FF9F8AFF";

    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Button> btnAche;
    engine::Handle<MiniTimer> miniTimer;
    engine::Handle<engine::UiImage> imgAcheIcon;
    engine::Handle<TextureAssetHelper> textureAssetHelper;
    engine::Handle<engine::Text> textAcheName;
    engine::Handle<engine::UiImage> imgProgressBg;
    engine::Handle<engine::Text> textProgress;
    engine::Handle<ClimbTowerController> climbTowerController;
    engine::Handle<engine::RectTransform> imgStar;

    void Active(bool value);
    void InitDetailPanel();
    void OnUpdateProgress();
    void OnClose();
    void OnAchievementIconClick();

protected:
    void Awake() override;
};

void RegisterClimbTowerPageTypes();
