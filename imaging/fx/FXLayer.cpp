/*
 * Turns a comma-separated list of effect numbers into particle objects placed in front of a
 * picture. AppendFXLayer stores the scale, flags and spawn parent in members, splits the list and
 * starts one task per entry. Each SpawnFX task reads those members when its body runs, so they
 * must be set before the tasks start. Entries that fail to parse or have no template are logged
 * and skipped without affecting the others.
 */
#include "imaging/fx/FXLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/fx/Fx.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"

#include <charconv>

namespace {

// Ordered by FXLayerType, with value 1 at index 0, so reordering the names changes which effect a
// number selects.
constexpr std::string_view kTemplateNames[] = {"caihong_fx", "feng_fx",   "huaban_fx",  "rain_fx",
                                               "shedeng_fx", "xuehua_fx", "xingxing_fx"};

// The layer of the host, so that the camera that draws the picture draws its effects too.
void SetLayerRecursively(engine::Object& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children())
        SetLayerRecursively(child->GetObject(), layer);
}

}  // namespace

void FXLayer::AppendFXLayer(const std::string& layers, int showWidth, int showHeight, bool adjust,
                            bool isPopup) {
    // Width only selects the rect form, while height alone sets the scale: 510 by 510 gives 510 /
    // 1020 = 0.5, and 860 by 1865 gives 1.0.
    isRect = showWidth != showHeight;
    const int baseHeight = isRect ? BASE_HEIGHT_RECT : BASE_HEIGHT;
    heightScale = static_cast<float>(showHeight) / static_cast<float>(baseHeight);
    adjustLayers = adjust;
    isPopupUI = isPopup;
    // Points the spawn parent back at the host, replacing one made earlier by SpawnFXParent.
    TansParent = GetTransform();
    fxlayers.clear();
    size_t start = 0;
    // Empty pieces are kept: "1,,3" gives three entries, so 3 has position 2, and an empty list
    // gives one empty entry that SpawnFX rejects.
    while (true) {
        const size_t comma = layers.find(',', start);
        fxlayers.push_back(
            layers.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    StopSpawnTasks();
    for (size_t i = 0; i < fxlayers.size(); ++i)
        spawnTasks.push_back(StartTask(SpawnFX(static_cast<int>(i), fxlayers[i])));
}

void FXLayer::StopSpawnTasks() {
    for (engine::TaskHandle& task : spawnTasks) {
        if (task.IsRunning()) task.Stop();
    }
}

std::string FXLayer::GetFXLayerTemplateNameByType(FXLayerType type) const {
    const int value = static_cast<int>(type);
    std::string name;
    if (value >= 1 && value <= 7) name = kTemplateNames[value - 1];
    if (isRect) name += "_rect";
    return name;
}

std::string FXLayer::GetFXPath(std::string_view name) { return std::string(kPathPrefix) + std::string(name); }

void FXLayer::SpawnFXParent() {
    engine::Transform* host = GetTransform();
    engine::Transform* parent = host ? host->Parent() : nullptr;
    float z = 0.0f;
    if (parent) {
        for (engine::Transform* child : parent->Children()) z = std::min(z, child->LocalPosition().z);
    }
    engine::World& world = GetObject()->GetWorld();
    engine::Object& fxParent = world.CreateObject("FxParent", parent ? &parent->GetObject() : nullptr);
    fxParent.GetTransform().SetLocalPosition({0.0f, 0.0f, z});
    TansParent = &fxParent.GetTransform();
}

// The entry is taken by value so that the coroutine frame owns its text even if fxlayers is
// refilled later.
engine::Task<> FXLayer::SpawnFX(int position, std::string entry) {
    int type = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), type);
    // The whole entry must be consumed, so "3x" is refused, and so is " 2" because from_chars
    // skips no leading spaces.
    if (error != std::errc() || end != entry.data() + entry.size()) {
        engine::Log::Error("fx layer entry \"{}\" is not a whole number", entry);
        co_return;
    }
    const std::string path = GetFXPath(GetFXLayerTemplateNameByType(static_cast<FXLayerType>(type)));
    if (!TansParent || !engine::Resources::Exists(path, engine::ResourceKind::Template)) {
        engine::Log::Error("fx prefab is null.");
        co_return;
    }
    engine::Object* effect =
        engine::Templates::Instantiate(GetObject()->GetWorld(), path, &TansParent->GetObject());
    if (!effect) {
        engine::Log::Error("fx prefab is null.");
        co_return;
    }
    SetLayerRecursively(*effect, GetObject()->Layer());
    engine::Transform& placed = effect->GetTransform();
    // Later entries sit further forward: position 0 lands at z -1.0 and position 3 at -1.3.
    placed.SetLocalPosition({0.0f, 0.0f, -0.1f * static_cast<float>(position) - 1.0f});
    placed.SetLocalScale({heightScale, heightScale, heightScale});
    if (adjustLayers) {
        engine::SetEmittersSorting(*effect, "Default");
        engine::SetMasksFrontLayer(*effect, "UI");
    }
    if (isPopupUI) engine::SetEmittersSortingOrder(*effect, 600);
    effect->AddComponent<SelfDestroyOnDisable>();
}

// Disabling the layer removes this component only, whereas SelfDestroyOnDisable removes the whole
// effect object.
void FXLayer::OnDisable() {
    if (engine::World* world = GetWorld()) world->Destroy(*this);
}

void SelfDestroyOnDisable::OnDisable() {
    if (engine::Object* object = GetObject()) object->GetWorld().Destroy(*object);
}

void SelfDestory::OnDisable() {
    if (engine::World* world = GetWorld()) world->Destroy(*this);
}

void RegisterFXLayerTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<FXLayer>("FXLayer");
    types.Register<SelfDestroyOnDisable>("SelfDestroyOnDisable");
    types.Register<SelfDestory>("SelfDestory");
    types.Register<FXLayerSpawner>("FXLayerSpawner");
}
