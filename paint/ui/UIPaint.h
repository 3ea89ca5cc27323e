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
#include "paint/ui/PaintTools.h"
#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include <functional>
#include <string>

class LoadingChecker;
class PaletteController;
class RewardTip;
class DoubleRewardTip;
enum class AdsScene : std::int32_t;

class UIPaint final : public UIPage, public BackKeyTarget, public CanvasPowerupHost, public PaintTools {
public:
    static constexpr float fadeOutTime = 1.0f;
    static constexpr float fadeInTime = 0.001f;
    // The text ids the page shows itself.
    static constexpr int kNetworkErrorText = 10;
    static constexpr int kArtworkErrorText = 173;
    static constexpr int kBombTipText = 217;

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
    void EndCadrdControl();
    void OnResetClick() {}
    void RegisterEvents();
    void UnregisterEvents();

    // ---- hints, bombs and rewards (UIPaintPowerups.cpp) ----
    static constexpr std::string_view kBombArmed = "#9a40ef";
    static constexpr std::string_view kBombDisarmed = "#94999f";
    static constexpr std::string_view kBombNone = "#db8fe9";

    // The counter texts.
    [[nodiscard]] static std::string BombNumberText(int count);

    void OnClickBomb();
    void UpdateBombState(bool flag);
    void OnClickCloseBomb() { UpdateBombState(false); }
    void RefreshBombShow();
    void OnUsedBomb() override;
    void OpenBombShop() override;
    [[nodiscard]] engine::Object* BombEffectParent() override { return viewObject.Get(); }

    engine::Handle<engine::UiImage> imgBombNum;
    engine::Handle<engine::Text> textBombNum;
    engine::Handle<engine::Object> imgBombBG;
    engine::Handle<engine::Object> btnCloseBomb;
    engine::Handle<engine::Object> imgBombTip;

    // The picture of the page data's PaintRequest; nothing for any other data.
    [[nodiscard]] static std::optional<CardVO> PictureOf(const PageData& data);

    engine::Handle<engine::Object> targetOb;
    engine::Handle<CardMaskController> cmc;
    engine::Handle<LoadingChecker> lc;
    engine::Handle<engine::Object> topBar;
    engine::Handle<engine::UiImage> backBtImg;
    engine::Handle<engine::UiImage> tip;
    engine::Handle<engine::Text> tipText;
    engine::Handle<engine::UiImage> topPatchImg;
    engine::Handle<engine::UiImage> bottomPatchImg;
    engine::Handle<engine::UiImage> paletteBgImg;
    engine::Handle<engine::UiImage> skipBtImg;
    engine::Handle<engine::Button> skipBtn;
    engine::Handle<engine::Object> bombBGTf;

private:
    void InitDatas();
    void AwakePowerups(engine::Object& view);
    void SubscribePowerups();
    void UnsubscribePowerups();
    [[nodiscard]] bool HasBoard() const override { return cmc.Get() != nullptr; }
    void RequestHelp() override;
    [[nodiscard]] std::string ToolsPageName() const override { return std::string(Name()); }
    [[nodiscard]] std::uint64_t ToolsPageSerial() const override { return Serial(); }
    static engine::Task<> LeaveAfterError(std::string name, std::uint64_t serial, std::string picture);
    [[nodiscard]] engine::Button* ButtonAt(std::string_view path) const;
    void Bind(std::string_view path, std::function<void()> click);
};
