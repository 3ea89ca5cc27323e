// Layout and glyph-atlas cost of a long mixed text: the first layout rasterises every glyph, later
// ones only look them up.

#include "engine/text/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times the layout of one multilingual string in two benchmarks that differ in the atlas's
// lifetime: a new atlas in each iteration, or one filled before timing starts. Font chain, style
// and box are the same in both, so the gap between them is the cost of filling the atlas.
std::string LongText() {
    const std::string words[] = {"Colour ",    "by ",      "number ",     "数字填色 ",
                                 "Раскраска ", "التلوين ", "<b>bold</b> "};
    std::string text;
    // The limit counts UTF-8 bytes, not characters; whole words are added, so no character is
    // split.
    for (int i = 0; text.size() < 2000; ++i) text += words[i % 7];
    return text;
}

void BM_LayoutColdAtlas(benchmark::State& state) {
    auto fonts = engine::FontChain::Default();
    const std::string text = LongText();
    engine::TextStyle style;
    style.fontSize = 28;
    for (auto _ : state) {
        // The atlas's construction and destruction are timed too.
        engine::GlyphAtlas atlas;
        benchmark::DoNotOptimize(engine::LayoutText(text, style, {1000, 5000}, *fonts, atlas));
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_LayoutColdAtlas)->Unit(benchmark::kMillisecond);

void BM_LayoutWarmAtlas(benchmark::State& state) {
    auto fonts = engine::FontChain::Default();
    const std::string text = LongText();
    engine::TextStyle style;
    style.fontSize = 28;
    engine::GlyphAtlas atlas;
    (void)engine::LayoutText(text, style, {1000, 5000}, *fonts, atlas);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LayoutText(text, style, {1000, 5000}, *fonts, atlas));
}
BENCHMARK(BM_LayoutWarmAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
