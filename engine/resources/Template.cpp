/*
 * Builds trees of objects from JSON nodes. Build validates the whole tree first, then BuildNode
 * creates each parent before its children while one TemplateContext, shared by the tree, collects
 * references to resolve once every node exists. If a step fails, Build destroys the partly built
 * root and returns the error. Instantiate and the scene loader fetch their JSON through Resources
 * and hand it to Build.
 */
#include "engine/resources/Template.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Validation rejects a field that is not listed here, so a new one read by BuildNode or
// ApplyNodeFields must be added as well.
constexpr const char* kNodeKeys[] = {"name",     "active", "layer",      "tag",     "position",
                                     "rotation", "scale",  "components", "children"};

bool IsNodeKey(std::string_view key) {
    for (const char* known : kNodeKeys)
        if (key == known) return true;
    return false;
}

// Checks names only: the type must be registered and each property known to it. A value of the
// wrong form is reported later, when the property's setter runs during the build.
Status ValidateComponent(const Json& component) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
        return Error("a component needs a \"type\" text");
    const std::string type = component["type"].get<std::string>();
    const ComponentType* known = TypeRegistry::Instance().Find(type);
    if (!known) return Error("unknown component type '" + type + "'");
    for (const auto& [key, value] : component.items()) {
        if (key == "type" || key == "enabled") continue;
        if (known->properties.find(key) == known->properties.end())
            return Error("unknown property '" + key + "' of " + type);
    }
    return {};
}

// A field that is absent leaves the object as it was created. The first bad field stops the work
// with earlier ones already applied, which is fine because Build then discards the tree.
Status ApplyNodeFields(Object& object, const Json& node) {
    if (node.contains("active")) {
        auto active = FromJson<bool>(node["active"]);
        if (!active) return Error("active: " + active.GetError().Message());
        object.SetActive(*active);
    }
    if (node.contains("layer")) {
        auto layer = FromJson<int>(node["layer"]);
        if (!layer) return Error("layer: " + layer.GetError().Message());
        object.SetLayer(*layer);
    }
    if (node.contains("tag")) {
        auto tag = FromJson<std::string>(node["tag"]);
        if (!tag) return Error("tag: " + tag.GetError().Message());
        object.SetTag(*tag);
    }
    Transform& transform = object.GetTransform();
    if (node.contains("position")) {
        auto position = FromJson<Vector3>(node["position"]);
        if (!position) return Error("position: " + position.GetError().Message());
        transform.SetLocalPosition(*position);
    }
    if (node.contains("rotation")) {
        auto rotation = FromJson<Vector3>(node["rotation"]);
        if (!rotation) return Error("rotation: " + rotation.GetError().Message());
        transform.SetLocalEulerAngles(*rotation);
    }
    if (node.contains("scale")) {
        auto scale = FromJson<Vector3>(node["scale"]);
        if (!scale) return Error("scale: " + scale.GetError().Message());
        transform.SetLocalScale(*scale);
    }
    return {};
}

// A null context marks the root call. The root then lends its own context to all descendants, so
// deferred paths start at the root whichever node asked for them.
Status BuildNode(World& world, const Json& node, Object* parent, TemplateContext* context, Object** out) {
    if (!node.is_object()) return Error("a node must be an object");
    const std::string name =
        node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    // The object is handed out right after creation, so Build can destroy it when a later step
    // fails.
    Object& object = world.CreateObject(name, parent);
    *out = &object;
    TemplateContext ownContext(object);
    TemplateContext& active = context ? *context : ownContext;
    // Fields are applied before components, so a component is created on an object that already
    // has its layer, tag and transform.
    if (Status fields = ApplyNodeFields(object, node); !fields)
        return Error("'" + name + "': " + fields.GetError().Message());
    if (node.contains("components")) {
        for (const Json& component : node["components"]) {
            // The lookups below use the results of find without testing them; this check
            // guarantees that the type and its properties exist.
            if (Status valid = ValidateComponent(component); !valid)
                return Error("'" + name + "': " + valid.GetError().Message());
            const ComponentType& type = *TypeRegistry::Instance().Find(component["type"].get<std::string>());
            Component& created = type.create(object);
            for (const auto& [key, value] : component.items()) {
                if (key == "type") continue;
                if (key == "enabled") {
                    // A value that is not a boolean is passed over, leaving the state that
                    // creation gave the component.
                    if (value.is_boolean()) created.SetEnabled(value.get<bool>());
                    continue;
                }
                Status set = type.properties.find(key)->second(created, value, active);
                if (!set)
                    return Error("'" + name + "' " + type.name + "." + key + ": " + set.GetError().Message());
            }
        }
    }
    if (node.contains("children")) {
        for (const Json& child : node["children"]) {
            // Only fills the out parameter. The child already hangs under this object, and Build
            // needs just the root for cleanup.
            Object* built = nullptr;
            if (Status status = BuildNode(world, child, &object, &active, &built); !status) return status;
        }
    }
    // Only the root call resolves references, after all children are built, so a path may name a
    // node that comes later in the JSON. A failed build returns earlier and never runs them.
    if (!context) ownContext.RunDeferred();
    return {};
}

}  // namespace

void TemplateContext::ResolveLater(std::string path, std::function<void(Object*)> apply) {
    m_deferred.emplace_back(std::move(path), std::move(apply));
}

void TemplateContext::RunDeferred() {
    // The list is moved out before the loop, so a callback that calls ResolveLater adds to a new
    // list instead of changing the one being walked. Such additions wait for another RunDeferred.
    auto deferred = std::move(m_deferred);
    m_deferred.clear();
    for (auto& [path, apply] : deferred) {
        // An empty path means the root itself.
        Object* target = path.empty() ? m_root : m_root->FindChild(path);
        if (!target) Log::EngineError("template '{}': no node at '{}'", m_root->Name(), path);
        // Called even when no node was found, so callbacks must accept null.
        apply(target);
    }
}

namespace {
// Deeper trees than any page needs would run the recursive walks out of stack.
constexpr int kMaxTemplateDepth = 128;

// The root counts as depth 1, so 128 levels pass and the 129th is refused. As Build validates
// first, this also bounds the recursion in BuildNode.
Status ValidateAt(const Json& node, int depth) {
    if (depth > kMaxTemplateDepth)
        return Error("nodes are nested deeper than " + std::to_string(kMaxTemplateDepth));
    if (!node.is_object()) return Error("a node must be an object");
    for (const auto& [key, value] : node.items())
        if (!IsNodeKey(key)) return Error("unknown node field '" + key + "'");
    if (node.contains("components")) {
        if (!node["components"].is_array()) return Error("components must be an array");
        for (const Json& component : node["components"])
            if (Status valid = ValidateComponent(component); !valid) return valid;
    }
    // The field may be left out, but if present it must be an array; null is refused.
    if (node.contains("children")) {
        if (!node["children"].is_array()) return Error("children must be an array");
        for (const Json& child : node["children"])
            if (Status valid = ValidateAt(child, depth + 1); !valid) return valid;
    }
    return {};
}
}  // namespace

Status Templates::Validate(const Json& node) { return ValidateAt(node, 1); }

Result<Object*> Templates::Build(World& world, const Json& node, Object* parent) {
    if (Status valid = Validate(node); !valid) return valid.GetError();
    // Stays in scope until Build returns, so it spans both the building and the cleanup after a
    // failure.
    World::AwakeBatch batch(world);
    Object* root = nullptr;
    Status built = BuildNode(world, node, parent, nullptr, &root);
    if (!built) {
        // The root is still null if building failed before the first object was created.
        if (root) world.DestroyImmediate(*root);
        return built.GetError();
    }
    return root;
}

Object* Templates::Instantiate(World& world, std::string_view path, Object* parent) {
    std::optional<Json> node = Resources::LoadJson(path);
    if (!node) return nullptr;
    Result<Object*> built = Build(world, *node, parent);
    if (!built) {
        Log::EngineError("template '{}': {}", path, built.GetError().Message());
        return nullptr;
    }
    Object* root = *built;
    // Like a file-based prefab, an unnamed root takes the template's own name.
    if (root->Name().empty()) root->SetName(std::string(path.substr(path.rfind('/') + 1)));
    // An unnamed root from "UI/Prefabs/UIMainMenu" ends as "UIMainMenu(Clone)". Without a slash,
    // rfind gives npos, and adding 1 wraps to 0, so the whole path is the name. Deferred callbacks
    // have already run by now and saw the name from the JSON.
    root->SetName(root->Name() + "(Clone)");
    return root;
}

void Templates::RegisterJsonScene(World& world, std::string sceneName, std::string resourcePath) {
    // The path is captured by value because the function outlives this call. The JSON is loaded
    // when the scene function runs, not at registration.
    world.RegisterScene(std::move(sceneName), [resourcePath](World& target) {
        std::optional<Json> scene = Resources::LoadJson(resourcePath);
        if (!scene || !scene->contains("objects") || !(*scene)["objects"].is_array()) {
            Log::EngineError("scene '{}' has no \"objects\" array", resourcePath);
            return;
        }
        for (const Json& node : (*scene)["objects"]) {
            // Each entry is built on its own: a bad one is logged and the rest still appear.
            // Deferred paths are looked up from that entry's own root.
            Result<Object*> built = Build(target, node);
            if (!built) Log::EngineError("scene '{}': {}", resourcePath, built.GetError().Message());
        }
    });
}

}  // namespace engine
