#pragma once
// The painting page of a bitmap picture: it creates or takes over the picture's canvas, arms the
// loading overlay, drives its heads-up display (top bar, palette strip, skip button, message
// bubble) from the canvas's events, and owns the way out of a picture: the back button, the back
// key, the overlay's back button, a load error and the leave popup all end in BackToMainMenu.
// Completion leaves through the palette strip instead, which hides the page.

#include "core/CardVO.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Ui.h"
#include "paint/canvas/CardMaskController.h"
#include "services/ads/ui/PaintRewardHost.h"
#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include <functional>
#include <string>

class LoadingChecker;
class PaletteController;
class RewardTip;
class DoubleRewardTip;
enum class AdsScene : std::int32_t;

// The token store page, which the rewards build and provide; without them the store button only
// logs.
// answered by rewards/: GameStorePage
class GameStorePage {
public:
    virtual ~GameStorePage() = default;
    virtual void Show() = 0;
    [[nodiscard]] static GameStorePage& Get();
};

class NoGameStorePage final : public GameStorePage {
public:
    void Show() override;
};

class UIPaint final : public UIPage, public BackKeyTarget, public PaintRewardHost, public CanvasPowerupHost {
public:
    static constexpr float fadeOutTime = 1.0f;
    static constexpr float fadeInTime = 0.001f;
    // The text ids the page shows itself.
    static constexpr int kNetworkErrorText = 10;
    static constexpr int kArtworkErrorText = 173;
    static constexpr int kBombTipText = 217;
    // The global configuration entry that switches the store button on with "1".
    static constexpr std::string_view kStoreButtonConfigId = "31";

    static inline engine::Event<> OnCloseEvent;
    static inline engine::Event<> OnBackEvent;
    static inline engine::Event<std::string> OnBackClickEvent;

    UIPaint();
    ~UIPaint() override;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Active() override;
    void Hide() override;
    Outcome OnBackKey() override;

    [[nodiscard]] CardMaskController* Cmc() const { return cmc.Get(); }
    [[nodiscard]] LoadingChecker* LC();
    [[nodiscard]] const CardVO& curCard() const { return cVO; }
    [[nodiscard]] PaletteController* Palette() const;

    void BackToMainMenu();
    void OnBackClick();
    void OnBackspaceClick();
    void OnLoadingBackButtonClick();
    void OnLoadingSlow();
    void OnErrorOccur(CardMaskError error, std::string levelId);
    void OnImagePaintComplete();
    void OnReadyToDrawAnimation();
    void ShowSkipBt();
    void OnSkipClick();
    void InvalidButtons();
    void ChangePaintUIElementsShowState(bool show);
    // Fades an image or a text; anything else (or nothing) is left alone and `done` never runs.
    static void ChangeUIElementShowState(engine::Graphic* target, float alpha, float fadeTime,
                                         std::function<void()> done);
    void ChangeSingleTipState(bool show);
    void ShowAllFilledError();
    void InitShowGameStore();
    void UpdatePalattePos();
    void EndCadrdControl();
    void OnResetClick() {}
    void RegisterEvents();
    void UnregisterEvents();

    // ---- hints, bombs and rewards (UIPaintPowerups.cpp) ----
    static constexpr std::string_view kBombArmed = "#9a40ef";
    static constexpr std::string_view kBombDisarmed = "#94999f";
    static constexpr std::string_view kBombNone = "#db8fe9";
    // The paint-progress bar's width; a gift sits at its threshold along it.
    static constexpr float kProgressBarWidth = 469.0f;
    static constexpr int kNoVideoText = 96;

    // The counter texts.
    [[nodiscard]] static std::string TipNumberText(int count);
    [[nodiscard]] static std::string BombNumberText(int count);

    void SetTipNumber(int count, bool reward);
    void OnSetTipNumber(int count) { SetTipNumber(count, false); }
    void UpdateRewardTip();
    void OnTipClick();
    void OnAddTipClick();
    void UpdateSingleRewardTipUI(bool visible);
    void GetReward(AdsScene scene);
    void OnRewardProgress() override;
    void OnAddRewardVideoCallBack() override;
    [[nodiscard]] bool IsRewardADReady() const override { return isRewardADReady; }
    void OnDTState(int used, int limit, bool ready);
    void UpdateRewardTipUI(bool isMove) override;
    void OnDoubleRewardClick();
    void InitGift();
    void HideGift();
    void UpdateProgressShow(float progress, bool isUpdateProgress);
    void OnBtnGiftClick(int index);
    void OnClickBomb();
    void UpdateBombState(bool flag);
    void OnClickCloseBomb() { UpdateBombState(false); }
    void RefreshBombShow();
    void OnUsedBomb() override;
    void OpenBombShop() override;
    [[nodiscard]] engine::Object* BombEffectParent() override { return viewObject.Get(); }
    [[nodiscard]] bool IsDTMove() const { return isDTMove; }
    void SetIsDTMove(bool move);
    [[nodiscard]] const std::vector<float>& GiftThresholds() const { return canRewardProgresslist; }

    engine::Handle<engine::Button> addButton;
    engine::Handle<engine::Object> doubleRewardBtn;
    engine::Handle<DoubleRewardTip> doubleRewardTip;
    engine::Handle<RewardTip> singleRewardTip;
    engine::Handle<engine::Object> board;
    engine::Handle<engine::Object> bgGray;
    engine::Handle<engine::Object> bgColor;
    engine::Handle<engine::Text> progressText;
    engine::Handle<engine::UiImage> imgBombNum;
    engine::Handle<engine::Text> textBombNum;
    engine::Handle<engine::Object> imgBombBG;
    engine::Handle<engine::Object> btnCloseBomb;
    engine::Handle<engine::Object> imgBombTip;
    engine::Handle<engine::Object> paintProgessBGTrafs;
    engine::Handle<engine::UiImage> imgProgress;
    engine::Handle<engine::Text> textPro;
    std::vector<engine::Handle<engine::Button>> btnGiftlist;
    std::vector<float> canRewardProgresslist;
    float p = 0.0f;
    engine::Vector3 originPos;
    bool isRewardADReady = false;
    bool isDTExist = false;
    bool isDTMove = false;

    // The page data as a picture record: a record, a shared record, or the opening request.
    [[nodiscard]] static std::optional<CardVO> PictureOf(const PageData& data);

    engine::Handle<engine::Object> targetOb;
    engine::Handle<CardMaskController> cmc;
    engine::Handle<LoadingChecker> lc;
    engine::Handle<engine::Object> topBar;
    engine::Handle<engine::Object> palette;  // "Scroll View"
    engine::Handle<engine::UiImage> backBtImg;
    engine::Handle<engine::Object> tipBtImg;
    engine::Handle<engine::UiImage> tip;
    engine::Handle<engine::Text> tipText;
    engine::Handle<engine::UiImage> topPatchImg;
    engine::Handle<engine::UiImage> bottomPatchImg;
    engine::Handle<engine::UiImage> paletteBgImg;
    engine::Handle<engine::UiImage> skipBtImg;
    engine::Handle<engine::Button> skipBtn;
    std::string cardId;
    CardVO cVO;
    engine::Handle<engine::Object> bombBGTf;
    engine::Handle<engine::Button> btnStore;
    engine::Handle<engine::Text> tipNumberText;

private:
    void InitDatas();
    void AwakePowerups(engine::Object& view);
    static engine::Task<> InitOriginPos(std::string name, std::uint64_t serial);
    void SubscribePowerups();
    void UnsubscribePowerups();
    [[nodiscard]] bool GiftsAllowed() const;
    static engine::Task<> LeaveAfterError(std::string name, std::uint64_t serial, std::string picture);
    [[nodiscard]] engine::Button* ButtonAt(std::string_view path) const;
    void Bind(std::string_view path, std::function<void()> click);
};
