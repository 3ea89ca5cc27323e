#pragma once
// The question before an account switch wipes this device's progress: Yes goes on with the
// switch, No keeps the progress and returns to the previous account.

#include "ui/Dialogs.h"

#include <functional>

class UIAccountSwitchConfirm final : public BasePopWindow {
public:
    static constexpr int kQuestionTextId = 288;

    // Shows the dialog; answer is called once with the player's choice.
    static void Ask(std::function<void(bool)> answer);

    void InitData() override;
    void OnYesBtClick() override { Answer(true); }
    void OnNoBtClick() override { Answer(false); }

private:
    void Answer(bool confirmed);
    std::function<void(bool)> m_answer;
};
