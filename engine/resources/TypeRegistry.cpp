/*
 * Turns JSON values into the property types that templates can set, and looks up registered
 * component types by name. The header only declares the FromJson template, so the specialisations
 * here decide which value types link; a new property type needs one more. Bad input comes back as
 * an Error result that the property setters return before they touch the component. Vectors,
 * rectangles and colour arrays share one length and element check.
 */
#include "engine/resources/TypeRegistry.h"

#include <cstdio>

namespace engine {
namespace {

Result<float> Number(const Json& value) {
    if (!value.is_number()) return Error("expected a number");
    return value.get<float>();
}

// Both bounds are inclusive, and a single non-number element rejects the whole array. Callers
// index the result by position, relying on at least `minimum` elements.
Result<std::vector<float>> Numbers(const Json& value, size_t minimum, size_t maximum) {
    if (!value.is_array() || value.size() < minimum || value.size() > maximum)
        return Error("expected an array of " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                     " numbers");
    std::vector<float> numbers;
    for (const Json& element : value) {
        if (!element.is_number()) return Error("expected numbers in the array");
        numbers.push_back(element.get<float>());
    }
    return numbers;
}

// The length check runs first, so text[0] is never read from an empty text. Lengths 7 and 9
// include the '#', which is cut off before parsing.
Result<Color> HexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return Error("expected #RRGGBB or #RRGGBBAA");
    const std::optional<Color32> color = ParseHexColor(std::string_view(text).substr(1));
    if (!color) return Error("bad hex digit in colour " + text);
    return color->ToColor();
}

}  // namespace

template <>
Result<bool> FromJson<bool>(const Json& value) {
    if (!value.is_boolean()) return Error("expected true or false");
    return value.get<bool>();
}
template <>
Result<int> FromJson<int>(const Json& value) {
    // A number written with a fraction is refused, even 2.0, because it is stored as floating
    // point.
    if (!value.is_number_integer()) return Error("expected a whole number");
    return value.get<int>();
}
template <>
Result<float> FromJson<float>(const Json& value) {
    return Number(value);
}
template <>
Result<double> FromJson<double>(const Json& value) {
    if (!value.is_number()) return Error("expected a number");
    return value.get<double>();
}
template <>
Result<std::string> FromJson<std::string>(const Json& value) {
    if (!value.is_string()) return Error("expected a text");
    return value.get<std::string>();
}
template <>
Result<Vector2> FromJson<Vector2>(const Json& value) {
    auto numbers = Numbers(value, 2, 2);
    if (!numbers) return numbers.GetError();
    return Vector2{(*numbers)[0], (*numbers)[1]};
}
template <>
Result<Vector3> FromJson<Vector3>(const Json& value) {
    auto numbers = Numbers(value, 2, 3);
    if (!numbers) return numbers.GetError();
    // The third number is optional: [3, 4] gives (3, 4, 0).
    return Vector3{(*numbers)[0], (*numbers)[1], numbers->size() > 2 ? (*numbers)[2] : 0.0f};
}
template <>
Result<Vector4> FromJson<Vector4>(const Json& value) {
    auto numbers = Numbers(value, 4, 4);
    if (!numbers) return numbers.GetError();
    return Vector4{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
}
template <>
Result<Color> FromJson<Color>(const Json& value) {
    if (value.is_string()) return HexColor(value.get<std::string>());
    auto numbers = Numbers(value, 3, 4);
    if (!numbers) return numbers.GetError();
    // Alpha defaults to opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    return Color{(*numbers)[0], (*numbers)[1], (*numbers)[2], numbers->size() > 3 ? (*numbers)[3] : 1.0f};
}
template <>
Result<Color32> FromJson<Color32>(const Json& value) {
    // Goes through Color, so arrays here are in 0..1 too, not 0..255.
    auto color = FromJson<Color>(value);
    if (!color) return color.GetError();
    return Color32::FromColor(*color);
}
template <>
Result<Rect> FromJson<Rect>(const Json& value) {
    auto numbers = Numbers(value, 4, 4);
    if (!numbers) return numbers.GetError();
    return Rect{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on first use, so types can be registered from any point of start-up.
    static TypeRegistry registry;
    return registry;
}

// Null for an unknown name. The pointer stays valid while other types are added, but registering
// the same name again destroys the old type.
const ComponentType* TypeRegistry::Find(std::string_view name) const {
    auto found = m_types.find(name);
    return found == m_types.end() ? nullptr : found->second.get();
}

}  // namespace engine
