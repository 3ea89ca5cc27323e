#pragma once
// The game achievement page's cells: one grouped cell per achievement group, holding two stage
// slots side by side on a strip. The visible slot shows the stage the group stands on; after a
// claim the spare slot, one cell width to the right, takes the next stage and the strip slides it
// in. A slot shows the stage's name, description, progress, the group's stage dots, the medal and
// the reward (hints or a picture), with a red dot and a claim button once reached and unclaimed.
// A claim (behind a rewarded video when the setting asks for one) grants through the achievement
// services, flies the hint icon up or hands the picture over, stamps the slot and slides on.

#include "rewards/FruitionData.h"

#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>
#include <vector>

class TextureAssetHelper;

// One stage slot of a grouped cell; finds its parts under its object by name.
class GameFruitionCellData final : public engine::Component {
public:
    // Where the claim button goes under a reward at progress 1.0, below the reward frame's centre.
    static constexpr float kSquareButtonY = -132.0f;
    static constexpr float kRectangleButtonY = -140.0f;

    engine::Handle<engine::Text> textName, textDescribe, textProgress, rewardNumText;
    engine::Handle<engine::Object> sliderProgress;  // the bar; its "Fill" reaches the progress
    engine::Handle<engine::RawImage> imgIcon, rawImageRewardPicIcon;
    engine::Handle<engine::Button> btnShare, btnRewardPic;
    engine::Handle<engine::UiImage> imgIconBg, imgRewardBg, imgRewardTips, imgGotReward, imgAdsIcon;
    engine::Handle<engine::Object> objBtnReward, objReddot, effectsWave, effectsGold, dotsParent;
    std::vector<engine::Handle<engine::UiImage>> imgsDot;
    std::function<void(const FruitionDataPtr&)> rewardHandle;
    FruitionDataPtr thisData;
    engine::TaskHandle curCour;
    engine::Handle<TextureAssetHelper> tah;
    float objPos = 0.0f;

    void Init();
    void InitData(const FruitionDataPtr& data, int thuCount);
    void UpdateDotState();
    void RewardSquare() { RewardLayout({185, 185}, {146, 146}, kSquareButtonY); }
    void RewardRectangle() { RewardLayout({185, 258}, {146, 204}, kRectangleButtonY); }
    void OnGetRewardClick();
    void OnClickRewardPic();
    void OnClickCell();
    // The grant; only the achievement rewarded video's scene (16) acts.
    void GetReward(int scene);
    void ShowGotReward();
    void CancelRotdot();
    void PlayEffect();
    void CloseEffect();
    void GetTexture(const std::string& textureId, engine::RawImage* image, bool isSetNativeSize);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void RewardLayout(engine::Vector2 frame, engine::Vector2 picture, float buttonY);
    void FlyHintIcon();
    [[nodiscard]] bool Wide() const;
};

// A cell of the game achievement list: one achievement group on its two-slot strip.
class GameFruitionCellNew final : public engine::CellView {
public:
    static constexpr float kSlideSeconds = 0.7f;

    engine::Handle<GameFruitionCellData> oldDataCell, newDataCell;
    FruitionDataPtr fruitData;
    engine::Handle<engine::Object> cellsBg;
    engine::Handle<engine::UiImage> imgBG;
    int count = 0;
    std::vector<FruitionDataPtr> thisGroupDatas;
    int thuCount = 0;
    int curCelldataSubId = 0;

    [[nodiscard]] GameFruitionCellData* curCelldata() const { return oldDataCell.Get(); }

    void InitData(const FruitionDataPtr& data);
    [[nodiscard]] engine::Task<> UpdateShow(FruitionDataPtr data);
    void MoveCompletedEvent(const FruitionDataPtr& data);
    void GetReward(const FruitionDataPtr& data);
    void SwitchData() { std::swap(oldDataCell, newDataCell); }
    // The slide: one cell width (gameFruitionCellSize at the least).
    [[nodiscard]] float SlideDistance();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void BindReward(GameFruitionCellData& slot);
    static void SetSlotX(engine::Object* part, float x);

    engine::Tween m_tweener;
};

// Opens the achievement popup of a tapped achievement (popup type 8).
void OpenClickedFruitionPopup(const FruitionDataPtr& data);
