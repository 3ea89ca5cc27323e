#pragma once
// The leave popup: the first time a player with no completed picture leaves a painting page by
// back, this popup is queued in place of leaving. It shows the reward picture of achievement
// "130" and offers to keep painting or to leave; once shown it is never queued again.

#include "ui/PopUpManager.h"

#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Ui.h"

#include <memory>
#include <string>
#include <string_view>

class TextureAssetHelper;
// Declared here, not included: the canvas header, beside which the popup is registered, declares
// the record header's fill kinds again.
struct CardVO;
using CardPtr = std::shared_ptr<CardVO>;

class UIDetainmentPopup final : public PopUpBase {
public:
    static constexpr std::string_view kRewardAchievement = "130";
    static constexpr int kTitleText = 241;
    static constexpr int kLeaveText = 242;
    static constexpr int kContinueText = 9;
    static constexpr float kPictureScale = 873.0f / 1020.0f;

    // Queues the popup in place of leaving when the player has not seen it and has no completed
    // picture; true when it was queued (the page then stays).
    static bool QueueOnLeave(bool hasCompletedPicture);
    // The same, for the player as the saved state knows them: what both painting pages' back
    // buttons ask.
    static bool QueueOnLeave();
    // The reward picture of achievement "130"; empty when the achievement is not in the data.
    [[nodiscard]] static std::string RewardPictureId();

    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    void OnClickContinue() { OnClose(); }
    void OnClickLeave();
    void OnClose();

    CardPtr card;
    engine::Handle<engine::RawImage> imgPicSmall;
    engine::Handle<TextureAssetHelper> tah;
    engine::TaskHandle curCour;

protected:
    void Awake() override;

private:
    void OnThumbnailFailed(std::string textureId, engine::RawImage* target, bool autoNativeSize);
    void AddEffectLayers();
    void StopLoading();
};
