#pragma once
// The attribute grammars of the importer: path data, transform lists, colours, paints, lengths,
// number lists, preserveAspectRatio and style declarations. They come from a library made for the
// job (its Boost.Spirit grammars stay inside Grammars.cpp, the one file that compiles them); this
// header speaks only the importer's own types. Every parser answers nothing for text it rejects.

#include "engine/svg/Svg.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::svg::grammar {

// Path data as absolute lines and cubics: quadratics, shorthands and arcs come out as cubics.
// Parsing stops at the first error, keeping what came before it (as the SVG rules ask), and
// answers false then. Segments beyond the budget are refused: false, and the budget reads 0.
bool ParsePath(std::string_view data, std::vector<Contour>& contours, std::size_t& segmentBudget);

[[nodiscard]] std::optional<Transform2D> ParseTransform(std::string_view text);

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};
[[nodiscard]] std::optional<Rgb8> ParseColor(std::string_view text);

struct Paint {
    enum class Kind { None, CurrentColor, Color, Url };
    Kind kind = Kind::None;
    Rgb8 color;
    std::string url;  // the fragment after '#'
    // For Url: what paints when the reference does not resolve.
    std::optional<Kind> fallbackKind;
    Rgb8 fallbackColor;
};
[[nodiscard]] std::optional<Paint> ParsePaint(std::string_view text);

enum class Axis { Width, Height, Other };
struct LengthUnits {
    float dpi = 96;
    float viewportWidth = 0;  // what percentages refer to
    float viewportHeight = 0;
    float fontSize = 16;  // em; ex is half of it
};
// In user units (pixels).
[[nodiscard]] std::optional<float> ParseLength(std::string_view text, const LengthUnits& units, Axis axis);

[[nodiscard]] std::optional<float> ParseNumber(std::string_view text);
[[nodiscard]] std::optional<std::array<float, 4>> ParseViewBox(std::string_view text);
// Coordinate pairs; nothing on the first malformed pair, keeping the pairs before it.
[[nodiscard]] std::vector<Point> ParsePoints(std::string_view text);

struct AspectRatio {
    bool none = false;  // stretch to fill
    int alignX = 1;     // 0 min, 1 mid, 2 max
    int alignY = 1;
    bool slice = false;
};
[[nodiscard]] std::optional<AspectRatio> ParsePreserveAspectRatio(std::string_view text);

// "name: value; ..." as (name, value) pairs with blanks trimmed, in order.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> ParseDeclarations(std::string_view text);

}  // namespace engine::svg::grammar
