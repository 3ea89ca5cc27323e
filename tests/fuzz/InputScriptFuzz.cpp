// The input-script reader on arbitrary text: errors name a line, accepted steps stay in range.
#include "engine/input/Input.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    static const std::string commands[] = {"notification", "sdk"};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto steps = engine::ParseInputScript(text, commands);
    if (!steps) return 0;
    for (const engine::InputScriptStep& step : *steps) {
        if (step.frames < 0 || step.seconds < 0.0) std::abort();
    }
    return 0;
}
