#pragma once
// My Work's player cell: whether a social account is bound and, if so, its display name. The list
// makes it with Make(), which adds this component to the template's view.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scroller/Scroller.h"

#include <string_view>

namespace engine {
class Object;
class Text;
class World;
}  // namespace engine

class UIPlayerInfoCellView final : public engine::CellView {
public:
    static constexpr std::string_view kTemplate = "UI/Prefabs/UIPlayerInfoCellView";
    static constexpr int kBoundTextId = 289;
    static constexpr int kNoAccountTextId = 291;

    // Raised when the player's social display name changes (the social sign-in's refresh).
    static engine::Event<>& UserInfoChanged();

    // The template's view under parent with this component on it; null when the template is missing.
    static UIPlayerInfoCellView* Make(engine::World& world, engine::Object* parent = nullptr);

    void InitData();
    void RefreshUserInfo();

    engine::Handle<engine::Text> stateText;

protected:
    void Awake() override;
};
