// uiart ASSETS_FOLDER: draws the UI sprites under <ASSETS_FOLDER>/UI/Common and the icons under
// <ASSETS_FOLDER>/UI/Icons. Panels and buttons are rounded rectangles filled by their exact signed
// distance (one pixel of anti-aliasing, no supersampling noise); icons are glyphs of the packaged
// icon font drawn through the engine's text layout. It also writes the finished artwork of the
// built-in accumulation activity's reward pictures ("<id>_fthu" under Textures/Activity_new), from
// the final images of their built-in packages. Every step is integer or fixed float work on one
// thread, so two runs write the same bytes.

#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/text/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kIconFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// Signed distance from a point to a rounded rectangle centred at the origin (negative inside).
float RoundedBoxDistance(float px, float py, float halfWidth, float halfHeight, float radius) {
    const float qx = std::abs(px) - (halfWidth - radius);
    const float qy = std::abs(py) - (halfHeight - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

struct Shape {
    const char* name;
    int width, height;
    float inset;  // the box's distance from the sprite's edge (room for a shadow)
    float radius;
    float blur;  // 0: a crisp fill; else the shadow's soft edge, in pixels
    float opacity;
    bool black;      // shadows are black; fills are white and take the image's colour
    int border;      // the 9-slice border on every side
    float ring = 0;  // 0: a solid shape; else only an outline this many pixels wide
};

constexpr Shape kShapes[] = {
    // Dialog panels, cards and the toast: corners of 56 reference units.
    {"panel", 192, 192, 0, 56, 0, 1.0f, false, 64},
    // The soft shadow under a panel: 96 units of falloff around the same box.
    {"panel_shadow", 384, 384, 96, 56, 40, 0.28f, true, 160},
    // Buttons: fully round ends at the 160-unit button height.
    {"button_pill", 192, 160, 0, 80, 0, 1.0f, false, 80},
    // Round badges and dots.
    {"circle", 192, 192, 0, 96, 0, 1.0f, false, 0},
    // Selection and progress rings around the palette swatches.
    {"ring", 192, 192, 0, 96, 0, 1.0f, false, 0, 14},
    {"ring_thin", 192, 192, 0, 96, 0, 1.0f, false, 0, 8},
    // The corner flag of a picture card (NEW, DAILY, FREE): a small tag that grows with its label.
    {"Flag", 96, 64, 0, 22, 0, 1.0f, false, 28},
    // The frame over a reward picture of the activity panels: the panel's outline.
    {"panel_frame", 192, 192, 0, 56, 0, 1.0f, false, 64, 10},
};

engine::Image DrawShape(const Shape& shape) {
    engine::Image image = engine::Image::Create(shape.width, shape.height, engine::PixelFormat::RGBA32);
    const float halfWidth = static_cast<float>(shape.width) * 0.5f - shape.inset;
    const float halfHeight = static_cast<float>(shape.height) * 0.5f - shape.inset;
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f - static_cast<float>(shape.width) * 0.5f;
            const float py = static_cast<float>(y) + 0.5f - static_cast<float>(shape.height) * 0.5f;
            const float d = RoundedBoxDistance(px, py, halfWidth, halfHeight, shape.radius);
            float coverage;
            if (shape.ring > 0) {
                const float band = std::abs(d + shape.ring * 0.5f) - shape.ring * 0.5f;
                coverage = std::clamp(0.5f - band, 0.0f, 1.0f);
            } else if (shape.blur > 0) {
                // A smooth falloff from the box edge outwards (and full inside), like a blur.
                const float t = std::clamp(d / shape.blur, 0.0f, 1.0f);
                coverage = (1.0f - t) * (1.0f - t) * (1.0f - t);
            } else {
                coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            }
            std::uint8_t* pixel = image.PixelAt(x, y);
            const std::uint8_t shade = shape.black ? 0 : 255;
            pixel[0] = pixel[1] = pixel[2] = shade;
            pixel[3] = ToByte(coverage * shape.opacity);
        }
    }
    return image;
}

struct Icon {
    const char* name;
    char32_t codePoint;
};

constexpr Icon kIcons[] = {
    {"palette", 0xE40A},    {"exit", 0xE879},          {"storage", 0xE623},     {"update", 0xE62A},
    {"info", 0xE88E},       {"notifications", 0xE7F4}, {"battery", 0xE19C},     {"image", 0xE3F4},
    {"brush", 0xE3AE},      {"home", 0xE88A},          {"collections", 0xE3B6}, {"person", 0xE7FD},
    {"settings", 0xE8B8},   {"trophy", 0xE7AF},        {"hourglass", 0xE88B},   {"favorite", 0xE87D},
    {"check", 0xE86C},      {"star", 0xE838},          {"wifi_off", 0xE648},    {"close", 0xE5CD},
    {"arrow_back", 0xE5C4}, {"lightbulb", 0xE90F},     {"cart", 0xE8CC},        {"fast_forward", 0xE01F},
    {"bomb", 0xE80E},       {"add", 0xE145},           {"done", 0xE876},        {"gift", 0xE8F6},
    {"play", 0xE038},       {"share", 0xE80D},         {"download", 0xE2C4},    {"favorite_border", 0xE87E},
    {"replay", 0xE042},     {"delete", 0xE872},        {"completed", 0xE86C},   {"lock", 0xE897},
    {"timer", 0xE425},      {"terrain", 0xE564},       {"token", 0xE263},
};
constexpr int kIconSize = 128;
constexpr int kGlyphPixels = 112;

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

engine::Result<engine::Image> DrawIcon(const Icon& icon, const engine::FontChain& fonts,
                                       engine::GlyphAtlas& atlas) {
    engine::TextStyle style;
    style.fontSize = static_cast<float>(kGlyphPixels);
    style.color = engine::Color::White();
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.wrap = engine::TextWrap::Overflow;
    style.richText = false;
    const engine::TextLayoutResult layout =
        engine::LayoutText(Utf8(icon.codePoint), style,
                           {static_cast<float>(kIconSize), static_cast<float>(kIconSize)}, fonts, atlas);
    if (layout.glyphs.size() != 1 || layout.missingGlyphs != 0)
        return engine::Error(std::string("icon font has no glyph for ") + icon.name);
    const engine::GlyphQuad& glyph = layout.glyphs.front();
    const engine::Image& page = atlas.Pages().at(static_cast<std::size_t>(glyph.atlasPage));
    const int sourceX = static_cast<int>(std::lround(glyph.uv.x * static_cast<float>(page.width)));
    const int sourceY = static_cast<int>(std::lround(glyph.uv.y * static_cast<float>(page.height)));
    const int w = static_cast<int>(std::lround(glyph.uv.width * static_cast<float>(page.width)));
    const int h = static_cast<int>(std::lround(glyph.uv.height * static_cast<float>(page.height)));
    // Centred on the pixel grid by the glyph's own box, so every icon sits in the middle.
    const int left = (kIconSize - w) / 2;
    const int bottom = (kIconSize - h) / 2;
    engine::Image image = engine::Image::Create(kIconSize, kIconSize, engine::PixelFormat::RGBA32);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = pixel[1] = pixel[2] = 255;
            const int gx = x - left, gy = y - bottom;
            pixel[3] =
                gx >= 0 && gy >= 0 && gx < w && gy < h ? page.PixelAt(sourceX + gx, sourceY + gy)[0] : 0;
        }
    return image;
}

// A soft wash from `top` (the top row) to `bottom` with scattered confetti dots, whose places come
// from a fixed integer sequence: the completion page's celebration and the activity panel's
// background.
struct Wash {
    int width, height;
    float top[3], bottom[3];
    std::uint32_t seed;
    int dots;
    bool sparseTop;  // the completion page keeps its fireworks' sky clearer
};

engine::Image DrawWash(const Wash& wash) {
    const int kWidth = wash.width, kHeight = wash.height;
    engine::Image image = engine::Image::Create(kWidth, kHeight, engine::PixelFormat::RGBA32);
    for (int y = 0; y < kHeight; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(kHeight - 1);  // 0 at the bottom row
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = image.PixelAt(x, y);
            for (int c = 0; c < 3; ++c)
                pixel[c] = ToByte((wash.bottom[c] + (wash.top[c] - wash.bottom[c]) * t) / 255.0f);
            pixel[3] = 255;
        }
    }
    constexpr std::uint8_t kConfetti[][3] = {{255, 159, 138}, {143, 211, 244}, {158, 227, 181},
                                             {255, 214, 107}, {201, 184, 255}, {255, 179, 207}};
    std::uint32_t seed = wash.seed;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFu;
    };
    for (int dot = 0; dot < wash.dots; ++dot) {
        const float cx = static_cast<float>(next() % kWidth);
        const float cy = static_cast<float>(next() % kHeight);
        if (wash.sparseTop && cy < kHeight * 0.35f && next() % 3 != 0) continue;
        const float radius = 2.5f + static_cast<float>(next() % 5);
        const std::uint8_t* colour = kConfetti[next() % std::size(kConfetti)];
        for (int y = std::max(0, int(cy - radius - 1)); y <= std::min(kHeight - 1, int(cy + radius + 1)); ++y)
            for (int x = std::max(0, int(cx - radius - 1)); x <= std::min(kWidth - 1, int(cx + radius + 1));
                 ++x) {
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - radius;
                const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * 0.7f;
                std::uint8_t* pixel = image.PixelAt(x, y);
                for (int c = 0; c < 3; ++c)
                    pixel[c] =
                        ToByte((static_cast<float>(pixel[c]) * (1 - a) + static_cast<float>(colour[c]) * a) /
                               255.0f);
            }
    }
    return image;
}

constexpr Wash kCelebration{414, 736, {236, 228, 255}, {255, 248, 238}, 12345, 70, true};
constexpr Wash kActivityBackground{414, 736, {226, 216, 255}, {251, 247, 242}, 2027, 46, false};

// The reward pictures of the built-in accumulation activity, in table order, each once.
engine::Result<std::vector<std::string>> ActivityRewardPictures(const std::filesystem::path& assets) {
    engine::Result<std::string> text = engine::io::ReadText(assets / "Base" / "JsonData" / "Activity.json");
    if (!text) return text.GetError();
    engine::Result<nlohmann::ordered_json> rows = engine::io::ParseJson(*text);
    if (!rows) return rows.GetError();
    std::vector<std::string> pictures;
    for (const auto& row : *rows)
        for (const char* key : {"pic_id1", "pic_id2", "pic_id3"})
            if (row.contains(key) && row[key].is_string()) {
                const std::string id = row[key].get<std::string>();
                if (std::find(pictures.begin(), pictures.end(), id) == pictures.end()) pictures.push_back(id);
            }
    return pictures;
}

// A picture's final image, halved (a 2x2 box at each step) until it is within twice the side, then
// brought to `side` pixels on its long side.
engine::Result<engine::Image> FinishedArtwork(const std::filesystem::path& assets, const std::string& id,
                                              int side) {
    engine::Result<engine::io::ZipArchive> package =
        engine::io::ZipArchive::Open(assets / "pictures" / (id + ".zip"));
    if (!package) return package.GetError();
    auto bytes = package->Extract(id + "_finial.png", 72ull << 20);
    if (!bytes) return bytes.GetError();
    engine::Result<engine::Image> image = engine::DecodePng(*bytes);
    if (!image) return image.GetError();
    engine::Image art = std::move(*image);
    while (std::max(art.width, art.height) >= 2 * side)
        art = engine::Resize(art, art.width / 2, art.height / 2);
    const float scale = static_cast<float>(side) / static_cast<float>(std::max(art.width, art.height));
    return engine::Resize(art, static_cast<int>(std::lround(static_cast<float>(art.width) * scale)),
                          static_cast<int>(std::lround(static_cast<float>(art.height) * scale)));
}

// The reward popup's backdrop behind an item: soft sun rays from the middle, fading to clear.
engine::Image DrawRewardRays() {
    constexpr int kSize = 512;
    constexpr int kRays = 16;
    engine::Image image = engine::Image::Create(kSize, kSize, engine::PixelFormat::RGBA32);
    const float half = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            const float r = std::hypot(dx, dy) / half;
            const float turn = (std::atan2(dy, dx) / 6.2831853f + 0.5f) * kRays;
            const float ray = std::clamp(std::fabs(turn - std::floor(turn) - 0.5f) * 4.0f - 0.6f, 0.0f, 1.0f);
            const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = 255, pixel[1] = 214 + static_cast<std::uint8_t>(30 * ray),
            pixel[2] = 107 + static_cast<std::uint8_t>(110 * ray);
            pixel[3] = ToByte(fade * fade * (0.55f + 0.35f * (1.0f - ray)));
        }
    return image;
}

// ---- The achievements' art ----

struct Rgb {
    float r, g, b;
};

// Coverage of the band between two radii around the image centre (an anti-aliased disc when inner is 0).
float Band(float d, float inner, float outer) {
    return std::clamp(0.5f - (d - outer), 0.0f, 1.0f) *
           (inner > 0 ? std::clamp(0.5f + (d - inner), 0.0f, 1.0f) : 1.0f);
}

void Blend(std::uint8_t* pixel, Rgb colour, float alpha) {
    const float under = static_cast<float>(pixel[3]) / 255.0f;
    const float out = alpha + under * (1.0f - alpha);
    if (out <= 0.0f) return;
    const float channels[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        const float below = static_cast<float>(pixel[c]) / 255.0f;
        pixel[c] = ToByte((channels[c] * alpha + below * under * (1.0f - alpha)) / out);
    }
    pixel[3] = ToByte(out);
}

// A medal: a disc in a rim, lighter at the top, with a white glyph in the middle. A medal's rim is
// gold; the medal of an achievement not reached yet is all pale lilac grey.
engine::Image DrawMedal(Rgb disc, Rgb rimTop, Rgb rimBottom, const engine::Image& glyph) {
    constexpr int kSize = 256;
    constexpr float kOuter = 124.0f, kRim = 108.0f;
    engine::Image image = engine::Image::Create(kSize, kSize, engine::PixelFormat::RGBA32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSize * 0.5f;
            const float py = static_cast<float>(y) + 0.5f - kSize * 0.5f;
            const float d = std::hypot(px, py);
            // Image rows run bottom-up on screen: y grows upwards.
            const float t = std::clamp(0.5f + py / (2.0f * kOuter), 0.0f, 1.0f);
            std::uint8_t* pixel = image.PixelAt(x, y);
            Blend(pixel,
                  {rimBottom.r + (rimTop.r - rimBottom.r) * t, rimBottom.g + (rimTop.g - rimBottom.g) * t,
                   rimBottom.b + (rimTop.b - rimBottom.b) * t},
                  Band(d, kRim, kOuter));
            const float shade = 0.9f + 0.1f * t;
            Blend(pixel, {disc.r * shade, disc.g * shade, disc.b * shade}, Band(d, 0.0f, kRim));
        }
    // The 128-pixel glyph, at the middle.
    const int offset = (kSize - glyph.width) / 2;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            Blend(image.PixelAt(x + offset, y + offset), {1, 1, 1},
                  static_cast<float>(glyph.PixelAt(x, y)[3]) / 255.0f);
    return image;
}

// A ring laid over a medal (the theme medals' frame).
engine::Image DrawRing(Rgb top, Rgb bottom) {
    constexpr int kSize = 256;
    engine::Image image = engine::Image::Create(kSize, kSize, engine::PixelFormat::RGBA32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSize * 0.5f;
            const float py = static_cast<float>(y) + 0.5f - kSize * 0.5f;
            const float t = std::clamp(0.5f + py / 256.0f, 0.0f, 1.0f);
            Blend(image.PixelAt(x, y),
                  {bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                   bottom.b + (top.b - bottom.b) * t},
                  Band(std::hypot(px, py), 112.0f, 127.0f));
        }
    return image;
}

// The hint tip's panel: white with a soft lilac band along its top, in rounded corners.
engine::Image DrawTipBackground() {
    engine::Image image = DrawShape({"", 510, 450, 0, 28, 0, 1.0f, false, 0});
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* pixel = image.PixelAt(x, y);
            const float t = std::clamp((static_cast<float>(y) - 300.0f) / 150.0f, 0.0f, 1.0f);
            pixel[0] = ToByte(1.0f - 0.06f * t);
            pixel[1] = ToByte(1.0f - 0.08f * t);
            pixel[2] = ToByte(1.0f - 0.0f * t);
        }
    return image;
}

constexpr Rgb kGoldTop{1.0f, 0.88f, 0.52f}, kGoldBottom{0.87f, 0.62f, 0.22f};
constexpr Rgb kPaleTop{0.92f, 0.9f, 0.96f}, kPaleBottom{0.8f, 0.77f, 0.88f};

// A shape filled with one colour (the achievement cells' plates and frames).
engine::Image Tinted(engine::Image image, Rgb colour) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = ToByte(colour.r), pixel[1] = ToByte(colour.g), pixel[2] = ToByte(colour.b);
        }
    return image;
}

// A disc whose edge has `points` soft scallops (the star behind a game medal), with a lighter
// inner disc; or a glow fading out from the middle (the finished background).
engine::Image DrawBadge(Rgb outer, Rgb inner, int points, bool glow) {
    constexpr int kSize = 256;
    engine::Image image = engine::Image::Create(kSize, kSize, engine::PixelFormat::RGBA32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSize * 0.5f;
            const float py = static_cast<float>(y) + 0.5f - kSize * 0.5f;
            const float d = std::hypot(px, py);
            std::uint8_t* pixel = image.PixelAt(x, y);
            if (glow) {
                const float rays = 0.75f + 0.25f * std::cos(static_cast<float>(points) * std::atan2(py, px));
                const float fade = std::clamp(1.0f - d / 127.0f, 0.0f, 1.0f);
                Blend(pixel, outer, fade * fade * rays);
                continue;
            }
            const float edge = 112.0f + 10.0f * std::cos(static_cast<float>(points) * std::atan2(py, px));
            Blend(pixel, outer, Band(d, 0.0f, edge));
            Blend(pixel, inner, Band(d, 0.0f, 96.0f));
        }
    return image;
}

// The line art of a medal: the same glyph and rims, drawn uncoloured in pale lilac grey.
engine::Image DrawLineArt(const engine::Image& glyph) {
    engine::Image image = DrawMedal({0.95f, 0.94f, 0.98f}, kPaleTop, kPaleBottom,
                                    engine::Image::Create(1, 1, engine::PixelFormat::RGBA32));
    const int offset = (image.width - glyph.width) / 2;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            Blend(image.PixelAt(x + offset, y + offset), {0.72f, 0.69f, 0.82f},
                  static_cast<float>(glyph.PixelAt(x, y)[3]) / 255.0f);
    return image;
}

Rgb FromHex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

struct Medal {
    const char* name;
    std::uint32_t colour;
    Icon glyph;
};

// The built-in achievements' medals, named by their rows' madelIconRemote.
constexpr Medal kMedals[] = {
    {"medal_paint", 0xFF8F7A, {"brush", 0xE3AE}},     {"medal_animal", 0x6CCB8F, {"pets", 0xE91D}},
    {"medal_food", 0xF5B841, {"restaurant", 0xE56C}}, {"medal_hint", 0x5FB8E6, {"lightbulb", 0xE90F}},
    {"medal_share", 0x9A84F0, {"share", 0xE80D}},     {"medal_login", 0xF08BB4, {"event", 0xE878}},
    {"medal_theme_101", 0xF2A65A, {"cake", 0xE7E9}},  {"medal_theme_102", 0x7FB5E8, {"ac_unit", 0xEB3B}},
};

// The built-in reward pictures' finished thumbnails ("<id>_fthu"), from their packages.
constexpr const char* kRewardPictures[] = {"moon", "lobster", "swallowtail"};
constexpr int kRewardThumbnailSide = 512;

// A round medallion: a disc with a soft darker rim and an icon glyph in the middle, for the reward
// icons of the mail popup, the token store's items and the climb tower's reward popup.
struct Medallion {
    const char* file;  // below the assets folder
    Icon icon;
    std::uint8_t disc[3];
    std::uint8_t glyph[3];
    int size;
};

engine::Image DrawMedallion(const Medallion& medallion, const engine::Image& icon) {
    const int size = medallion.size;
    engine::Image image = engine::Image::Create(size, size, engine::PixelFormat::RGBA32);
    const float centre = static_cast<float>(size) * 0.5f;
    const float radius = centre - 1.0f;
    const float rim = static_cast<float>(size) * 0.06f;
    const float glyphSide = static_cast<float>(size) * 0.62f;
    const float glyphLeft = centre - glyphSide * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float d = std::hypot(px - centre, py - centre) - radius;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Darker by 18 % in the rim band, blended over one pixel.
            const float inRim = std::clamp((d + rim) + 0.5f, 0.0f, 1.0f);
            float colour[3];
            for (int c = 0; c < 3; ++c)
                colour[c] = static_cast<float>(medallion.disc[c]) * (1.0f - 0.18f * inRim);
            // The glyph, sampled from the 128-pixel icon at the nearest pixel of its box.
            const float gx = (px - glyphLeft) / glyphSide * static_cast<float>(kIconSize);
            const float gy = (py - glyphLeft) / glyphSide * static_cast<float>(kIconSize);
            float glyphAlpha = 0.0f;
            if (gx >= 0 && gy >= 0 && gx < static_cast<float>(kIconSize) &&
                gy < static_cast<float>(kIconSize))
                glyphAlpha =
                    static_cast<float>(icon.PixelAt(static_cast<int>(gx), static_cast<int>(gy))[3]) / 255.0f;
            std::uint8_t* pixel = image.PixelAt(x, y);
            for (int c = 0; c < 3; ++c)
                pixel[c] =
                    ToByte((colour[c] * (1.0f - glyphAlpha) + medallion.glyph[c] * glyphAlpha) / 255.0f);
            pixel[3] = ToByte(coverage);
        }
    }
    return image;
}

constexpr Medallion kMedallions[] = {
    {"UI/Common/icon_tips.png", {"lightbulb", 0xE90F}, {255, 214, 107}, {43, 37, 64}, 160},
    {"UI/Common/icon_token.png", {"star", 0xE838}, {255, 190, 60}, {255, 255, 255}, 160},
    {"UI/Common/icon_bomb.png", {"bomb", 0xE80E}, {255, 159, 138}, {255, 255, 255}, 160},
    {"Textures/Activity_new/store_hints.png", {"lightbulb", 0xE90F}, {255, 214, 107}, {43, 37, 64}, 240},
    {"Textures/Activity_new/store_bombs.png", {"bomb", 0xE80E}, {255, 159, 138}, {255, 255, 255}, 240},
    {"Textures/Activity_new/store_tokens.png", {"star", 0xE838}, {255, 190, 60}, {255, 255, 255}, 240},
    {"Textures/Activity_new/store_bundle.png", {"gift", 0xE8F6}, {124, 92, 255}, {255, 255, 255}, 240},
};

// ---- Banner and theme art: the built-in pictures' finished images on a soft two-colour ground ----

// A colour of 8-bit channels.
struct Rgb8 {
    int r, g, b;
};

struct Placed {
    const char* picture;  // built-in picture id; its finished image is drawn on a white card
    int x, y, size;       // the card's top-left corner (from the art's top-left) and side, in pixels
};

struct Art {
    const char* file;  // below the assets folder
    int width, height;
    Rgb8 top, bottom;  // the ground's gradient, left-top to right-bottom
    int radius;        // 0: square corners
    std::vector<Placed> cards;
};

// The finished image of a built-in picture, from its package.
engine::Result<engine::Image> FinishedPicture(const std::filesystem::path& pictures, const std::string& id) {
    auto archive = engine::io::ZipArchive::Open(pictures / (id + ".zip"));
    if (!archive) return archive.GetError();
    auto bytes = archive->Extract(id + "_finial.png", 64u << 20);
    if (!bytes) return bytes.GetError();
    auto image = engine::DecodePng(*bytes);
    if (!image) return image.GetError();
    return engine::ConvertImage(*image, engine::PixelFormat::RGBA32);
}

// Over an opaque ground.
void Tint(std::uint8_t* pixel, Rgb8 colour, float alpha) {
    const int c[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i)
        pixel[i] = static_cast<std::uint8_t>(std::lround(pixel[i] * (1.0f - alpha) + c[i] * alpha));
}

engine::Result<engine::Image> DrawArt(const std::filesystem::path& pictures, const Art& art) {
    engine::Image image = engine::Image::Create(art.width, art.height, engine::PixelFormat::RGBA32);
    const float halfWidth = art.width * 0.5f, halfHeight = art.height * 0.5f;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const float t = std::clamp(
                (static_cast<float>(x) / art.width + static_cast<float>(y) / art.height) * 0.5f, 0.0f, 1.0f);
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = ToByte((art.top.r + (art.bottom.r - art.top.r) * t) / 255.0f);
            pixel[1] = ToByte((art.top.g + (art.bottom.g - art.top.g) * t) / 255.0f);
            pixel[2] = ToByte((art.top.b + (art.bottom.b - art.top.b) * t) / 255.0f);
            const float d = art.radius > 0
                                ? RoundedBoxDistance(x + 0.5f - halfWidth, y + 0.5f - halfHeight, halfWidth,
                                                     halfHeight, static_cast<float>(art.radius))
                                : -1.0f;
            pixel[3] = ToByte(std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    for (const Placed& card : art.cards) {
        auto picture = FinishedPicture(pictures, card.picture);
        if (!picture) return picture.GetError();
        const int margin = std::max(card.size / 24, 4);
        const engine::Image scaled = engine::Resize(*picture, card.size - 2 * margin, card.size - 2 * margin);
        const float half = card.size * 0.5f;
        const float corner = card.size * 0.12f;
        for (int y = 0; y < card.size; ++y)
            for (int x = 0; x < card.size; ++x) {
                // Rows count from the bottom; the cards' places are given from the top.
                const int ax = card.x + x, ay = art.height - card.y - card.size + y;
                if (ax < 0 || ay < 0 || ax >= art.width || ay >= art.height) continue;
                const float d = RoundedBoxDistance(x + 0.5f - half, y + 0.5f - half, half, half, corner);
                // A soft shadow under the card, then the white card, then the picture on it.
                const float shadow = std::clamp(1.0f - (d + 2.0f) / 10.0f, 0.0f, 1.0f) * 0.18f;
                std::uint8_t* pixel = image.PixelAt(ax, ay);
                if (d > 0.0f) {
                    Tint(pixel, {43, 37, 64}, shadow * 0.6f);
                    continue;
                }
                Tint(pixel, {255, 255, 255}, std::clamp(0.5f - d, 0.0f, 1.0f));
                const int px = x - margin, py = y - margin;
                if (px < 0 || py < 0 || px >= scaled.width || py >= scaled.height) continue;
                const std::uint8_t* from = scaled.PixelAt(px, py);
                Tint(pixel, {from[0], from[1], from[2]}, from[3] / 255.0f);
            }
    }
    return image;
}

// Sizes in pixels of the reference canvas: banners 1146 x 298 (the carousel's cell less its
// margins), theme list images 1146 x 380, theme posters 1242 x 638 (1342 x 802 on tablets) and the
// recommendation poster 900 x 1200.
const Art kArts[] = {
    {"UI/Pictures/BannerBg1.png", 1146, 298, {239, 234, 255}, {201, 184, 255}, 56, {}},
    {"UI/Pictures/DefaultContent.png",
     520,
     298,
     {255, 255, 255},
     {255, 255, 255},
     0,
     {{"sunflowers", 20, 44, 210}, {"hot_air_balloon", 170, 24, 250}, {"puppy", 330, 60, 190}}},
    {"Textures/Activity_new/banner_pick_bg.png", 1146, 298, {255, 230, 214}, {255, 179, 207}, 56, {}},
    {"Textures/Activity_new/banner_houses.png",
     1146,
     298,
     {214, 240, 255},
     {143, 211, 244},
     56,
     {{"castle", 560, 34, 230}, {"wooden_hut", 740, 50, 200}, {"modern_house", 900, 70, 180}}},
    {"Textures/Activity_new/banner_event.png",
     1146,
     298,
     {255, 244, 204},
     {255, 214, 107},
     56,
     {{"green_monster", 640, 40, 220}, {"hot_air_balloon", 830, 60, 190}}},
    {"Textures/Activity_new/banner_link.png",
     1146,
     298,
     {222, 247, 231},
     {158, 227, 181},
     56,
     {{"balloons", 700, 40, 220}, {"gift", 880, 60, 190}}},
    {"Textures/Activity_new/theme_101_list.png",
     1146,
     380,
     {255, 240, 230},
     {255, 190, 170},
     56,
     {{"layer_cake", 60, 40, 300},
      {"breakfast", 320, 60, 280},
      {"pancakes", 560, 50, 290},
      {"wedding_cake", 810, 40, 300}}},
    {"Textures/Activity_new/theme_102_list.png",
     1146,
     380,
     {255, 236, 214},
     {255, 159, 138},
     56,
     {{"fire_engine", 60, 40, 300},
      {"dump_truck", 320, 60, 280},
      {"stilt_house", 560, 50, 290},
      {"three_cars", 810, 40, 300}}},
    {"Textures/Activity_new/theme_103_list.png",
     1146,
     380,
     {226, 240, 255},
     {143, 211, 244},
     56,
     {{"castle", 60, 40, 300},
      {"wooden_hut", 320, 60, 280},
      {"modern_house", 560, 50, 290},
      {"stone_cottage", 810, 40, 300}}},
    {"Textures/Activity_new/theme_101_item_iPhone.png",
     1242,
     638,
     {255, 240, 230},
     {255, 190, 170},
     0,
     {{"layer_cake", 120, 110, 420}, {"pancakes", 440, 160, 360}, {"wedding_cake", 760, 90, 400}}},
    {"Textures/Activity_new/theme_102_item_iPhone.png",
     1242,
     638,
     {255, 236, 214},
     {255, 159, 138},
     0,
     {{"fire_engine", 120, 110, 420}, {"dump_truck", 440, 160, 360}, {"stilt_house", 760, 90, 400}}},
    {"Textures/Activity_new/theme_103_item_iPhone.png",
     1242,
     638,
     {226, 240, 255},
     {143, 211, 244},
     0,
     {{"castle", 120, 110, 420}, {"wooden_hut", 440, 160, 360}, {"stone_cottage", 760, 90, 400}}},
    {"Textures/Activity_new/theme_101_item_iPad.png",
     1342,
     802,
     {255, 240, 230},
     {255, 190, 170},
     0,
     {{"layer_cake", 130, 150, 480}, {"pancakes", 480, 220, 420}, {"wedding_cake", 820, 140, 460}}},
    {"Textures/Activity_new/theme_102_item_iPad.png",
     1342,
     802,
     {255, 236, 214},
     {255, 159, 138},
     0,
     {{"fire_engine", 130, 150, 480}, {"dump_truck", 480, 220, 420}, {"stilt_house", 820, 140, 460}}},
    {"Textures/Activity_new/theme_103_item_iPad.png",
     1342,
     802,
     {226, 240, 255},
     {143, 211, 244},
     0,
     {{"castle", 130, 150, 480}, {"wooden_hut", 480, 220, 420}, {"stone_cottage", 820, 140, 460}}},
    {"Textures/Activity_new/theme_102_rec_English.png",
     900,
     1200,
     {255, 236, 214},
     {255, 159, 138},
     64,
     {{"fire_engine", 150, 120, 600}, {"dump_truck", 90, 640, 340}, {"stilt_house", 470, 640, 340}}},
    {"Textures/Activity_new/theme_102_rec_Chinese.png",
     900,
     1200,
     {255, 236, 214},
     {255, 159, 138},
     64,
     {{"fire_engine", 150, 120, 600}, {"dump_truck", 90, 640, 340}, {"stilt_house", 470, 640, 340}}},
};

engine::Status Write(const std::filesystem::path& file, const engine::Image& image) {
    engine::Result<std::vector<std::uint8_t>> png = engine::EncodePng(image);
    if (!png) return png.GetError();
    return engine::io::WriteBytes(file, *png);
}

engine::Status WriteSliceFile(const std::filesystem::path& file, int border) {
    const std::string b = std::to_string(border);
    const std::string text =
        "{\n  \"border\": [" + b + ", " + b + ", " + b + ", " + b + "],\n  \"pixelsPerUnit\": 100\n}\n";
    return engine::io::WriteBytes(file,
                                  std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER [SOURCE_ASSETS_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    // The pictures and the built-in tables the art is drawn from; the output folder unless a check
    // draws into a fresh one.
    const std::filesystem::path sources = argc == 3 ? argv[2] : argv[1];
    const std::filesystem::path packages = sources / "pictures";
    const std::filesystem::path common = assets / "UI" / "Common";
    const std::filesystem::path icons = assets / "UI" / "Icons";
    std::filesystem::create_directories(common);
    std::filesystem::create_directories(icons);
    for (const Shape& shape : kShapes) {
        engine::Status written = Write(common / (std::string(shape.name) + ".png"), DrawShape(shape));
        if (written && shape.border > 0)
            written = WriteSliceFile(common / (std::string(shape.name) + ".sprite.json"), shape.border);
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", shape.name, written.GetError().Message().c_str());
            return 1;
        }
    }
    engine::Result<std::shared_ptr<engine::FontChain>> fonts = engine::FontChain::FromFiles({kIconFont});
    if (!fonts) {
        std::fprintf(stderr, "icon font %s: %s (scripts/install-deps installs it)\n", kIconFont,
                     fonts.GetError().Message().c_str());
        return 1;
    }
    engine::GlyphAtlas atlas(1024);
    for (const Icon& icon : kIcons) {
        engine::Result<engine::Image> image = DrawIcon(icon, **fonts, atlas);
        engine::Status written =
            image ? Write(icons / (std::string(icon.name) + ".png"), *image) : image.GetError();
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", icon.name, written.GetError().Message().c_str());
            return 1;
        }
    }
    // The completion page's large textures and the remote-texture placeholders.
    struct Placed {
        std::filesystem::path file;
        engine::Image image;
    };
    Placed pictures[] = {
        {assets / "UI" / "LargeTexture" / "completeBG.png", DrawWash(kCelebration)},
        {assets / "UI" / "Activity" / "AccumulationActivity" / "showBG.png", DrawWash(kActivityBackground)},
        {assets / "UI" / "LargeTexture" / "squareDefault.png",
         DrawShape({"", 256, 256, 0, 40, 0, 1.0f, false, 0})},
        {assets / "UI" / "LargeTexture" / "rectangleDefault.png",
         DrawShape({"", 256, 512, 0, 40, 0, 1.0f, false, 0})},
        {assets / "UI" / "Pictures" / "bitmap.png", DrawShape({"", 128, 128, 0, 24, 0, 0.35f, false, 0})},
        {assets / "UI" / "Pictures" / "bitmap_round.png",
         DrawShape({"", 128, 128, 0, 64, 0, 0.35f, false, 0})},
        {assets / "UI" / "Pictures" / "transparent_icon.png", DrawShape({"", 4, 4, 0, 0, 0, 0.0f, false, 0})},
    };
    for (Placed& picture : pictures) {
        // The placeholders are a soft lilac grey, seen on white cards as well as on pictures.
        if (picture.file.parent_path().filename() == "Pictures")
            picture.image = Tinted(std::move(picture.image), {226 / 255.0f, 220 / 255.0f, 240 / 255.0f});
        std::filesystem::create_directories(picture.file.parent_path());
        if (engine::Status written = Write(picture.file, picture.image); !written) {
            std::fprintf(stderr, "%s: %s\n", picture.file.string().c_str(),
                         written.GetError().Message().c_str());
            return 1;
        }
    }
    for (const Medallion& medallion : kMedallions) {
        engine::Result<engine::Image> icon = DrawIcon(medallion.icon, **fonts, atlas);
        const std::filesystem::path file = assets / medallion.file;
        std::filesystem::create_directories(file.parent_path());
        engine::Status written = icon ? Write(file, DrawMedallion(medallion, *icon)) : icon.GetError();
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", medallion.file, written.GetError().Message().c_str());
            return 1;
        }
    }
    if (engine::Status written = Write(assets / "UI" / "LargeTexture" / "rewardBG.png", DrawRewardRays());
        !written)
        return 1;
    // The share watermark: the palette mark, half transparent, for a picture 1536 pixels wide.
    if (auto mark = DrawIcon({"palette", 0xE40A}, **fonts, atlas)) {
        for (int y = 0; y < mark->height; ++y)
            for (int x = 0; x < mark->width; ++x) mark->PixelAt(x, y)[3] = mark->PixelAt(x, y)[3] / 2;
        std::filesystem::create_directories(assets / "Textures");
        if (engine::Status written = Write(assets / "Textures" / "share_print.png", *mark); !written)
            return 1;
    }
    for (const Art& art : kArts) {
        const std::filesystem::path file = assets / art.file;
        std::filesystem::create_directories(file.parent_path());
        engine::Result<engine::Image> image = DrawArt(packages, art);
        engine::Status written = image ? Write(file, *image) : image.GetError();
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", art.file, written.GetError().Message().c_str());
            return 1;
        }
    }
    const std::filesystem::path fruition = assets / "UI" / "Fruition";
    const std::filesystem::path medals = assets / "Textures" / "Activity_new";
    std::filesystem::create_directories(fruition);
    std::filesystem::create_directories(medals);
    for (const Medal& medal : kMedals) {
        engine::Result<engine::Image> glyph = DrawIcon(medal.glyph, **fonts, atlas);
        engine::Status written = glyph
                                     ? Write(medals / (std::string(medal.name) + ".png"),
                                             DrawMedal(FromHex(medal.colour), kGoldTop, kGoldBottom, *glyph))
                                     : glyph.GetError();
        if (written) written = Write(medals / (std::string(medal.name) + "_line.png"), DrawLineArt(*glyph));
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", medal.name, written.GetError().Message().c_str());
            return 1;
        }
    }
    if (auto lock = DrawIcon({"lock", 0xE897}, **fonts, atlas)) {
        const engine::Image white = DrawMedal({0.86f, 0.84f, 0.92f}, kPaleTop, kPaleBottom, *lock);
        for (const char* name : {"whiteIcon", "whiteIcon1"})
            if (!Write(fruition / (std::string(name) + ".png"), white)) return 1;
    } else {
        return 1;
    }
    if (!Write(fruition / "iconMaskGold.png", DrawRing(kGoldTop, kGoldBottom)) ||
        !Write(fruition / "iconMaskSilver.png", DrawRing({0.93f, 0.94f, 0.97f}, {0.7f, 0.72f, 0.78f})) ||
        !Write(fruition / "tipRewardBG.png", DrawTipBackground()))
        return 1;
    // The achievement cells: the progress ring (tinted by its image), the name plates and count
    // icons of unreached (blue) and reached (red) theme medals, the finished glow, the stars behind
    // game medals, the reward frames and the claimed stamp.
    const Shape pill = kShapes[2];
    const Shape panel = kShapes[0];
    const Rgb blue{0.36f, 0.45f, 0.93f}, red{0.93f, 0.36f, 0.4f};
    engine::Result<engine::Image> checkGlyph = DrawIcon({"check", 0xE86C}, **fonts, atlas);
    engine::Result<engine::Image> pictureGlyph = DrawIcon({"image", 0xE3F4}, **fonts, atlas);
    if (!checkGlyph || !pictureGlyph) return 1;
    const engine::Image& check = *checkGlyph;
    const engine::Image& picture = *pictureGlyph;
    const Placed cells[] = {
        {fruition / "themeProgressRing.png", DrawRing({1, 1, 1}, {1, 1, 1})},
        {fruition / "themeNameBlue.png", Tinted(DrawShape(pill), blue)},
        {fruition / "themeNameRed.png", Tinted(DrawShape(pill), red)},
        {fruition / "themeProgressIconBlue.png", DrawMedal(blue, blue, blue, picture)},
        {fruition / "themeProgressIconRed.png", DrawMedal(red, red, red, picture)},
        {fruition / "themeFinishedIconBG.png", DrawBadge({1.0f, 0.84f, 0.42f}, {}, 16, true)},
        {fruition / "gameStarWhite.png", DrawBadge({0.9f, 0.88f, 0.96f}, {0.97f, 0.96f, 0.99f}, 12, false)},
        {fruition / "gameStarFinish.png", DrawBadge(kGoldBottom, {1.0f, 0.93f, 0.7f}, 12, false)},
        {fruition / "rewardBgUncompleted.png", Tinted(DrawShape(panel), {0.94f, 0.92f, 1.0f})},
        {fruition / "rewardBgCompleted.png", Tinted(DrawShape(panel), {1.0f, 0.93f, 0.7f})},
        {fruition / "GetReward.png",
         DrawMedal({0.24f, 0.75f, 0.42f}, {0.4f, 0.85f, 0.55f}, {0.16f, 0.6f, 0.32f}, check)},
    };
    for (const Placed& cell : cells)
        if (!Write(cell.file, cell.image)) return 1;
    for (const char* sliced : {"themeNameBlue", "themeNameRed"})
        if (!WriteSliceFile(fruition / (std::string(sliced) + ".sprite.json"), pill.border)) return 1;
    for (const char* sliced : {"rewardBgUncompleted", "rewardBgCompleted"})
        if (!WriteSliceFile(fruition / (std::string(sliced) + ".sprite.json"), panel.border)) return 1;
    // One finished thumbnail ("<id>_fthu") for each reward picture of the achievements and of the
    // built-in accumulation activity.
    engine::Result<std::vector<std::string>> rewards = ActivityRewardPictures(sources);
    if (!rewards) {
        std::fprintf(stderr, "built-in activity: %s\n", rewards.GetError().Message().c_str());
        return 1;
    }
    std::vector<std::string> thumbnails(std::begin(kRewardPictures), std::end(kRewardPictures));
    for (const std::string& id : *rewards)
        if (std::find(thumbnails.begin(), thumbnails.end(), id) == thumbnails.end()) thumbnails.push_back(id);
    for (const std::string& id : thumbnails) {
        engine::Result<engine::Image> thumbnail = FinishedArtwork(sources, id, kRewardThumbnailSide);
        engine::Status written =
            thumbnail ? Write(medals / (id + "_fthu.png"), *thumbnail) : thumbnail.GetError();
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", id.c_str(), written.GetError().Message().c_str());
            return 1;
        }
    }
    std::printf("uiart: %zu sprites, %zu icons, %zu pictures of art, %zu medals, %zu reward thumbnails\n",
                std::size(kShapes), std::size(kIcons), std::size(kArts), std::size(kMedals),
                thumbnails.size());
    return 0;
}
