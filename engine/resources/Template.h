#pragma once
// Templates: JSON object trees (names, active flags, layers, transforms, components and their
// properties, children) instantiated as fresh copies with "(Clone)" appended to the root's name.
// Scenes use the same node format. The format is described in docs/templates.md.

#include "engine/core/World.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TemplateContext {
public:
    explicit TemplateContext(Object& root) : m_root(&root) {}

    [[nodiscard]] Object& Root() const { return *m_root; }
    // Runs once the whole tree exists: `path` is relative to the template root ("" is the root).
    void ResolveLater(std::string path, std::function<void(Object*)> apply);
    void RunDeferred();

private:
    Object* m_root;
    std::vector<std::pair<std::string, std::function<void(Object*)>>> m_deferred;
};

namespace Templates {

// Builds a node (and its children) under `parent`. Awake runs for everything before it returns.
Result<Object*> Build(World& world, const Json& node, Object* parent = nullptr);
// Instantiates the template at a resource path; a missing or broken template logs an error and
// gives null.
Object* Instantiate(World& world, std::string_view path, Object* parent = nullptr);
// Every component type and property known, every field well formed.
Status Validate(const Json& node);
// A scene file {"objects": [node, ...]} registered as a scene of the world.
void RegisterJsonScene(World& world, std::string sceneName, std::string resourcePath);

}  // namespace Templates
}  // namespace engine
