#pragma once
// The tower view: the body of the climb-tower panel, a vertical recycling list whose top cell is the
// gift and whose other cells are rows of two tower pictures, the first picture at the bottom left,
// the second at the bottom right, climbing row by row. Each picture shows its thumbnail and a flag
// (completed, playable, locked); a track and a star mark how far the player has climbed, and the
// star rises when a tower picture was just won. A tap paints a playable picture, opens the action
// popup of a completed one, or says the picture is locked.

#include "core/CardVO.h"
#include "core/Singleton.h"

#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ClimbTowerCellItem;
class ClimbTowerCellView;
class ClimbTowerGiftCellView;
class BreathingAnimation;
namespace engine {
class Button;
class RawImage;
class RectTransform;
class Texture2D;
class UiImage;
}  // namespace engine

class ClimbTowerController final : public Singleton<ClimbTowerController>, public engine::ScrollerDataSource {
public:
    static constexpr std::string_view ClimbTowerCellViewTemplatePath =
        "UI/Prefabs/Activity/ClimbTower/ClimbTowerItemCell";
    static constexpr std::string_view ClimbTowerGiftCellViewTemplatePath =
        "UI/Prefabs/Activity/ClimbTower/ClimbTowerItemCellGift";
    // The star's step per won picture and its offset above the bottom of the tower.
    static constexpr float cellSize = 400.0f;
    static constexpr float bottomDelta = 330.0f;
    static constexpr float kGiftCellHeight = 400.0f;
    static constexpr float kTopRowHeight = 500.0f;  // the top row of an odd tower holds one picture
    static constexpr float kScrollPerPicture = 300.0f;
    static constexpr float kTopMargin = 50.0f;
    static constexpr float kMaskTop = 150.0f;
    static constexpr float kMaskWidth = 100.0f;
    static constexpr float kStarRiseSeconds = 0.5f;

    ClimbTowerController() = default;
    ClimbTowerController(const ClimbTowerController& other) : Singleton(other) {}

    engine::Handle<engine::Scroller> scroller;
    engine::Handle<ClimbTowerCellView> cellViewTemplate;
    engine::Handle<ClimbTowerGiftCellView> giftCellViewTemplate;
    // Every item ever filled, each once.
    std::vector<engine::Handle<ClimbTowerCellItem>> cellItems;
    // The manager's pictures that the catalogue knows, last picture of the tower first.
    std::vector<std::string> cardList;
    engine::Handle<engine::RectTransform> StarTf;
    engine::Handle<engine::UiImage> imgStar;
    engine::Handle<engine::UiImage> imgProgressMask;
    engine::Handle<engine::RectTransform> pageRT;
    engine::Handle<engine::RectTransform> curPageRT;

    void InitData();
    int GetNumberOfCells(engine::Scroller& list) override;
    float GetCellViewSize(engine::Scroller& list, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& list, int dataIndex, int cellIndex) override;
    void RecycleCellView(engine::CellView& cell);
    void UpdateScrollPosition();
    void UpdateProgressMaskPosition();
    void UpdateStarPosition();
    void AddCellItems(ClimbTowerCellItem& cellItem);

    // The layout, by the number of pictures n: the gift and ceil(n / 2) rows.
    [[nodiscard]] static int CellCount(int pictures);
    [[nodiscard]] static float CellHeight(int pictures, int dataIndex, float rowHeight);
    // Places in cardList of the left and right picture of a row cell; nothing for an empty side.
    struct RowPlaces {
        std::optional<std::size_t> left;
        std::optional<std::size_t> right;
    };
    [[nodiscard]] static RowPlaces RowPictures(std::size_t pictures, int dataIndex);
    // The tower's scroll position and the star's height from the top (negative down), by the
    // tower's height, the window's height and the pictures won.
    [[nodiscard]] static float TowerY(float towerHeight, float windowHeight, int won);
    [[nodiscard]] static float StarTargetY(float towerHeight, int won);

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Starts();
    void LoadTemplates();
    [[nodiscard]] engine::Task<> UpdatePosition();
    [[nodiscard]] float RowHeight() const;

    engine::Handle<engine::Object> m_templates;
    engine::TaskHandle m_positioning;
    engine::Tween m_starTween;
};

// A row of two tower pictures.
class ClimbTowerCellView final : public engine::CellView {
public:
    static constexpr std::string_view normalTemplate =
        "UI/Prefabs/Activity/ClimbTower/climbTower_NormalCardItem";
    static constexpr std::string_view themeTemplate =
        "UI/Prefabs/Activity/ClimbTower/climbTower_ThemeCardItem";
    static constexpr std::string_view themeSquareTemplate =
        "UI/Prefabs/Activity/ClimbTower/climbTower_ThemeSquareCardItem";

    ClimbTowerCellView() = default;
    ClimbTowerCellView(const ClimbTowerCellView& other) : engine::CellView(other) {}

    engine::Handle<engine::Object> leftCard;
    engine::Handle<engine::Object> rightCard;
    engine::Handle<ClimbTowerCellItem> leftCell;
    engine::Handle<ClimbTowerCellItem> rightCell;

    void CreateCellItemLeft(std::string_view cardId);
    void CreateCellItemRight(std::string_view cardId);
    static void ResetCell(ClimbTowerCellItem& cellItem);
    // Parked off screen: both items off, their thumbnail requests stopped.
    void OnRecycle();
    [[nodiscard]] static std::string_view TemplateFor(const CardVO& card);

protected:
    void Awake() override;

private:
    void CreateCellItem(std::string_view cardId, bool isLeft);
};

// One picture of the tower.
class ClimbTowerCellItem final : public engine::Component {
public:
    static constexpr std::string_view _showTexKey = "ClimbTowerDetailCardItem_";
    static constexpr int kLockedToast = 280;

    ClimbTowerCellItem() = default;
    ClimbTowerCellItem(const ClimbTowerCellItem& other) : engine::Component(other) {}

    engine::Handle<engine::RawImage> rawImage;
    engine::Handle<engine::UiImage> imgFlag;
    engine::Handle<engine::Button> btnCard;
    engine::Handle<engine::Object> leftTriangle;
    engine::Handle<engine::Object> rightTriAngle;
    CardPtr cardVO;
    bool isLeft = false;
    std::string templateType;
    engine::TaskHandle getTextureUnlock;

    [[nodiscard]] const CardPtr& card() const { return cardVO; }
    void InitData(CardPtr card, bool left);
    void InitFlag();
    void OnClickCard();
    void StopThumbnail();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    [[nodiscard]] engine::Task<> GetTextureUnlock(std::string cardId);
    std::shared_ptr<engine::Texture2D> m_thumbnail;
    std::string m_shownKey;
};

// The gift at the top of the tower: a completed tower hands its bonuses out here.
class ClimbTowerGiftCellView final : public engine::CellView {
public:
    static constexpr double kOpenSeconds = 1.0;

    ClimbTowerGiftCellView() = default;
    ClimbTowerGiftCellView(const ClimbTowerGiftCellView& other) : engine::CellView(other) {}

    // Pulses while the gift opens.
    engine::Handle<BreathingAnimation> anim;

    void Init();

protected:
    void Awake() override;

private:
    [[nodiscard]] engine::Task<> ShowRewardPopup();
    void SetAnimating(bool animating);
};

// A picture of the tower was completed (the completed history), as its flag and its tap read it.
[[nodiscard]] bool ClimbTowerPictureCompleted(std::string_view cardId);

void RegisterClimbTowerViewTypes();
