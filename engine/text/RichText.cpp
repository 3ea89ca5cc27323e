/*
 * Turns text with inline tags into a flat list of spans, each carrying its final colour, size,
 * bold and italic. One walk over the text gathers literal characters in a pending buffer and
 * closes a span before acting on a recognised tag. Colours and sizes nest through stacks whose
 * bottom entry is the base style; bold and italic nest through counters.
 */
#include "engine/text/Text.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {

std::optional<Color> ParseColor(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    static constexpr struct {
        const char* name;
        Color color;
    } kNamed[] = {{"white", Color::White()},    {"black", Color::Black()},
                  {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
                  {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
                  {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& named : kNamed)
        if (value == named.name) return named.color;
    // Names match exactly, so "Red" gets this far and, lacking a '#', yields no colour; the caller
    // then shows the tag as text.
    if (value.empty() || value.front() != '#') return std::nullopt;
    const std::optional<Color32> color = ParseHexColor(value.substr(1));
    if (!color) return std::nullopt;
    return color->ToColor();
}

// Depths rather than flags: in <b><b>x</b>y</b> the y is still bold.
struct State {
    int bold = 0;
    int italic = 0;
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<TextSpan> spans;
    ParseRichText(text, base, spans);
    return spans;
}

void ParseRichText(std::string_view text, const TextStyle& base, std::vector<TextSpan>& spans) {
    // Kept per thread: a text that changes every second is laid out again without allocating.
    thread_local std::vector<Color> colors;
    thread_local std::vector<float> sizes;
    thread_local std::string pending;
    // The lists still hold the previous text's values, so they restart with the base entry. It is
    // never popped, which keeps back() valid.
    colors.assign(1, base.color);
    sizes.assign(1, base.fontSize);
    pending.clear();
    State state{base.bold ? 1 : 0, base.italic ? 1 : 0};
    std::size_t used = 0;
    // Has to run before a tag changes the style, because it stamps the current style on the text
    // gathered so far. With nothing pending it adds no span, so <b><i>x gives a single one.
    const auto flush = [&] {
        if (pending.empty()) return;
        if (used == spans.size()) spans.emplace_back();
        TextSpan& span = spans[used++];
        span.text.assign(pending);
        span.color = colors.back();
        span.size = sizes.back();
        span.bold = state.bold > 0;
        span.italic = state.italic > 0;
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (!base.richText || text[i] != '<') {
            pending += text[i++];
            continue;
        }
        const size_t close = text.find('>', i);
        if (close == std::string_view::npos) {
            pending += text.substr(i);
            break;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b" || tag == "i") {
            flush();
            (tag == "b" ? state.bold : state.italic)++;
        } else if (tag == "/b" || tag == "/i") {
            flush();
            int& depth = tag == "/b" ? state.bold : state.italic;
            // The base style sets the floor: a stray </b> under a bold base leaves the text bold.
            if (depth > (tag == "/b" ? (base.bold ? 1 : 0) : (base.italic ? 1 : 0))) --depth;
        } else if (tag.rfind("color=", 0) == 0) {
            auto color = ParseColor(tag.substr(6));
            if (color) {
                flush();
                colors.push_back(*color);
            } else {
                known = false;
            }
        } else if (tag == "/color") {
            flush();
            if (colors.size() > 1) colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0) {
            char* end = nullptr;
            const std::string number(tag.substr(5));
            const float size = std::strtof(number.c_str(), &end);
            // The whole value must be a number: "12px" stops at the p and is refused, and an empty
            // value parses as 0 and fails the size test.
            if (end && *end == '\0' && size > 0) {
                flush();
                sizes.push_back(size);
            } else {
                known = false;
            }
        } else if (tag == "/size") {
            flush();
            if (sizes.size() > 1) sizes.pop_back();
        } else {
            known = false;
        }
        if (!known) pending += text.substr(i, close - i + 1);  // shown as written
        i = close + 1;
    }
    flush();
    // Drops spans left over from a longer earlier text.
    spans.resize(used);
}

}  // namespace engine
