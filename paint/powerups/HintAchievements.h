#pragma once
// What a used hint asks of the achievements (FruitionDataManager.UpdateFruitionTipMaster), after the
// hints-used count has grown: rewards' module provides it; without it a hint counts for nothing more.

// answered by rewards/: HintAchievements
class HintAchievements {
public:
    virtual ~HintAchievements() = default;
    virtual void UpdateFruitionTipMaster() = 0;
};
