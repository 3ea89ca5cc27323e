#pragma once
// Effect layers over a picture shown large: a comma-separated list of effect types becomes
// particle effect objects under the widget that shows the picture, each at its own depth and
// scaled to the widget's height. The effects are the templates "LayerFXPrefabs/<name>" (the
// "<name>_rect" form for a view that is not square).

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

enum class FXLayerType { Rainbow = 1, Wind = 2, Petal = 3, Rain = 4, Spotlight = 5, Snow = 6, Star = 7 };

class FXLayer : public engine::Component {
public:
    static constexpr int BASE_WIDTH = 1020;
    static constexpr int BASE_HEIGHT = 1020;
    static constexpr int BASE_WIDTH_RECT = 860;
    static constexpr int BASE_HEIGHT_RECT = 1865;
    static constexpr std::string_view kPathPrefix = "LayerFXPrefabs/";

    std::vector<std::string> fxlayers;
    engine::Transform* TansParent = nullptr;
    float heightScale = 1.0f;
    bool isRect = false;
    bool adjustLayers = false;
    bool isPopupUI = false;
    std::vector<engine::TaskHandle> spawnTasks;

    // Spawns the effects of `layers` over the host; effects of earlier calls stay.
    void AppendFXLayer(const std::string& layers, int showWidth, int showHeight, bool adjust, bool isPopup);
    // Stops the spawn tasks still pending; the list keeps them.
    void StopSpawnTasks();
    // Empty for a type outside 1..7 ("_rect" appended to it all the same for a non-square view).
    [[nodiscard]] std::string GetFXLayerTemplateNameByType(FXLayerType type) const;
    [[nodiscard]] static std::string GetFXPath(std::string_view name);
    // An empty "FxParent" under the host's parent, at the front-most depth of that parent's
    // children (never behind 0), made the spawn parent.
    void SpawnFXParent();

protected:
    void OnDisable() override;

private:
    engine::Task<> SpawnFX(int position, std::string entry);
};

// Removes its effect object when the effect is hidden.
class SelfDestroyOnDisable : public engine::Component {
protected:
    void OnDisable() override;
};

// Removes itself (the component) when disabled.
class SelfDestory : public engine::Component {
protected:
    void OnDisable() override;
};

class FXLayerSpawner : public engine::Component {
public:
    void SpawnFX() {}
};

// Makes the effect components known to templates.
void RegisterFXLayerTypes();
