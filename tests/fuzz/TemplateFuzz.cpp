// JSON templates: any text that parses is validated and, when valid, built into a world with one
// registered component type; nesting depth and bad fields are refused as errors.
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
class Probe : public engine::Component {
public:
    std::string text;
    float size = 0.0f;
    void SetText(std::string value) { text = std::move(value); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    static const bool registered = [] {
        engine::TypeRegistry::Instance()
            .Register<Probe>("Probe")
            .Property("text", &Probe::SetText)
            .Field("size", &Probe::size);
        return true;
    }();
    (void)registered;
    const auto json = engine::Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return 0;
    if (!engine::Templates::Validate(json)) return 0;
    engine::World world;
    (void)engine::Templates::Build(world, json);
    return 0;
}
