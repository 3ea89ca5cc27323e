#pragma once
// The paint-progress gift popup (queued popup type PaintProgressReward, payload: the progress step
// as a decimal fraction in [0, 1)). Its reward button plays the paint-progress video through the
// painting page; it locks the painting camera while it is up.

#include "ui/PopUpManager.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <optional>
#include <string>
#include <string_view>

class UIProgressRewardPopup final : public PopUpBase {
public:
    // Text ids: the description (with "{0}" for the percentage) and the reward button.
    static constexpr int kDescribeText = 229;
    static constexpr int kRewardText = 213;
    static constexpr float kScaleInSeconds = 0.5f;

    void SetPopupUI(const PopUpTrigger& popupInfoID) override;
    void OnClickClose();

    [[nodiscard]] float Progress() const { return progress; }
    // The payload as a fraction, nullopt when it is no number or outside [0, 1).
    [[nodiscard]] static std::optional<float> ParseProgress(const PopUpTrigger& payload);
    // Text 229 with the whole percentage and "%" in place of "{0}".
    [[nodiscard]] static std::string DescribeText(std::string_view format, float progress);

protected:
    void Awake() override;
    // However the popup goes (the back key closes it through the queue), the camera is unlocked.
    void OnDestroy() override;

private:
    void OnClickReward();
    void SetButtonsEnabled(bool enabled);

    engine::Handle<engine::Object> contentTfs;
    engine::Handle<engine::Button> btnReward;
    engine::Handle<engine::Text> textReward;
    engine::Handle<engine::Text> textDescribe;
    engine::Handle<engine::Button> btnClose;
    float progress = 0.0f;
    bool m_cameraLocked = false;
};
