#pragma once
// The picture action popup: a picture's thumbnail over the current page with the actions on it:
// continue an unfinished picture, restart it from an empty canvas, delete it from the player's
// work, save or share a finished one; it plays a finished picture's effect layers and shows its
// like badge. Restart and delete go through the shared confirm dialog, which calls back here.
// The theme variant derives from it and overrides the virtual operations.

#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "core/CardVO.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

class CardMaskController;
class LoadingChecker;
namespace engine {
class Object;
class RawImage;
class RectTransform;
}  // namespace engine

class UIPictureSelection : public UIPage, public PictureActionPopup {
public:
    static constexpr int kContinueTextId = 9;
    static constexpr std::string_view kLikeBadgeTemplate = "UI/Prefabs/GiveLike";

    UIPictureSelection();
    // The theme popup's page class.
    explicit UIPictureSelection(std::string_view className);

    engine::Handle<engine::Object> targetOb;
    CardMaskController* cmc = nullptr;
    engine::Handle<engine::RawImage> thuRawImage;
    LoadingChecker* lc = nullptr;
    engine::Handle<engine::Object> thuBgTrans;
    engine::Handle<engine::Object> bottomBg;
    engine::Handle<engine::Object> continueBtTrans;
    engine::Handle<engine::Object> restartBtTrans;
    engine::Handle<engine::Object> deleteBtTrans;
    engine::Handle<engine::Object> saveBtTrans;
    engine::Handle<engine::Object> shareBtTrans;
    std::string cardId;
    CardPtr cVO;
    bool haveSkiped = false;
    engine::Handle<engine::Object> _uiLikeInfo;
    // Where the like badge of the current show sits.
    engine::Vector3 likeBadgePosition{};

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    virtual void InitDatas();
    virtual void OnContinueBtClick();
    virtual void OnRestartBtClick();
    void ResatrtPicture(std::function<void()> action) override;
    virtual void OnDeleteBtClick();
    void DeletePicture(std::function<void()> action) override;
    // Removes exactly the picture's own progress: its coloured thumbnail, its fill record, its
    // progress value, its place in the painted and completed lists and its progress-reward flags.
    virtual void CleanData(bool isRestart);

    void OnClose();
    void ShowPaint();
    void OnSaveBtClick();
    void OnShareBtClick();
    void SetLikeInfo();
    void InitEffectLayers(const std::string& effects);
    [[nodiscard]] bool IsCardGot() const;
    void SkipAnimation() {}

    // Shows or hides a view object only when its state differs; a missing object is ignored.
    static void SetButtonShown(const engine::Handle<engine::Object>& button, bool shown);

private:
    [[nodiscard]] bool SendsToClimbTower() const;
    void Share(int type);
};
