#pragma once
// The queued popup of the player's social account, shown on an account conflict (trigger "1":
// sign in again, or quit the game) and after an account switch (trigger "2": who played before
// and who plays now).

#include "ui/PopUpManager.h"

#include "engine/core/Handle.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {
class Object;
class Text;
}  // namespace engine

class UISocialPopup final : public PopUpBase {
public:
    static constexpr int kConflictTextId = 281;
    static constexpr int kSignInAgainTextId = 282;
    static constexpr int kSwitchedTextId = 286;
    static constexpr int kHintTextId = 287;
    static constexpr float kSwitchedLineY = -180.0f;

    // Starts the account again with a social id; the account layer installs it (data's module).
    // answered by data/: UISocialPopup::startAccount
    static inline std::function<void(const std::string& socialId)> startAccount;

    void SetPopupUI(const PopUpTrigger& type) override;
    void OnFuncClick();
    void OnExitClick();

    engine::Handle<engine::Object> btnReFunc;
    engine::Handle<engine::Object> btnExit;
    engine::Handle<engine::Object> lineRT;
    engine::Handle<engine::Text> content;
    engine::Handle<engine::Text> funcText;
    engine::Handle<engine::Text> hintText;
    int _type = 0;

protected:
    void Awake() override;
};

// C#-style placeholders of a language text: "{0}" and "{1}" replaced by the arguments.
[[nodiscard]] std::string FillPlaceholders(std::string text, std::initializer_list<std::string_view> values);
