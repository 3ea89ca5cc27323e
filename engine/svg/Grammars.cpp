/*
 * Turns SVG attribute text into the importer's own types by running the svgpp value parsers over
 * it. A parse function makes a small events object and hands it to the library, which calls back
 * into it; the function then answers with whatever was stored there. Path data goes straight into
 * the caller's contours instead, while a budget shared with the caller counts down. Errors thrown
 * during a value parse end in Guarded as a plain false, so the callbacks may throw to stop a parse
 * early.
 */
#include "engine/svg/Grammars.h"

// The library's headers carry their own warnings; ours stay errors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wunused-local-typedef"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdeprecated-builtins"
#else
#pragma GCC diagnostic ignored "-Wunused-local-typedefs"
#endif
#include <boost/array.hpp>
#include <svgpp/svgpp.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>

namespace engine::svg::grammar {

namespace tag = svgpp::tag;
using Range = boost::iterator_range<std::string_view::const_iterator>;

namespace {

// Narrows the view from both ends without copying, so the result points into the caller's text and
// lives no longer than that. Text made of blanks alone comes out empty.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The colour sits in the low 24 bits with red highest: 0xff8000 gives r 255, g 128, b 0.
Rgb8 FromPacked(int packed) {
    return {static_cast<std::uint8_t>((packed >> 16) & 0xff), static_cast<std::uint8_t>((packed >> 8) & 0xff),
            static_cast<std::uint8_t>(packed & 0xff)};
}

// Converting a double outside float's range is undefined, so the range is tested before the cast.
// NaN compares false both ways and becomes 0; 1e39 becomes 3.4e38.
float ToFloat(double value) {
    // Values beyond float are damage, not drawing: they read as the largest float.
    if (!std::isfinite(value)) return value > 0 ? 3.4e38f : (value < 0 ? -3.4e38f : 0.0f);
    if (value > 3.4e38) return 3.4e38f;
    if (value < -3.4e38) return -3.4e38f;
    return static_cast<float>(value);
}

// Absolute lines and cubics, except arcs, which arrive as arcs: the library's own arc conversion
// divides by a zero radius, and the rules for degenerate arcs are ours to apply (ArcTo).
struct PathPolicy {
    // These flags choose which callbacks the library makes, and PathEvents has a method for just
    // those. Clearing no_ortho_line_to, for example, would make H and V arrive as a callback
    // PathEvents lacks.
    [[maybe_unused]] static const bool absolute_coordinates_only = true;
    [[maybe_unused]] static const bool no_ortho_line_to = true;
    [[maybe_unused]] static const bool no_quadratic_bezier_shorthand = true;
    [[maybe_unused]] static const bool no_cubic_bezier_shorthand = true;
    [[maybe_unused]] static const bool quadratic_bezier_as_cubic = true;
    [[maybe_unused]] static const bool arc_as_cubic_bezier = false;
};

// Collects path callbacks into contours. Both pointers belong to the caller and must be set before
// parsing, since Take and Open use them unchecked. The pen position is tracked here because arcs
// need their starting point.
struct PathEvents {
    std::vector<Contour>* contours = nullptr;
    std::size_t* budget = nullptr;
    bool overBudget = false;
    Point current;
    Point lastStart;

    // Charges one command. A refusal shows up in two ways: the false return makes the caller
    // throw, which stops the grammar, and overBudget stays set so that ParsePath still knows the
    // reason afterwards.
    bool Take() {
        if (*budget == 0) {
            overBudget = true;
            return false;
        }
        --*budget;
        return true;
    }
    // A drawing command right after a close starts again at the closed contour's start.
    Contour& Open() {
        // M0 0 L10 0 L10 10 Z L5 5 gives two contours: the last line finds a closed one and opens
        // another at 0,0. The returned reference is good only until contours grows again.
        if (contours->empty() || contours->back().closed) {
            Contour contour;
            contour.start = contours->empty() ? current : lastStart;
            current = contour.start;
            contours->push_back(std::move(contour));
        }
        return contours->back();
    }
    void path_move_to(double x, double y, tag::coordinate::absolute) {
        if (!Take()) throw std::runtime_error("path too long");
        Contour contour;
        contour.start = {ToFloat(x), ToFloat(y)};
        current = lastStart = contour.start;
        // A moveto right after another replaces it: M0 0 M5 5 leaves a single contour starting at
        // 5,5, with no empty one before it.
        if (!contours->empty() && !contours->back().closed && contours->back().segments.empty())
            contours->back() = std::move(contour);
        else
            contours->push_back(std::move(contour));
    }
    void path_line_to(double x, double y, tag::coordinate::absolute) {
        if (!Take()) throw std::runtime_error("path too long");
        Segment segment;
        segment.end = {ToFloat(x), ToFloat(y)};
        // Open may start a contour at the pen position, so the pen moves to the end point only
        // afterwards.
        Open().segments.push_back(segment);
        current = segment.end;
    }
    void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                              tag::coordinate::absolute) {
        if (!Take()) throw std::runtime_error("path too long");
        Segment segment;
        segment.isLine = false;
        segment.c1 = {ToFloat(x1), ToFloat(y1)};
        segment.c2 = {ToFloat(x2), ToFloat(y2)};
        segment.end = {ToFloat(x), ToFloat(y)};
        Open().segments.push_back(segment);
        current = segment.end;
    }
    // The SVG arc rules: a radius of 0 or an arc ending where it starts draws a line or nothing,
    // radii too small to reach are scaled up; the arc goes out as cubics of at most 90 degrees.
    void path_elliptical_arc_to(double rx, double ry, double rotation, bool largeArc, bool sweep, double x,
                                double y, tag::coordinate::absolute) {
        const double x0 = current.x, y0 = current.y;
        // The steps below multiply up to four radii together. With this bound such a product stays
        // near 1e60, well inside double's range; anything larger ends the path as an error.
        const auto finite = [](double v) { return std::isfinite(v) && std::abs(v) < 1e15; };
        if (!finite(x) || !finite(y) || !finite(rx) || !finite(ry) || !finite(rotation))
            throw std::runtime_error("arc out of range");
        if (x == x0 && y == y0) return;
        rx = std::abs(rx);
        ry = std::abs(ry);
        if (rx == 0 || ry == 0) return path_line_to(x, y, tag::coordinate::absolute());
        const double phi = rotation * std::numbers::pi / 180, c = std::cos(phi), s = std::sin(phi);
        const double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
        // Moves the origin halfway between the two ends and turns the axes to match the ellipse.
        // In this frame the arc runs from x1,y1 to -x1,-y1, which the angle calls below rely on.
        const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
        // Above 1, the ellipse is too small to touch both ends. From 0,0 to 40,0 with radii of 10,
        // x1 is -20 and reach is 4, so both radii double to 20 and the arc is half a circle.
        const double reach = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        if (reach > 1) {
            rx *= std::sqrt(reach);
            ry *= std::sqrt(reach);
        }
        const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        // For radii that were just scaled up the numerator should be 0, but rounding can leave it
        // slightly negative; the clamp keeps the square root from giving NaN.
        double factor = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
        // Two ellipses pass through both ends, with centres on opposite sides of the chord. The
        // sign picks the one that fits the two flags.
        if (largeArc == sweep) factor = -factor;
        const double cx1 = factor * rx * y1 / ry, cy1 = -factor * ry * x1 / rx;
        const double cx = c * cx1 - s * cy1 + (x0 + x) / 2, cy = s * cx1 + c * cy1 + (y0 + y) / 2;
        const auto angle = [](double ux, double uy, double vx, double vy) {
            return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        };
        const double theta = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
        double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
        // atan2 answers within half a turn either way, while sweep fixes the direction. A delta of
        // -90 degrees with sweep set therefore becomes 270.
        if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
        if (sweep && delta < 0) delta += 2 * std::numbers::pi;
        if (!std::isfinite(theta) || !std::isfinite(delta))
            return path_line_to(x, y, tag::coordinate::absolute());
        // One cubic for each quarter turn begun: 270 degrees gives 3 pieces, 100 degrees gives 2.
        // Subtracting 1e-9 keeps a quarter turn that rounding made slightly too long from being
        // split in two.
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
        const double step = delta / pieces;
        // Distance of the control points along the tangent on a unit circle; for a quarter turn it
        // is about 0.5523. It takes the sign of step, so the same formulas serve both directions.
        const double k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < pieces; ++i) {
            const double t0 = theta + step * i, t1 = t0 + step;
            const double c1x = rx * (std::cos(t0) - k * std::sin(t0)),
                         c1y = ry * (std::sin(t0) + k * std::cos(t0));
            const double c2x = rx * (std::cos(t1) + k * std::sin(t1)),
                         c2y = ry * (std::sin(t1) - k * std::cos(t1));
            // The last piece ends on the given point, not the computed one, so rounding leaves no
            // gap before the next command. Each piece goes out as an ordinary cubic and costs one
            // unit of the budget.
            const double ex = i + 1 == pieces ? x : c * rx * std::cos(t1) - s * ry * std::sin(t1) + cx;
            const double ey = i + 1 == pieces ? y : s * rx * std::cos(t1) + c * ry * std::sin(t1) + cy;
            path_cubic_bezier_to(c * c1x - s * c1y + cx, s * c1x + c * c1y + cy, c * c2x - s * c2y + cx,
                                 s * c2x + c * c2y + cy, ex, ey, tag::coordinate::absolute());
        }
    }
    // No segment is added for the closing line; the flag stands for it. The pen goes back to the
    // start, where an arc right after the close begins.
    void path_close_subpath() {
        if (!contours->empty()) {
            contours->back().closed = true;
            current = contours->back().start;
        }
    }
    void path_exit() {}
};

struct TransformEvents {
    std::optional<Transform2D> matrix;
    void transform_matrix(const boost::array<double, 6>& m) {
        // The six numbers come in SVG's order a b c d e f, column by column, and Transform2D's
        // product lists its values in the same order.
        matrix = Transform2D{ToFloat(m[0]), ToFloat(m[1]), ToFloat(m[2]),
                             ToFloat(m[3]), ToFloat(m[4]), ToFloat(m[5])};
    }
};

// Urls are taken apart before this grammar sees the text, so only plain paints arrive here.
struct PaintEvents {
    // Stays empty until a Put overload stores something, so a value that reaches just the empty
    // overloads yields no paint.
    std::optional<Paint> paint;

    void Put(tag::value::none) { paint = Paint{}; }
    void Put(tag::value::currentColor) {
        paint = Paint{};
        paint->kind = Paint::Kind::CurrentColor;
    }
    void Put(int packed) {
        paint = Paint{};
        paint->kind = Paint::Kind::Color;
        paint->color = FromPacked(packed);
    }
    void Put(tag::skip_icc_color) {}
    void Put(tag::iri_fragment) {}
    void Put(const Range&) {}
    // The number and types of the arguments depend on the value read. The fold hands them to Put
    // one after another, and overload resolution decides which of them count.
    template <typename... Args>
    void set(tag::attribute::fill, const Args&... args) {
        (Put(args), ...);
    }
};

struct ColorEvents {
    std::optional<Rgb8> color;
    void Put(int packed) { color = FromPacked(packed); }
    void Put(tag::skip_icc_color) {}
    template <typename... Args>
    void set(tag::attribute::color, const Args&... args) {
        (Put(args), ...);
    }
};

using LengthFactory = svgpp::factory::length::unitless<double, double, tag::length_units::in>;

struct LengthEvents {
    using length_factory_type = const LengthFactory;
    LengthFactory factory;
    std::optional<double> value;
    // The library asks for the factory through this method, so the coefficients ParseLength sets
    // on it beforehand apply to the parse.
    const LengthFactory& length_factory() const { return factory; }
    template <typename Tag>
    void set(Tag, double v) {
        value = v;
    }
};

// Serves several grammars at once: the tag and arguments of a set call pick the overload, and a
// caller reads only the field that its own grammar fills.
struct NumberEvents {
    std::optional<double> value;
    std::optional<std::array<float, 4>> box;
    std::vector<Point> points;
    std::optional<AspectRatio> aspect;
    template <typename Tag>
    void set(Tag, double v) {
        value = v;
    }
    void set(tag::attribute::viewBox, double x, double y, double w, double h) {
        box = std::array<float, 4>{ToFloat(x), ToFloat(y), ToFloat(w), ToFloat(h)};
    }
    template <typename Pairs>
    void set(tag::attribute::points, const Pairs& pairs) {
        for (const auto& pair : pairs) points.push_back({ToFloat(pair.first), ToFloat(pair.second)});
    }
    void set(tag::attribute::preserveAspectRatio, bool, tag::value::none) {
        aspect = AspectRatio{};
        aspect->none = true;
    }
    template <typename Align, typename MeetOrSlice>
    void set(tag::attribute::preserveAspectRatio, bool, Align, MeetOrSlice) {
        aspect = AspectRatio{};
        // The alignment arrives as a type, not a value, so the overloads made by GAME_ALIGN
        // translate it: xMaxYMid gives alignX 2 and alignY 1.
        aspect->alignX = AlignX(Align{});
        aspect->alignY = AlignY(Align{});
        aspect->slice = std::is_same_v<MeetOrSlice, tag::value::slice>;
    }

private:
#define GAME_ALIGN(tagName, x, y)                        \
    static int AlignX(tag::value::tagName) { return x; } \
    static int AlignY(tag::value::tagName) { return y; }
    GAME_ALIGN(xMinYMin, 0, 0)
    GAME_ALIGN(xMidYMin, 1, 0)
    GAME_ALIGN(xMaxYMin, 2, 0)
    GAME_ALIGN(xMinYMid, 0, 1)
    GAME_ALIGN(xMidYMid, 1, 1)
    GAME_ALIGN(xMaxYMid, 2, 1)
    GAME_ALIGN(xMinYMax, 0, 2)
    GAME_ALIGN(xMidYMax, 1, 2)
    GAME_ALIGN(xMaxYMax, 2, 2)
#undef GAME_ALIGN
};

// The grammars report a rejected value by throwing; any throw means "rejected".
template <typename F>
bool Guarded(F&& parse) {
    // This catches the runtime_error that PathEvents throws on purpose as well as the library's
    // own. Whatever the events object gathered before the throw stays in it.
    try {
        return parse();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Contours are appended while commands are read, so a false answer still leaves the part before
// the error in place. A moveto is charged like a drawing command: M0 0 L1 0 L1 1 costs 3.
bool ParsePath(std::string_view data, std::vector<Contour>& contours, std::size_t& segmentBudget) {
    PathEvents events;
    events.contours = &contours;
    events.budget = &segmentBudget;
    const Range range(data.begin(), data.end());
    const bool parsed = Guarded([&] {
        return svgpp::value_parser<tag::type::path_data, svgpp::path_policy<PathPolicy>>::parse(
            tag::attribute::d(), events, range, tag::source::attribute());
    });
    if (events.overBudget) segmentBudget = 0;
    // A moveto alone draws nothing.
    if (!contours.empty() && contours.back().segments.empty() && !contours.back().closed) contours.pop_back();
    return parsed && !events.overBudget;
}

namespace {

// One of the library's value parsers over the trimmed text, for the attribute or property tag;
// false when it rejects the text.
template <typename Parser, typename AttributeTag, typename Source = tag::source::attribute, typename Events>
bool Run(std::string_view text, Events& events) {
    const std::string_view trimmed = Trim(text);
    const Range range(trimmed.begin(), trimmed.end());
    return Guarded([&] {
        // Some of the library's parsers return a verdict and others return void. For the void
        // ones, coming back without a throw is the success.
        if constexpr (std::is_void_v<decltype(Parser::parse(AttributeTag(), events, range, Source()))>) {
            Parser::parse(AttributeTag(), events, range, Source());
            return true;
        } else {
            return Parser::parse(AttributeTag(), events, range, Source());
        }
    });
}

}  // namespace

std::optional<Transform2D> ParseTransform(std::string_view text) {
    TransformEvents events;
    using Parser = svgpp::value_parser<tag::type::transform_list,
                                       svgpp::transform_policy<svgpp::policy::transform::matrix>>;
    if (!Run<Parser, tag::attribute::transform>(text, events)) return std::nullopt;
    // Text that is accepted but holds no transform leaves the matrix unset and gives the default
    // transform, not a rejection.
    return events.matrix ? events.matrix : Transform2D{};
}

std::optional<Rgb8> ParseColor(std::string_view text) {
    ColorEvents events;
    if (!Run<svgpp::value_parser<tag::type::color>, tag::attribute::color, tag::source::css>(text, events))
        return std::nullopt;
    return events.color;
}

std::optional<Paint> ParsePaint(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    // The fallback after a url is parsed on its own, so the two parts never mix.
    if (trimmed.starts_with("url(")) {
        const std::size_t close = trimmed.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view inside = Trim(trimmed.substr(4, close - 4));
        // The quotes are optional: url("#g") and url(#g) both give g.
        if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\''))
            inside = inside.substr(1, inside.size() - 2);
        Paint paint;
        paint.kind = Paint::Kind::Url;
        // A reference without a leading hash is kept whole. ServerColor then looks that text up as
        // an id, and the fallback applies when there is none.
        paint.url = std::string(inside.starts_with('#') ? inside.substr(1) : inside);
        const std::string_view rest = Trim(trimmed.substr(close + 1));
        if (!rest.empty()) {
            std::optional<Paint> fallback = ParsePaint(rest);
            // A fallback has to be a plain paint: url(#a) red is accepted, url(#a) url(#b) is
            // rejected as a whole.
            if (!fallback || fallback->kind == Paint::Kind::Url) return std::nullopt;
            paint.fallbackKind = fallback->kind;
            paint.fallbackColor = fallback->color;
        }
        return paint;
    }
    PaintEvents events;
    if (!Run<svgpp::value_parser<tag::type::paint>, tag::attribute::fill, tag::source::css>(trimmed, events))
        return std::nullopt;
    return events.paint;
}

std::optional<float> ParseLength(std::string_view text, const LengthUnits& units, Axis axis) {
    LengthEvents events;
    // These coefficients give the result in pixels: at 96 dpi 1in is 96, and with a font size of
    // 16, 2em is 32 and 1ex is 8.
    events.factory.set_absolute_units_coefficient(units.dpi, tag::length_units::in());
    events.factory.set_viewport_size(units.viewportWidth, units.viewportHeight);
    events.factory.set_em_coefficient(units.fontSize, tag::length_units::px());
    events.factory.set_ex_coefficient(units.fontSize / 2, tag::length_units::px());
    using Parser =
        svgpp::value_parser<tag::type::length,
                            svgpp::length_policy<svgpp::policy::length::forward_to_method<LengthEvents>>>;
    // The attribute decides which side of the viewport a percentage refers to.
    bool parsed = false;
    // The tag is a template argument, hence one Run call for each case. For r, SVG takes
    // percentages of sqrt((w*w + h*h) / 2): in a viewport of 300 by 400, 10% is about 35.4.
    switch (axis) {
        case Axis::Width:
            parsed = Run<Parser, tag::attribute::width>(text, events);
            break;
        case Axis::Height:
            parsed = Run<Parser, tag::attribute::height>(text, events);
            break;
        case Axis::Other:
            parsed = Run<Parser, tag::attribute::r>(text, events);
            break;
    }
    if (!parsed || !events.value) return std::nullopt;
    return ToFloat(*events.value);
}

std::optional<float> ParseNumber(std::string_view text) {
    NumberEvents events;
    if (!Run<svgpp::value_parser<tag::type::number>, tag::attribute::opacity>(text, events) || !events.value)
        return std::nullopt;
    return ToFloat(*events.value);
}

std::optional<std::array<float, 4>> ParseViewBox(std::string_view text) {
    NumberEvents events;
    if (!Run<svgpp::value_parser<tag::attribute::viewBox>, tag::attribute::viewBox>(text, events))
        return std::nullopt;
    return events.box;
}

std::vector<Point> ParsePoints(std::string_view text) {
    NumberEvents events;
    (void)Run<svgpp::value_parser<tag::attribute::points>, tag::attribute::points>(text, events);
    // Run's verdict is dropped on purpose, so points gathered before an error are still returned.
    return std::move(events.points);
}

std::optional<AspectRatio> ParsePreserveAspectRatio(std::string_view text) {
    NumberEvents events;
    if (!Run<svgpp::value_parser<tag::attribute::preserveAspectRatio>, tag::attribute::preserveAspectRatio>(
            text, events))
        return std::nullopt;
    return events.aspect;
}

// Splits without judging names or values; Apply does that later. The pairs own their strings, so
// they outlive the text, which ParseStyleSheet needs because its buffer is local.
std::vector<std::pair<std::string, std::string>> ParseDeclarations(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> declarations;
    for (svgpp::css_style_iterator<std::string_view::const_iterator> it(text.begin(), text.end()); !it.eof();
         ++it) {
        declarations.emplace_back(
            std::string(it->first.begin(), it->first.end()),
            std::string(Trim(std::string_view(&*it->second.begin(), it->second.size()))));
    }
    return declarations;
}

}  // namespace engine::svg::grammar
