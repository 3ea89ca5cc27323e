#pragma once
// One achievement outside its cell: the achievement popup (queued popup types 5, automatic after a
// completion, and 8, opened by a tap) with its medal, name, description, the player's rank, share and
// look buttons and the coming stages' rewards; the reward list inside it with its rows; and the
// reward picture page, small for square pictures and large for the others. An automatic popup flies
// into the tab bar's achievement button when it closes, which then pulses.

#include "rewards/FruitionData.h"
#include "rewards/FruitionManager.h"

#include "ui/PopUpManager.h"
#include "ui/UIPage.h"

#include "core/CardVO.h"

#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class FXLayer;

// A row of the reward list: a coming stage's reward (its picture, or the count of hints or tokens),
// its name and description.
class AchievementCellView final : public engine::CellView {
public:
    void InitData(const FruitionDataPtr& data);
    void OnClickPic();
    void OnClose() {}
    [[nodiscard]] const FruitionDataPtr& thisData() const { return m_data; }

protected:
    void Awake() override;
    void OnDisable() override { m_thumbnail.Stop(); }

private:
    void GetTexture();

    FruitionDataPtr m_data;
    engine::TaskHandle m_thumbnail;
};

// The reward list of the popup: the stages of the shown stage's group from it on (unreached) or
// after it (reached).
class FruitionRewardController final : public engine::Component, public engine::ScrollerDataSource {
public:
    static constexpr float hScrollerTweenTime = 0.3f;
    static constexpr std::string_view kCellTemplate = "UI/Prefabs/fruition/AchievementCell";
    static constexpr std::string_view kTipBackground = "UI/Fruition/tipRewardBG";

    // The one in the popup on screen, or null.
    [[nodiscard]] static FruitionRewardController* Instance() { return s_instance.Get(); }

    bool isFirstOpen = false;
    engine::Handle<engine::Scroller> hScroller;

    void SetData(const FruitionDataPtr& data);
    void ChangePageByDrag(const FruitionDataPtr& data, float time);
    void SetDefaultSelected(const FruitionDataPtr& data);
    [[nodiscard]] FruitionDataPtr GetFruitionDataByID(int index) const;
    void endDragEvent(int index, const std::function<void(bool)>& callback);
    void Init(const FruitionDataPtr& data) { ChangePageByDrag(data, 0.0f); }
    void SetCurDataAndIndex(const FruitionDataPtr& data);
    void UpdateBtnState(const FruitionDataPtr&) {}
    void RecycleCellView(engine::CellView&) {}
    [[nodiscard]] float CellSize();
    // The reward tip page's background, loaded once.
    [[nodiscard]] std::optional<engine::UiTexture> TipBgTexture();
    void OnClose();
    [[nodiscard]] const std::vector<FruitionDataPtr>& dataGroups() const { return m_dataGroups; }
    [[nodiscard]] const FruitionDataPtr& curData() const { return m_curData; }
    [[nodiscard]] int curIndex() const { return m_curIndex; }

    int GetNumberOfCells(engine::Scroller& list) override;
    float GetCellViewSize(engine::Scroller& list, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::Task<> Jump(FruitionDataPtr data);

    std::vector<FruitionDataPtr> m_dataGroups;
    FruitionDataPtr m_curData;
    int m_curIndex = 0;
    float m_cellSize = -1.0f;
    engine::Handle<AchievementCellView> m_cellTemplate;
    std::optional<engine::UiTexture> m_tipBg;

    static inline engine::Handle<FruitionRewardController> s_instance;
    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Objects, [] { s_instance = {}; });
};

class UIFruitionPopup final : public PopUpBase {
public:
    static constexpr float popupAnimTime = 0.5f;
    static constexpr int kRankText = 105;
    static constexpr int kLookText = 122;
    /// The share button's place left of the look button (the template's).
    static constexpr float kShareBesideLook = -220.0f;
    static constexpr int kHeadingText = 278;

    void SetPopupUI(const PopUpTrigger& fruitionID) override;
    void OnClose();
    void OnClickShare();
    void OnClickLookTo();
    [[nodiscard]] const FruitionDataPtr& fruitionData() const { return m_data; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    [[nodiscard]] engine::Task<> InitData(FruitionDataPtr data);
    [[nodiscard]] engine::Task<> MyWorkTabAnim(engine::Handle<engine::Object> tabButton);
    void FlyToTab();

    FruitionDataPtr m_data;
    engine::Handle<engine::Object> contentObj;
    engine::Handle<engine::Object> imgBG;
    engine::Handle<engine::Object> imgHalo;
    engine::Handle<engine::RawImage> imgIcon;
    engine::Handle<engine::UiImage> imgIconMask;
    engine::Handle<engine::Object> effectTransf;
    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textRank;
    engine::Handle<engine::Text> textDescribe;
    engine::Handle<engine::Object> btnShare;
    engine::Handle<engine::Object> btnClose;
    engine::Handle<engine::Object> btnLookTo;
    engine::Handle<engine::Object> effectPath;
    engine::Handle<engine::Object> imgLine;
    engine::Handle<FruitionRewardController> frController;
    bool m_lookBound = false;
    bool m_closing = false;
};

// The reward picture page, in the form FruitionManager::rewardPopupType names at its show.
class UIFruitionReward final : public UIPage {
public:
    static constexpr int kRewardText = 213;

    UIFruitionReward() : UIPage("UIFruitionReward") {}

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;
    void OnClose();
    void OnClickButtonLookTo();
    void OnBtnRewardClicked();
    void InitEffectLayers(const std::string& eff);

    [[nodiscard]] bool isSmall() const { return m_isSmall; }
    [[nodiscard]] const FruitionDataPtr& fruitData() const { return m_fruitData; }

private:
    void GetTexture();

    engine::Handle<engine::Object> smallTf;
    engine::Handle<engine::Object> largeTf;
    engine::Handle<engine::Object> imgPicSmall;
    engine::Handle<engine::Object> imgPicLarge;
    engine::Handle<engine::Object> content;
    engine::Handle<engine::Object> curImage;
    FruitionDataPtr m_fruitData;
    CardPtr m_card;
    bool m_isSmall = true;
    engine::TaskHandle m_thumbnail;
};
