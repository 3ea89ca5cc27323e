#pragma once
// The two views of the player's social account: the queued popup shown on an account conflict
// (trigger "1": sign in again, or leave the app) and after an account switch (trigger "2": who
// played before and who plays now), and My Work's cell that says which account is bound.

#include "ui/PopUpManager.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scroller/Scroller.h"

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

class UIPlayerInfoCellView final : public engine::CellView {
public:
    static constexpr std::string_view kTemplate = "UI/Prefabs/UIPlayerInfoCellView";
    static constexpr int kBoundTextId = 289;
    static constexpr int kNoAccountTextId = 291;

    // Raised when the player's social display name changes (the social sign-in's refresh).
    static engine::Event<>& UserInfoChanged();

    void InitData();
    void RefreshUserInfo();

    engine::Handle<engine::Text> stateText;

protected:
    void Awake() override;
};

// C#-style placeholders of a language text: "{0}" and "{1}" replaced by the arguments.
[[nodiscard]] std::string FillPlaceholders(std::string text, std::initializer_list<std::string_view> values);

void RegisterAccountViewTypes();
