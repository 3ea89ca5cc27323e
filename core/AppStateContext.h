#pragma once
// The main scene's anchors: the game root that managers are created under, and the UI root that
// components building their own views hang them from.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace ApplicationState {

class AppStateContext final : public engine::Component {
public:
    // Null before the main scene's context is made, and again once it is destroyed.
    [[nodiscard]] static AppStateContext* Instance();
    [[nodiscard]] static engine::Object* GameRoot();

    // Called once by the UI root when its canvas tree is built.
    void SetUIRoot(engine::Object* root) { uiRoot = engine::Handle<engine::Object>(root); }
    [[nodiscard]] engine::Object* UIRootObject() const { return uiRoot.Get(); }

    engine::Handle<engine::Object> uiRoot;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The boot scene's only component: it loads the main scene.
class Preboot final : public engine::Component {
public:
    static constexpr const char* kMainSceneName = "NewScene";

protected:
    void Start() override;
};

}  // namespace ApplicationState
