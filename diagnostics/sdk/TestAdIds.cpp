/*
 * Fills the test ids from scene data and finds them for a panel by walking up the object tree.
 */
#include "diagnostics/sdk/TestAdIds.h"

#include "engine/core/Log.h"
#include "engine/resources/TypeRegistry.h"

namespace {

// Builds one reader for whichever id the member pointer selects. JSON that is not a string returns
// an error and leaves the field as it was.
std::function<engine::Status(TestAdIds&, const engine::Json&, engine::TemplateContext&)> IdText(
    std::string AdTestIds::*field) {
    return [field](TestAdIds& holder, const engine::Json& json, engine::TemplateContext&) -> engine::Status {
        if (!json.is_string()) return engine::Error("expected a text");
        holder.ids.*field = json.get<std::string>();
        return {};
    };
}

}  // namespace

void TestAdIds::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<TestAdIds>("TestAdIds")
        .Custom("appKey", IdText(&AdTestIds::appKey))
        .Custom("interstitialUnitId", IdText(&AdTestIds::interstitialUnitId))
        .Custom("rewardedUnitId", IdText(&AdTestIds::rewardedUnitId))
        .Custom("bannerUnitId", IdText(&AdTestIds::bannerUnitId));
}

AdTestIds TestAdIds::Of(const engine::Object& node) {
    // The node itself is tried first, so a holder lower in the tree hides one above it. The ids
    // are returned as a copy.
    for (const engine::Object* at = &node; at; at = at->Parent())
        if (const auto* holder = at->GetComponent<TestAdIds>()) return holder->ids;
    engine::Log::Error("'{}': no test ad ids in the scene", node.Name());
    return {};
}
