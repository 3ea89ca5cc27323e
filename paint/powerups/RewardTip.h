#pragma once
// The two timers that nudge the player toward a hint. Neither draws: each raises a class-wide event
// that the painting page answers. RewardTip: while hints are owned, a pause after the last fill or
// palette tap makes the hint button wiggle for a while. DoubleRewardTip: below the daily limit, a
// pause brings up the offer of two hints for one video. Both start blocked until the page releases
// them. DeliverManager: the ids of pictures changed by painting in this run.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class RewardTip final : public engine::Component {
public:
    static inline engine::Event<bool> OnUpdateSingleTipUI;

    bool isInterAdPlay = true;
    bool canBeNext = true;

    void SetInterAdStatus(bool status) { isInterAdPlay = status; }
    void SetCanBeNext(bool isCan) { canBeNext = isCan; }
    void ClickSingleTip();
    void OnClickImg();
    void OnCancelRewardTip() { CancelInvoke(); }
    void CancelOpenSingleRewardTip() { CancelInvoke("OpenSingleRewardTip"); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OpenSingleRewardTip();
    void InvokeStopAnimation();
    void PauseShowSingleReward();
};

class DoubleRewardTip final : public engine::Component {
public:
    static inline engine::Event<bool> OnUpdateTipUI;
    // Offers taken today, the daily limit, a video can be shown.
    static inline engine::Event<int, int, bool> CurrentState;

    float dtDuration = 10.0f;
    bool isInterAdPlay = true;
    bool canBeNext = true;

    void SetInterAdStatus(bool status);
    void SetCanBeNext(bool isCan) { canBeNext = isCan; }
    void OnClickImg();
    void UnClickDoubleReward();
    void OnCancelRewardTip();
    // Waits the delay on scaled time, then runs the action when there is one.
    void WaitForDo(float delay, std::function<void()> action);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] static bool VideoAvailable();
    bool m_subscribed = false;
};

class DeliverManager final : public engine::Component {
public:
    [[nodiscard]] static DeliverManager* Instance() { return s_instance; }
    void PictureChanged(std::string_view id);
    [[nodiscard]] bool NeedRefresh(std::string_view id) const;
    void RemoveChangeTag(std::string_view id);
    [[nodiscard]] const std::vector<std::string>& changedPic() const { return m_changed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline DeliverManager* s_instance = nullptr;
    std::vector<std::string> m_changed;
};
