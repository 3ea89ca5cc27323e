/*
 * Carries the answer callback to the dialog as page data: Ask wraps it, InitData copies it into
 * the page, and a Yes or No click passes it through Answer, which destroys the page before calling
 * it.
 */
#include "data/account/UIAccountSwitchConfirm.h"

#include <utility>

namespace {
struct SwitchQuestionData {
    std::function<void(bool)> answer;
};
}  // namespace

void UIAccountSwitchConfirm::Ask(std::function<void(bool)> answer) {
    UIPage::ShowPage<UIAccountSwitchConfirm>(SwitchQuestionData{std::move(answer)});
}

void UIAccountSwitchConfirm::InitData() {
    SetContent(LocalText(kQuestionTextId));
    // Page data of another type gives a null pointer here; m_answer then stays empty and a click
    // only closes the page.
    if (const auto* question = std::any_cast<SwitchQuestionData>(&data())) m_answer = question->answer;
}

void UIAccountSwitchConfirm::Answer(bool confirmed) {
    // Taken first: destroying the page ends this object's life, not the answer's.
    std::function<void(bool)> answer = std::exchange(m_answer, nullptr);
    DestroyPage();
    if (answer) answer(confirmed);
}
