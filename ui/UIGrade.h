#pragma once
// The rating prompt: one to five stars; a rating above the threshold opens the app's store page,
// any rating ends the prompt for good, and "later" lets the next rule entry bring it back.

#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Object;
class Text;
class UiImage;
}  // namespace engine

class UIGrade final : public UIPage, public BackKeyTarget {
public:
    static constexpr int kTitleText = 243;
    static constexpr int kLaterText = 244;
    // The global configuration entry that replaces the star threshold.
    static constexpr int kStarThresholdConfigId = 28;
    // Beyond any rule list: a rated prompt never returns.
    static constexpr int kAnsweredGradeIndex = 100;
    static constexpr double kHideDelaySeconds = 0.5;

    static constexpr engine::Color defaultColor{52 / 255.0f, 52 / 255.0f, 52 / 255.0f, 1.0f};
    static constexpr engine::Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};

    UIGrade();

    // CommonUtil.TryAskAppReview: shows the prompt when the completed count reached the current
    // rule entry and no rating was given yet (the completion page calls it).
    static void TryAskAppReview();

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    void OnBtnStarClick(int starIndex);
    void OnClose();
    // The back key closes the prompt as its "later" button does, so its rule moves on.
    Outcome OnBackKey() override {
        OnClose();
        return Outcome::Removed;
    }

    [[nodiscard]] int starLevel() const { return m_starLevel; }

    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Object> btnCancel;
    engine::Handle<engine::Text> textLater;
    engine::Handle<engine::Object> contentTf;
    engine::Handle<engine::Object> starsTf;
    std::vector<engine::Handle<engine::UiImage>> starsImgs;

private:
    int m_starLevel = 0;
};
