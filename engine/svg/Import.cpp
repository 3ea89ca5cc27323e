// The document walk: XML through pugixml (no DTD, no entities beyond the five predefined ones), a
// cascade of presentation attributes, <style> rules and style attributes, and one scene node per
// drawn element. Values are read through Grammars.h.

#include "engine/svg/Grammars.h"
#include "engine/svg/Svg.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

namespace engine::svg {

// Applies inner first, then this one: a translation by 5 times a scale of 2 sends x = 1 to 7. The
// values are listed column by column, which the field order must match.
Transform2D Transform2D::operator*(const Transform2D& inner) const {
    return {m00 * inner.m00 + m01 * inner.m10,       m10 * inner.m00 + m11 * inner.m10,
            m00 * inner.m01 + m01 * inner.m11,       m10 * inner.m01 + m11 * inner.m11,
            m00 * inner.m02 + m01 * inner.m12 + m02, m10 * inner.m02 + m11 * inner.m12 + m12};
}

float Transform2D::MaxScale() const {
    // The largest singular value of the linear part.
    const float a = m00 * m00 + m10 * m10;
    // a, b and c form the symmetric matrix transpose(M) * M, whose larger eigenvalue is half +
    // root. For a scale of 3 by 1: a is 9, c is 1, half is 5, root is 4, and the result is 3.
    const float b = m00 * m01 + m10 * m11;
    const float c = m01 * m01 + m11 * m11;
    const float half = (a + c) / 2;
    const float root = std::sqrt(std::max(0.0f, (a - c) * (a - c) / 4 + b * b));
    return std::sqrt(std::max(0.0f, half + root));
}

// Compares addresses along the whole list, so the cost grows with the number of named nodes. A
// node without an id, or one built while a use was being expanded, is not listed and gives an
// empty string.
std::string FindId(const SceneInfo& info, const SceneNode* node) {
    for (const auto& [id, candidate] : info.nodeIds)
        if (candidate.get() == node) return id;
    return {};
}

namespace {

using grammar::Paint;
using grammar::Rgb8;

constexpr float kKappa = 0.5522847498f;  // control distance of a quarter circle as a cubic

// Strips the literal prefix svg: and does not resolve namespaces, so svg:rect reads as rect. The
// view points into the document's memory.
std::string_view LocalName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    if (name.starts_with("svg:")) name.remove_prefix(4);
    return name;
}

// Has to be asked before KindOf: LocalName keeps a prefix such as x: in place, so KindOf would
// call x:rect unknown and Survey would log it.
bool IsForeign(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    return name.find(':') != std::string_view::npos && !name.starts_with("svg:");
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The casts are needed because isspace is undefined for negative values, which UTF-8 bytes are
// where char is signed. Trailing blanks lead to an empty last word, which the length test drops.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
        std::size_t end = start;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// ---- Style sheets -----------------------------------------------------------------------

struct Selector {
    std::string type;  // empty: any
    std::string id;
    std::vector<std::string> classes;
    // The sum ParseSelector builds: 1 for a type, 10 for a class, 100 for an id. rect.big.red
    // comes to 21.
    int specificity = 0;
};

struct Rule {
    Selector selector;
    std::size_t order = 0;
    std::vector<std::pair<std::string, std::string>> declarations;
};

// Bytes from 0x80 up count as name characters, so UTF-8 names pass whole without being decoded.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Type, class and id selectors and their compounds; anything else is not ours to match.
std::optional<Selector> ParseSelector(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    Selector selector;
    std::size_t at = 0;
    const auto name = [&] {
        const std::size_t start = at;
        while (at < text.size() && IsNameChar(text[at])) ++at;
        return std::string(text.substr(start, at - start));
    };
    if (text[0] == '*') {
        ++at;
    } else if (IsNameChar(text[0])) {
        selector.type = name();
        selector.specificity += 1;
    }
    // Each round reads a marker and the name behind it. Combinators and pseudo-classes fail here:
    // in g > rect the blank is a marker with no name after it, and in a:hover the colon is neither
    // dot nor hash. The whole selector is then refused and does not match more than it should.
    while (at < text.size()) {
        const char kind = text[at++];
        std::string part = name();
        if (part.empty()) return std::nullopt;
        if (kind == '.') {
            selector.classes.push_back(std::move(part));
            selector.specificity += 10;
        } else if (kind == '#') {
            selector.id = std::move(part);
            selector.specificity += 100;
        } else {
            return std::nullopt;
        }
    }
    return selector;
}

// Runs before the sheet is split, so a brace or comma inside a comment cannot mislead
// ParseStyleSheet. An unclosed comment takes the rest of the text with it.
std::string StripComments(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    for (std::size_t i = 0; i < css.size();) {
        if (css.compare(i, 2, "/*") == 0) {
            // The search starts behind the opening pair, so its star cannot also serve as the star
            // of the closing pair.
            const std::size_t end = css.find("*/", i + 2);
            if (end == std::string_view::npos) break;
            i = end + 2;
        } else {
            out.push_back(css[i++]);
        }
    }
    return out;
}

// Appends to rules, so several style elements pile up in document order, which the stable sort in
// Survey depends on. The scan works on a local copy, and the rules own their strings, so nothing
// refers to that copy afterwards.
void ParseStyleSheet(std::string_view text, std::vector<Rule>& rules) {
    const std::string css = StripComments(text);
    std::size_t at = 0;
    while (at < css.size()) {
        while (at < css.size() && std::isspace(static_cast<unsigned char>(css[at]))) ++at;
        if (at >= css.size()) break;
        if (css[at] == '@') {
            // At-rules (@media, @font-face, @import) are skipped whole, nested blocks included.
            const std::size_t semicolon = css.find(';', at);
            const std::size_t brace = css.find('{', at);
            // Whichever comes first, semicolon or brace, tells the two forms apart: an import ends
            // at its semicolon, while a media rule runs on to its matching brace.
            if (brace == std::string::npos || (semicolon != std::string::npos && semicolon < brace)) {
                at = semicolon == std::string::npos ? css.size() : semicolon + 1;
                continue;
            }
            // The loop stops on the brace that brings depth back to 0, and the step after it moves
            // past. If no brace does, at ends beyond the text and the outer loop finishes.
            int depth = 0;
            for (at = brace; at < css.size(); ++at) {
                if (css[at] == '{') ++depth;
                if (css[at] == '}' && --depth == 0) break;
            }
            ++at;
            continue;
        }
        const std::size_t open = css.find('{', at);
        if (open == std::string::npos) break;
        const std::size_t close = css.find('}', open);
        const std::string_view selectors(css.data() + at, open - at);
        const std::string_view body(css.data() + open + 1,
                                    (close == std::string::npos ? css.size() : close) - open - 1);
        // Parsed once and copied into one rule per selector, because the selectors of a list can
        // differ in specificity: rect, .a becomes a rule of 1 and a rule of 10.
        auto declarations = grammar::ParseDeclarations(body);
        std::size_t start = 0;
        // A trailing comma leaves start equal to the size; substr then gives an empty view,
        // ParseSelector refuses it and the loop ends. A refused selector drops out alone, and the
        // others in its list still get the declarations.
        while (start <= selectors.size()) {
            std::size_t comma = selectors.find(',', start);
            if (comma == std::string_view::npos) comma = selectors.size();
            if (auto selector = ParseSelector(selectors.substr(start, comma - start)))
                rules.push_back({std::move(*selector), rules.size(), declarations});
            start = comma + 1;
        }
        at = close == std::string::npos ? css.size() : close + 1;
    }
}

// ---- Computed style ---------------------------------------------------------------------

struct Style {
    // Inherited.
    Paint fill = [] {
        // SVG paints a shape black when nothing sets its fill. Rgb8 starts at zeros, so setting
        // the kind is enough.
        Paint black;
        black.kind = Paint::Kind::Color;
        return black;
    }();
    Paint stroke;  // none
    float fillOpacity = 1;
    float strokeOpacity = 1;
    FillRule fillRule = FillRule::NonZero;
    std::string strokeWidth = "1";  // a length, resolved where it is drawn
    LineJoin lineJoin = LineJoin::Miter;
    LineCap lineCap = LineCap::Butt;
    float miterLimit = 4;
    Rgb8 color;
    bool visible = true;
    // Not inherited.
    bool displayed = true;
    std::optional<Paint> stopColor;
    float stopOpacity = 1;

    // The starting point for a child's style in Compute. display need not pass down, because the
    // callers drop the whole subtree of an element that is not displayed.
    [[nodiscard]] Style Inherited() const {
        Style child = *this;
        child.displayed = true;
        child.stopColor.reset();
        child.stopOpacity = 1;
        return child;
    }
};

// The fallback is the value in force, so unreadable text changes nothing. 50% gives 0.5, 1.7 is
// clamped to 1 and -1 to 0.
float Opacity(std::string_view value, float fallback) {
    std::string_view text = Trimmed(value);
    bool percent = false;
    if (text.ends_with('%')) {
        percent = true;
        text.remove_suffix(1);
    }
    const std::optional<float> number = grammar::ParseNumber(text);
    if (!number) return fallback;
    return std::clamp(percent ? *number / 100 : *number, 0.0f, 1.0f);
}

// Writes one property over whatever is there, so the order of the calls is the cascade: the last
// readable value wins. A paint, colour or opacity that cannot be read leaves the earlier one
// standing, and names not listed here have no effect.
void Apply(Style& style, std::string_view name, std::string_view rawValue) {
    std::string_view value = Trimmed(rawValue);
    // The grammars below take the bare value, so red !important has to be cut down to red first.
    if (const std::size_t bang = value.find("!important"); bang != std::string_view::npos)
        value = Trimmed(value.substr(0, bang));
    // Inherited properties already hold the parent's value.
    if (value == "inherit" || value.empty()) return;
    if (name == "fill") {
        if (auto paint = grammar::ParsePaint(value)) style.fill = *paint;
    } else if (name == "stroke") {
        if (auto paint = grammar::ParsePaint(value)) style.stroke = *paint;
    } else if (name == "fill-opacity") {
        style.fillOpacity = Opacity(value, style.fillOpacity);
    } else if (name == "stroke-opacity") {
        style.strokeOpacity = Opacity(value, style.strokeOpacity);
    } else if (name == "fill-rule") {
        if (value == "evenodd") style.fillRule = FillRule::EvenOdd;
        if (value == "nonzero") style.fillRule = FillRule::NonZero;
    } else if (name == "stroke-width") {
        // Kept as text without a check; Build uses a width of 1 when it cannot read it.
        style.strokeWidth = std::string(value);
    } else if (name == "stroke-linejoin") {
        if (value == "miter" || value == "miter-clip" || value == "arcs") style.lineJoin = LineJoin::Miter;
        if (value == "round") style.lineJoin = LineJoin::Round;
        if (value == "bevel") style.lineJoin = LineJoin::Bevel;
    } else if (name == "stroke-linecap") {
        if (value == "butt") style.lineCap = LineCap::Butt;
        if (value == "round") style.lineCap = LineCap::Round;
        if (value == "square") style.lineCap = LineCap::Square;
    } else if (name == "stroke-miterlimit") {
        // SVG allows no miter limit below 1, so a smaller number leaves the earlier limit in
        // force.
        if (auto limit = grammar::ParseNumber(value); limit && *limit >= 1) style.miterLimit = *limit;
    } else if (name == "color") {
        if (auto color = grammar::ParseColor(value)) style.color = *color;
    } else if (name == "display") {
        style.displayed = value != "none";
    } else if (name == "visibility") {
        // Whatever is not visible hides, which covers both hidden and collapse.
        style.visible = value == "visible";
    } else if (name == "stop-color") {
        // ServerColor expects a stop to hold none, currentColor or a plain colour, so a url is
        // kept out here.
        if (auto paint = grammar::ParsePaint(value); paint && paint->kind != Paint::Kind::Url)
            style.stopColor = *paint;
    } else if (name == "stop-opacity") {
        style.stopOpacity = Opacity(value, style.stopOpacity);
    }
}

// Compute passes data() to pugixml as a C string, which works because these views cover whole
// literals with their terminating zero. A new property needs an entry here as well as a branch in
// Apply.
constexpr std::string_view kPresentationAttributes[] = {
    "fill",         "stroke",          "fill-opacity",   "stroke-opacity",    "fill-rule",
    "stroke-width", "stroke-linejoin", "stroke-linecap", "stroke-miterlimit", "color",
    "display",      "visibility",      "stop-color",     "stop-opacity"};

// ---- The walk ---------------------------------------------------------------------------

enum class ElementKind {
    Svg,
    Group,
    // ServerColor tests for shapes with the range Path to Polygon, so the kinds in between must
    // stay together and no other kind may be put among them.
    Path,
    Rect,
    Circle,
    Ellipse,
    Line,
    Polyline,
    Polygon,
    Use,
    Defs,
    Symbol,
    Style,
    Gradient,
    Pattern,
    Stop,
    // Dropped without a word, whereas the two kinds after it are reported through Skip.
    Ignored,
    Unsupported,
    Unknown
};

// Expects a name from LocalName and matches it with its case, as XML does: lineargradient is
// unknown. The map is built on the first call, and its keys view literals, so they stay valid.
ElementKind KindOf(std::string_view name) {
    static const std::unordered_map<std::string_view, ElementKind> kinds = {
        {"svg", ElementKind::Svg},
        {"g", ElementKind::Group},
        {"a", ElementKind::Group},
        {"switch", ElementKind::Group},
        {"path", ElementKind::Path},
        {"rect", ElementKind::Rect},
        {"circle", ElementKind::Circle},
        {"ellipse", ElementKind::Ellipse},
        {"line", ElementKind::Line},
        {"polyline", ElementKind::Polyline},
        {"polygon", ElementKind::Polygon},
        {"use", ElementKind::Use},
        {"defs", ElementKind::Defs},
        {"symbol", ElementKind::Symbol},
        {"style", ElementKind::Style},
        {"linearGradient", ElementKind::Gradient},
        {"radialGradient", ElementKind::Gradient},
        {"pattern", ElementKind::Pattern},
        {"stop", ElementKind::Stop},
        {"title", ElementKind::Ignored},
        {"desc", ElementKind::Ignored},
        {"metadata", ElementKind::Ignored},
        {"text", ElementKind::Unsupported},
        {"image", ElementKind::Unsupported},
        {"filter", ElementKind::Unsupported},
        {"mask", ElementKind::Unsupported},
        {"clipPath", ElementKind::Unsupported},
        {"foreignObject", ElementKind::Unsupported},
        {"marker", ElementKind::Unsupported},
        {"script", ElementKind::Unsupported},
        {"font", ElementKind::Unsupported},
        {"font-face", ElementKind::Unsupported},
        {"animate", ElementKind::Unsupported},
        {"animateTransform", ElementKind::Unsupported},
        {"animateMotion", ElementKind::Unsupported},
        {"set", ElementKind::Unsupported},
        {"textPath", ElementKind::Unsupported},
        {"tspan", ElementKind::Unsupported},
        {"view", ElementKind::Ignored},
        {"cursor", ElementKind::Ignored},
    };
    const auto found = kinds.find(name);
    return found == kinds.end() ? ElementKind::Unknown : found->second;
}

class Importer {
public:
    Importer(const ImportOptions& options) : m_options(options) {
        // Both counters only go down, over the whole import and including the copies made for use
        // elements. The options themselves are held by reference and must outlive the importer.
        m_elementsLeft = options.limits.maxElements;
        m_segmentsLeft = options.limits.maxSegments;
    }

    // The order matters: Survey fills the ids and rules that Compute and Instantiate read, and
    // ReadViewport sets the units for every length that follows. An Importer is good for one run,
    // since the result is moved out at the end.
    Result<SceneInfo> Run(const pugi::xml_node& svg) {
        if (Status checked = Survey(svg); !checked) return checked.GetError();
        ReadViewport(svg);

        m_info.root = std::make_shared<SceneNode>();
        const Style rootStyle = Compute(svg, Style{});
        if (rootStyle.displayed) {
            for (pugi::xml_node child = svg.first_child(); child; child = child.next_sibling()) {
                Result<std::shared_ptr<SceneNode>> built = Build(child, rootStyle, 1);
                if (!built) return built.GetError();
                // The root transform goes onto the top-level children and not onto the root node.
                // ContentBounds picks it up from there and so measures in scene units.
                if (*built) {
                    (*built)->transform = m_rootTransform * (*built)->transform;
                    m_info.root->children.push_back(std::move(*built));
                }
            }
        }
        // Without a usable size in the document, the viewport is the box around what was built, so
        // this has to come after the children.
        if (!m_hasViewport) m_info.viewport = ContentBounds();
        return std::move(m_info);
    }

private:
    // Before anything recursive: the element count and depth of the raw document, the ids, the
    // style sheets, and one log line for each kind of element that is not drawn.
    Status Survey(const pugi::xml_node& svg) {
        std::size_t elements = 0;
        // An explicit stack, not recursion: a deeply nested document costs heap here and is
        // refused by the depth limit before Build recurses into it.
        std::vector<std::pair<pugi::xml_node, int>> stack{{svg, 1}};
        while (!stack.empty()) {
            // Copied out, not bound by reference, because pop_back destroys the entry.
            auto [node, depth] = stack.back();
            stack.pop_back();
            if (node.type() != pugi::node_element) continue;
            if (++elements > m_options.limits.maxElements)
                return Error(fmt::format("svg has more than {} elements", m_options.limits.maxElements));
            if (depth > m_options.limits.maxDepth)
                return Error(fmt::format("svg nests deeper than {} elements", m_options.limits.maxDepth));
            // emplace leaves an existing entry alone, so with duplicate ids the first in document
            // order wins. That is why the visiting order below matters.
            if (const char* id = node.attribute("id").value(); *id) m_byId.emplace(id, node);
            const std::string_view name = LocalName(node);
            const ElementKind kind = IsForeign(node) ? ElementKind::Ignored : KindOf(name);
            if (kind == ElementKind::Style) {
                const std::string_view type = node.attribute("type").value();
                if (type.empty() || type == "text/css") ParseStyleSheet(node.child_value(), m_rules);
            }
            if (kind == ElementKind::Unsupported || kind == ElementKind::Unknown) Skip(name);
            // Reversed, so the stack pops them in document order.
            std::vector<pugi::xml_node> children;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
                children.push_back(child);
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, depth + 1);
        }
        // Weakest first, so that Compute can apply the rules in sequence and let the last write
        // win. The sort must be stable: among rules of equal specificity the later one in the
        // document has to stay later.
        std::stable_sort(m_rules.begin(), m_rules.end(), [](const Rule& a, const Rule& b) {
            return a.selector.specificity < b.selector.specificity;
        });
        return {};
    }

    // Lists and logs a name once, however often the element occurs. The list also goes out with
    // the result.
    void Skip(std::string_view name) {
        const std::string element(name);
        if (std::find(m_info.skipped.begin(), m_info.skipped.end(), element) != m_info.skipped.end()) return;
        m_info.skipped.push_back(element);
        Log::EngineInfo("svg: <{}> is not drawn (not supported)", element);
    }

    void ReadViewport(const pugi::xml_node& svg) {
        const auto box = grammar::ParseViewBox(svg.attribute("viewBox").value());
        // The sides of the box become divisors below and in ViewBoxTransform, so a box with a zero
        // or negative side counts as absent.
        const bool hasBox = box && (*box)[2] > 0 && (*box)[3] > 0;
        grammar::LengthUnits units;
        units.dpi = m_options.dpi;
        if (hasBox) {
            units.viewportWidth = (*box)[2];
            units.viewportHeight = (*box)[3];
        }
        // Percentages on the root refer to the box: 50% with a box 200 wide gives 100. Without a
        // box the viewport is 0, so a percentage comes out as 0 and is treated as missing below.
        std::optional<float> width =
            grammar::ParseLength(svg.attribute("width").value(), units, grammar::Axis::Width);
        std::optional<float> height =
            grammar::ParseLength(svg.attribute("height").value(), units, grammar::Axis::Height);
        if (width && *width <= 0) width.reset();
        if (height && *height <= 0) height.reset();
        // With a box of 200 by 100 and a width of 50 alone, the height becomes 25. With neither
        // side given, the box's own size serves as pixels.
        if (hasBox) {
            // A missing side keeps the box's aspect.
            if (width && !height) height = *width * (*box)[3] / (*box)[2];
            if (height && !width) width = *height * (*box)[2] / (*box)[3];
            if (!width) width = (*box)[2];
            if (!height) height = (*box)[3];
        }
        // At 100 pixels per unit, a drawing 200 pixels wide becomes 2 units wide. A setting of 0
        // or less counts as 1, which keeps the divisions below defined.
        const float ppu = m_options.pixelsPerUnit > 0 ? m_options.pixelsPerUnit : 1;
        const Transform2D toUnits = Transform2D::Scale(1 / ppu, 1 / ppu);
        m_units = units;
        if (width && height) {
            m_hasViewport = true;
            m_info.viewport = {0, 0, *width / ppu, *height / ppu};
            // Content is written in the coordinates of the box, so percentages inside refer to the
            // box when there is one and to the pixel size only when there is none.
            if (!hasBox) {
                m_units.viewportWidth = *width;
                m_units.viewportHeight = *height;
            }
        }
        m_rootTransform = toUnits;
        // The product works from the right: box coordinates to pixels first, then pixels to scene
        // units.
        if (hasBox && width && height)
            m_rootTransform = toUnits * ViewBoxTransform(*box, *width, *height,
                                                         svg.attribute("preserveAspectRatio").value());
    }

    static Transform2D ViewBoxTransform(const std::array<float, 4>& box, float width, float height,
                                        std::string_view aspectText) {
        // The sides of the box must be positive, which the callers check. A missing or unreadable
        // aspect text falls back to centred and fitted inside.
        const grammar::AspectRatio aspect =
            grammar::ParsePreserveAspectRatio(aspectText).value_or(grammar::AspectRatio{});
        float sx = width / box[2];
        float sy = height / box[3];
        float tx = 0;
        float ty = 0;
        if (!aspect.none) {
            // A box of 100 by 50 in 200 by 200 gives sx 2 and sy 4. Fitting takes 2 and leaves 100
            // free in y, so centring sets ty to 50. Slicing takes 4, and the overhang makes tx
            // (200 - 400) / 2 = -100.
            const float s = aspect.slice ? std::max(sx, sy) : std::min(sx, sy);
            sx = sy = s;
            tx = (width - box[2] * s) * static_cast<float>(aspect.alignX) / 2;
            ty = (height - box[3] * s) * static_cast<float>(aspect.alignY) / 2;
        }
        // Applied from the right: the box's corner moves to 0,0, then comes the scale, then the
        // alignment shift, which is already in target units.
        return Transform2D::Translate(tx, ty) * Transform2D::Scale(sx, sy) *
               Transform2D::Translate(-box[0], -box[1]);
    }

    // Applies the three sources from weakest to strongest, each over the last: presentation
    // attributes, then the sorted rules, then the style attribute. Even a rule of specificity 0
    // therefore beats an attribute such as fill.
    Style Compute(const pugi::xml_node& element, const Style& parent) const {
        Style style = parent.Inherited();
        for (std::string_view name : kPresentationAttributes)
            if (pugi::xml_attribute attribute = element.attribute(name.data()))
                Apply(style, name, attribute.value());
        if (!m_rules.empty()) {
            const std::string_view type = LocalName(element);
            const std::string_view id = element.attribute("id").value();
            const std::vector<std::string_view> classes = Words(element.attribute("class").value());
            for (const Rule& rule : m_rules) {
                const Selector& selector = rule.selector;
                if (!selector.type.empty() && selector.type != type) continue;
                if (!selector.id.empty() && selector.id != id) continue;
                // The order of classes does not count: an element with class "a b c" satisfies
                // .c.a. A selector without classes passes, since all_of over nothing is true.
                const bool allClasses = std::all_of(
                    selector.classes.begin(), selector.classes.end(), [&](const std::string& wanted) {
                        return std::find(classes.begin(), classes.end(), wanted) != classes.end();
                    });
                if (!allClasses) continue;
                for (const auto& [name, value] : rule.declarations) Apply(style, name, value);
            }
        }
        if (const char* inline_ = element.attribute("style").value(); *inline_)
            for (const auto& [name, value] : grammar::ParseDeclarations(inline_)) Apply(style, name, value);
        return style;
    }

    // The fallback stands in for an absent attribute and for one that cannot be read. The axis
    // decides what a percentage refers to.
    float Length(const pugi::xml_node& element, const char* name, grammar::Axis axis, float fallback) const {
        const pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute) return fallback;
        return grammar::ParseLength(attribute.value(), m_units, axis).value_or(fallback);
    }

    // Has three outcomes: an error ends the import, an empty pointer means there is nothing to
    // add, and a node may still come back without shapes. It recurses through buildChildren and,
    // for a use, through Instantiate.
    Result<std::shared_ptr<SceneNode>> Build(const pugi::xml_node& element, const Style& parent, int depth) {
        if (element.type() != pugi::node_element || IsForeign(element)) return std::shared_ptr<SceneNode>();
        const ElementKind kind = KindOf(LocalName(element));
        switch (kind) {
            case ElementKind::Svg:
            case ElementKind::Group:
            case ElementKind::Path:
            case ElementKind::Rect:
            case ElementKind::Circle:
            case ElementKind::Ellipse:
            case ElementKind::Line:
            case ElementKind::Polyline:
            case ElementKind::Polygon:
            case ElementKind::Use:
                break;
            // Definitions such as defs, symbol and gradients stop here with all they contain.
            // Their contents are reached by id, from Instantiate or ServerColor.
            default:
                return std::shared_ptr<SceneNode>();
        }
        // Survey has counted the elements as written, but uses multiply them: three levels of ten
        // uses each make 1000 copies out of some thirty elements. Counting again here, copies
        // included, bounds the scene; the depth test does the same for nesting.
        if (m_elementsLeft == 0)
            return Error(fmt::format("svg has more than {} elements", m_options.limits.maxElements));
        --m_elementsLeft;
        if (depth > m_options.limits.maxDepth)
            return Error(fmt::format("svg nests deeper than {} elements", m_options.limits.maxDepth));

        const Style style = Compute(element, parent);
        // Drops the whole subtree, ids included. An element inside it can still be drawn through a
        // use, because Survey has recorded it by id.
        if (!style.displayed) return std::shared_ptr<SceneNode>();
        auto node = std::make_shared<SceneNode>();
        if (const char* transform = element.attribute("transform").value(); *transform)
            node->transform = grammar::ParseTransform(transform).value_or(Transform2D{});
        // A copy would repeat the id of its original, so names are recorded only for elements
        // built in their own place.
        if (m_copying == 0)
            if (const char* id = element.attribute("id").value(); *id) m_info.nodeIds.emplace_back(id, node);

        const auto buildChildren = [&](const pugi::xml_node& from, SceneNode& into) -> Status {
            for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) {
                Result<std::shared_ptr<SceneNode>> built = Build(child, style, depth + 1);
                if (!built) return built.GetError();
                if (*built) into.children.push_back(std::move(*built));
            }
            return {};
        };

        if (kind == ElementKind::Svg || kind == ElementKind::Group) {
            // The viewport mapping goes on the right, so it acts on the content first and the
            // element's own transform acts on the result.
            if (kind == ElementKind::Svg) node->transform = node->transform * NestedViewport(element);
            if (Status children = buildChildren(element, *node); !children) return children.GetError();
            return node;
        }
        if (kind == ElementKind::Use) {
            if (Status used = Instantiate(element, style, depth, *node); !used) return used.GetError();
            return node;
        }

        Shape shape;
        // An element whose geometry cannot be read still returns its node, so its id can be found
        // in the scene.
        if (!Outline(element, kind, shape.contours)) return node;
        if (m_segmentsLeft == 0)
            return Error(fmt::format("svg has more than {} path segments", m_options.limits.maxSegments));
        // visibility is tested here and not on groups, because a child may switch itself visible
        // again under a hidden parent. With display that is impossible, hence the early return for
        // it above.
        if (!style.visible || shape.contours.empty()) return node;
        // A line encloses nothing; a polyline fills as if closed.
        if (kind != ElementKind::Line)
            if (auto color = Resolve(style.fill, style, style.fillOpacity))
                shape.fill = Fill{*color, style.fillRule};
        if (auto color = Resolve(style.stroke, style, style.strokeOpacity)) {
            // The text is resolved against the document's units; unreadable text counts as 1,
            // while a width of 0 draws no stroke.
            const float width =
                grammar::ParseLength(style.strokeWidth, m_units, grammar::Axis::Other).value_or(1);
            if (width > 0 && std::isfinite(width))
                shape.stroke = Stroke{*color, width, style.lineJoin, style.lineCap, style.miterLimit};
        }
        // With neither fill nor stroke the contours are dropped, and the node stays without a
        // shape.
        if (shape.fill || shape.stroke) node->shapes.push_back(std::move(shape));
        return node;
    }

    // Moves the content to x,y and then maps the viewBox, if usable, into width by height. A
    // missing side takes the box's own, so a box of 100 by 50 with no size given keeps scale 1.
    // Without a box only the shift remains.
    Transform2D NestedViewport(const pugi::xml_node& element) const {
        const float x = Length(element, "x", grammar::Axis::Width, 0);
        const float y = Length(element, "y", grammar::Axis::Height, 0);
        Transform2D transform = Transform2D::Translate(x, y);
        const auto box = grammar::ParseViewBox(element.attribute("viewBox").value());
        if (box && (*box)[2] > 0 && (*box)[3] > 0) {
            const float width = Length(element, "width", grammar::Axis::Width, (*box)[2]);
            const float height = Length(element, "height", grammar::Axis::Height, (*box)[3]);
            if (width > 0 && height > 0)
                transform = transform * ViewBoxTransform(*box, width, height,
                                                         element.attribute("preserveAspectRatio").value());
        }
        return transform;
    }

    // A copy of the referenced element below the <use>, inheriting the use's style.
    Status Instantiate(const pugi::xml_node& use, const Style& style, int depth, SceneNode& node) {
        std::string_view href = use.attribute("href").value();
        if (href.empty()) href = use.attribute("xlink:href").value();
        href = Trimmed(href);
        // References outside the document and ids that do not exist draw nothing but count as
        // success, so the import goes on.
        if (!href.starts_with('#')) return {};
        const auto found = m_byId.find(std::string(href.substr(1)));
        if (found == m_byId.end()) return {};
        const pugi::xml_node target = found->second;
        // A use that reaches itself again draws nothing further.
        if (std::find(m_using.begin(), m_using.end(), target) != m_using.end()) return {};
        node.transform = node.transform * Transform2D::Translate(Length(use, "x", grammar::Axis::Width, 0),
                                                                 Length(use, "y", grammar::Axis::Height, 0));
        // From here on there is no return before the matching pop and decrement. Errors are
        // gathered in result instead, because an early exit would leave the target marked as in
        // use.
        m_using.push_back(target);
        ++m_copying;
        Status result;
        if (KindOf(LocalName(target)) == ElementKind::Symbol) {
            auto symbol = std::make_shared<SceneNode>();
            const auto box = grammar::ParseViewBox(target.attribute("viewBox").value());
            if (box && (*box)[2] > 0 && (*box)[3] > 0) {
                const float width = Length(use, "width", grammar::Axis::Width, (*box)[2]);
                const float height = Length(use, "height", grammar::Axis::Height, (*box)[3]);
                if (width > 0 && height > 0)
                    symbol->transform = ViewBoxTransform(*box, width, height,
                                                         target.attribute("preserveAspectRatio").value());
            }
            const Style symbolStyle = Compute(target, style);
            for (pugi::xml_node child = target.first_child(); child && result; child = child.next_sibling()) {
                // The symbol's node takes a level of its own between the use and these children,
                // hence 2.
                Result<std::shared_ptr<SceneNode>> built = Build(child, symbolStyle, depth + 2);
                if (!built)
                    result = built.GetError();
                else if (*built)
                    symbol->children.push_back(std::move(*built));
            }
            // Inherited resets displayed for the children, so they are built even under a hidden
            // symbol; the symbol has to be held back here.
            if (result && symbolStyle.displayed) node.children.push_back(std::move(symbol));
        } else {
            Result<std::shared_ptr<SceneNode>> built = Build(target, style, depth + 1);
            if (!built)
                result = built.GetError();
            else if (*built)
                node.children.push_back(std::move(*built));
        }
        --m_copying;
        m_using.pop_back();
        return result;
    }

    // false: the element's geometry could not be read at all.
    bool Outline(const pugi::xml_node& element, ElementKind kind, std::vector<Contour>& contours) {
        using grammar::Axis;
        switch (kind) {
            case ElementKind::Path: {
                const std::string_view data = element.attribute("d").value();
                if (data.size() > m_options.limits.maxPathDataBytes) {
                    m_segmentsLeft = 0;
                    return false;
                }
                // Parsing stops at an error; what came before it still draws.
                (void)grammar::ParsePath(data, contours, m_segmentsLeft);
                return true;
            }
            case ElementKind::Rect: {
                const float x = Length(element, "x", Axis::Width, 0);
                const float y = Length(element, "y", Axis::Height, 0);
                const float w = Length(element, "width", Axis::Width, 0);
                const float h = Length(element, "height", Axis::Height, 0);
                if (!(w > 0 && h > 0)) return false;
                const bool hasRx = static_cast<bool>(element.attribute("rx"));
                const bool hasRy = static_cast<bool>(element.attribute("ry"));
                float rx = Length(element, "rx", Axis::Width, 0);
                float ry = Length(element, "ry", Axis::Height, 0);
                // A radius given alone serves both axes. It is then limited to half the side: rx
                // 30 on a rectangle 40 wide becomes 20, and the straight pieces along the top and
                // bottom shrink to zero length.
                if (hasRx && !hasRy) ry = rx;
                if (hasRy && !hasRx) rx = ry;
                rx = std::clamp(rx, 0.0f, w / 2);
                ry = std::clamp(ry, 0.0f, h / 2);
                Contour contour;
                contour.closed = true;
                if (rx > 0 && ry > 0) {
                    // Runs along the top edge and on through the right, bottom and left sides.
                    // Each corner arc begins where the line before it ended, so the quarters must
                    // come in the order 3, 0, 1, 2.
                    contour.start = {x + rx, y};
                    Line(contour, {x + w - rx, y});
                    Arc(contour, {x + w - rx, y + ry}, rx, ry, 3);
                    Line(contour, {x + w, y + h - ry});
                    Arc(contour, {x + w - rx, y + h - ry}, rx, ry, 0);
                    Line(contour, {x + rx, y + h});
                    Arc(contour, {x + rx, y + h - ry}, rx, ry, 1);
                    Line(contour, {x, y + ry});
                    Arc(contour, {x + rx, y + ry}, rx, ry, 2);
                } else {
                    contour.start = {x, y};
                    Line(contour, {x + w, y});
                    Line(contour, {x + w, y + h});
                    Line(contour, {x, y + h});
                    Line(contour, {x, y});
                }
                return Take(contour, contours);
            }
            case ElementKind::Circle:
            case ElementKind::Ellipse: {
                const float cx = Length(element, "cx", Axis::Width, 0);
                const float cy = Length(element, "cy", Axis::Height, 0);
                float rx = 0;
                float ry = 0;
                if (kind == ElementKind::Circle) {
                    rx = ry = Length(element, "r", Axis::Other, 0);
                } else {
                    rx = Length(element, "rx", Axis::Width, 0);
                    ry = Length(element, "ry", Axis::Height, 0);
                }
                if (!(rx > 0 && ry > 0)) return false;
                Contour contour;
                contour.closed = true;
                // Angle 0 is the rightmost point, where quarter 0 begins and quarter 3 ends, so
                // the four arcs close on the start.
                contour.start = {cx + rx, cy};
                for (int quarter = 0; quarter < 4; ++quarter) Arc(contour, {cx, cy}, rx, ry, quarter);
                return Take(contour, contours);
            }
            case ElementKind::Line: {
                Contour contour;
                contour.start = {Length(element, "x1", Axis::Width, 0),
                                 Length(element, "y1", Axis::Height, 0)};
                Line(contour,
                     {Length(element, "x2", Axis::Width, 0), Length(element, "y2", Axis::Height, 0)});
                return Take(contour, contours);
            }
            case ElementKind::Polyline:
            case ElementKind::Polygon: {
                const std::vector<Point> points = grammar::ParsePoints(element.attribute("points").value());
                if (points.size() < 2) return false;
                Contour contour;
                contour.start = points.front();
                // A polygon gets no extra line back to its first point; the flag stands for it. An
                // open polyline differs from it only in that flag.
                contour.closed = kind == ElementKind::Polygon;
                for (std::size_t i = 1; i < points.size(); ++i) Line(contour, points[i]);
                return Take(contour, contours);
            }
            default:
                return false;
        }
    }

    static void Line(Contour& contour, Point to) {
        Segment segment;
        segment.end = to;
        contour.segments.push_back(segment);
    }

    // The quarter of the ellipse around centre that starts at angle quarter * 90 degrees (y down,
    // so quarters turn clockwise on screen), as one cubic.
    static void Arc(Contour& contour, Point centre, float rx, float ry, int quarter) {
        // The fifth entry repeats the first, so quarter + 1 is a valid index for quarter 3. Exact
        // values, unlike computed sines, let the last arc end exactly where the first began.
        static constexpr float kCos[] = {1, 0, -1, 0, 1};
        static constexpr float kSin[] = {0, 1, 0, -1, 0};
        const float c0 = kCos[quarter], s0 = kSin[quarter];
        const float c1 = kCos[quarter + 1], s1 = kSin[quarter + 1];
        Segment segment;
        segment.isLine = false;
        // For quarter 0 of a unit circle at the origin, the start is 1,0, the control points are
        // 1,0.552 and 0.552,1, and the end is 0,1.
        segment.c1 = {centre.x + rx * (c0 - kKappa * s0), centre.y + ry * (s0 + kKappa * c0)};
        segment.c2 = {centre.x + rx * (c1 + kKappa * s1), centre.y + ry * (s1 - kKappa * c1)};
        segment.end = {centre.x + rx * c1, centre.y + ry * s1};
        contour.segments.push_back(segment);
    }

    // Charges a contour as a whole before moving it out, so it is added complete or not at all. A
    // plain rectangle and a circle cost 4, a rounded rectangle costs 8.
    bool Take(Contour& contour, std::vector<Contour>& contours) {
        if (contour.segments.size() > m_segmentsLeft) {
            m_segmentsLeft = 0;
            return false;
        }
        m_segmentsLeft -= contour.segments.size();
        contours.push_back(std::move(contour));
        return true;
    }

    static Rgba ToRgba(Rgb8 color, float alpha) {
        // c / 255 in single precision survives the cache's truncation to 8 bits for all 256 values.
        return {static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
                static_cast<float>(color.b) / 255.0f, alpha};
    }

    // Boils a paint down to one flat colour, or to nothing when the fill or stroke is not to be
    // drawn. Opacity goes into alpha.
    std::optional<Rgba> Resolve(const Paint& paint, const Style& style, float opacity) const {
        switch (paint.kind) {
            case Paint::Kind::None:
                return std::nullopt;
            case Paint::Kind::CurrentColor:
                return ToRgba(style.color, opacity);
            case Paint::Kind::Color:
                return ToRgba(paint.color, opacity);
            case Paint::Kind::Url:
                break;
        }
        // The two opacities multiply: a fill-opacity of 0.5 over a stop-opacity of 0.5 gives alpha
        // 0.25.
        if (auto referenced = ServerColor(paint.url, style, 0))
            return ToRgba(referenced->first, opacity * referenced->second);
        // Reached only when the reference gave no colour. Without a fallback, or with none as
        // fallback, nothing is painted.
        if (!paint.fallbackKind || *paint.fallbackKind == Paint::Kind::None) return std::nullopt;
        return ToRgba(*paint.fallbackKind == Paint::Kind::CurrentColor ? style.color : paint.fallbackColor,
                      opacity);
    }

    // A gradient paints its first stop's colour (stop-opacity in alpha); a pattern paints the
    // fill colour of its first drawn child. Both follow href to a template, a few steps deep.
    std::optional<std::pair<Rgb8, float>> ServerColor(const std::string& id, const Style& style,
                                                      int hops) const {
        // Bounds chains of templates and also ends loops: two gradients that refer to each other
        // stop after nine lookups and give no colour.
        if (hops > 8) return std::nullopt;
        const auto found = m_byId.find(id);
        if (found == m_byId.end()) return std::nullopt;
        const pugi::xml_node server = found->second;
        const ElementKind kind = KindOf(LocalName(server));
        if (kind == ElementKind::Gradient) {
            for (pugi::xml_node child = server.first_child(); child; child = child.next_sibling()) {
                if (KindOf(LocalName(child)) != ElementKind::Stop) continue;
                const Style stop = Compute(child, style);
                // A stop that sets no colour is black, since Paint's colour starts at zeros.
                const Paint color = stop.stopColor.value_or(Paint{Paint::Kind::Color});
                // This is an answer with alpha 0, not a missing one, so Resolve does not go on to
                // the fallback.
                if (color.kind == Paint::Kind::None) return std::pair{Rgb8{}, 0.0f};
                return std::pair{color.kind == Paint::Kind::CurrentColor ? stop.color : color.color,
                                 stop.stopOpacity};
            }
        } else if (kind == ElementKind::Pattern) {
            for (pugi::xml_node child = server.first_child(); child; child = child.next_sibling()) {
                const ElementKind childKind = KindOf(LocalName(child));
                // Relies on the order of ElementKind. Groups are not searched, and a shape whose
                // fill is none or a url is passed over for the next one.
                if (childKind < ElementKind::Path || childKind > ElementKind::Polygon) continue;
                const Style drawn = Compute(child, style);
                if (drawn.fill.kind == Paint::Kind::Color)
                    return std::pair{drawn.fill.color, drawn.fillOpacity};
                if (drawn.fill.kind == Paint::Kind::CurrentColor)
                    return std::pair{drawn.color, drawn.fillOpacity};
            }
        } else {
            return std::nullopt;
        }
        // Reached when a gradient has no stops or a pattern has no shape with a plain fill; the
        // element it refers to is then tried in its place.
        std::string_view href = server.attribute("href").value();
        if (href.empty()) href = server.attribute("xlink:href").value();
        if (!href.starts_with('#')) return std::nullopt;
        return ServerColor(std::string(href.substr(1)), style, hops + 1);
    }

    Rect ContentBounds() const {
        // The limits start inverted, so the first point sets all four. If no point comes, minX is
        // still above maxX and the empty rectangle is returned.
        float minX = std::numeric_limits<float>::max(), minY = minX;
        float maxX = -minX, maxY = -minX;
        std::function<void(const SceneNode&, const Transform2D&)> visit = [&](const SceneNode& node,
                                                                              const Transform2D& parent) {
            const Transform2D world = parent * node.transform;
            for (const Shape& shape : node.shapes)
                for (const Contour& contour : shape.contours) {
                    // Measures start and end points. A circle at 50,50 with radius 10 has its
                    // quarter ends at 60, 50 and 40 on both axes, so without a transform its box
                    // is 40,40 with a size of 20 by 20.
                    const auto add = [&](Point p) {
                        const Point w = world.Apply(p);
                        minX = std::min(minX, w.x);
                        minY = std::min(minY, w.y);
                        maxX = std::max(maxX, w.x);
                        maxY = std::max(maxY, w.y);
                    };
                    add(contour.start);
                    for (const Segment& segment : contour.segments) add(segment.end);
                }
            for (const auto& child : node.children) visit(*child, world);
        };
        visit(*m_info.root, Transform2D{});
        if (minX > maxX) return {};
        return {minX, minY, maxX - minX, maxY - minY};
    }

    const ImportOptions& m_options;
    SceneInfo m_info;
    std::unordered_map<std::string, pugi::xml_node> m_byId;  // the first element of each id
    std::vector<Rule> m_rules;
    // Set once by ReadViewport and shared by all lengths in the document; a nested svg does not
    // change it.
    grammar::LengthUnits m_units;
    Transform2D m_rootTransform;
    bool m_hasViewport = false;
    std::size_t m_elementsLeft = 0;
    std::size_t m_segmentsLeft = 0;
    // The targets being expanded right now, outermost first. Because it is popped afterwards, two
    // uses of one target side by side both draw; only a target met again inside its own copy is
    // refused.
    std::vector<pugi::xml_node> m_using;
    // Above 0 while a use is being expanded. It is a counter and not a flag because uses nest, and
    // the inner one must not end the outer one's state.
    int m_copying = 0;
};

}  // namespace

Result<SceneInfo> Import(std::string_view text, const ImportOptions& options) {
    // Tested before parsing, so text that is too long costs neither the copy nor the parse.
    if (text.size() > options.limits.maxDocumentBytes)
        return Error(fmt::format("svg is {} bytes, over the limit of {}", text.size(),
                                 options.limits.maxDocumentBytes));
    pugi::xml_document document;
    // No DOCTYPE: an internal subset and its entities are never read, let alone expanded.
    const unsigned parseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_doctype;
    // load_buffer works on a copy of its own, so the text needs no terminating zero and stays
    // unchanged.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), parseOptions);
    if (!parsed)
        return Error(
            fmt::format("svg is not well-formed XML: {} at byte {}", parsed.description(), parsed.offset));
    const pugi::xml_node root = document.document_element();
    if (LocalName(root) != "svg")
        return Error(fmt::format("svg document's root is <{}>, not <svg>", root.name()));
    // The importer keeps node handles that point into document, which must therefore stay alive
    // until Run has returned.
    Importer importer(options);
    return importer.Run(root);
}

}  // namespace engine::svg
