#pragma once
// Text: fonts found through fontconfig with a fallback chain per script, shaping by HarfBuzz
// (right-to-left runs included), glyphs rasterised by FreeType into atlas images, and a layout
// that wraps, aligns, shrinks to fit and understands a few rich-text tags. The UI widgets and the
// world-space labels turn the laid-out glyph quads into meshes.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/image/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Font files in fallback order: the primary face first, then faces for other scripts.
class FontChain {
public:
    // The default chain: setting "text.font" (a file) if set, then Noto Sans, Noto Sans Arabic,
    // Noto Sans Hebrew, Noto Sans CJK SC, DejaVu Sans, as fontconfig finds them.
    [[nodiscard]] static std::shared_ptr<FontChain> Default();
    [[nodiscard]] static Result<std::shared_ptr<FontChain>> FromFiles(const std::vector<std::string>& files);

    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    [[nodiscard]] std::size_t FaceCount() const;
    // The first face with a glyph for the code point (the primary face when none has one).
    [[nodiscard]] std::size_t FaceFor(char32_t codePoint) const;
    [[nodiscard]] const std::string& FaceFile(std::size_t face) const;

    struct Impl;
    [[nodiscard]] Impl& Internals() const { return *m_impl; }

private:
    FontChain();
    std::unique_ptr<Impl> m_impl;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextWrap { Wrap, Overflow };

struct TextStyle {
    float fontSize = 14.0f;  // canvas units, also the raster size in pixels at scale 1
    Color color = Color::Black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextWrap wrap = TextWrap::Wrap;
    float lineSpacing = 1.0f;
    bool richText = true;
    bool bestFit = false;
    float bestFitMinSize = 1.0f;
    float bestFitMaxSize = 300.0f;
    bool bold = false;
    bool italic = false;
};

// One glyph of the laid-out text: a quad in the box's space (origin at the box's bottom left,
// y up) and its place in the atlas.
struct GlyphQuad {
    Rect position;
    Rect uv;  // normalised in the atlas page
    int atlasPage = 0;
    Color color;
    std::uint32_t glyphId = 0;
    std::size_t face = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> glyphs;
    float usedFontSize = 0.0f;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // all lines
    int lineCount = 0;
    bool fits = true;
    std::size_t missingGlyphs = 0;  // shown as the font's empty box
};

// Rasterised glyphs packed into Alpha8 pages; pages grow as needed.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    struct Entry {
        int page = 0;
        RectInt pixels;     // in the page, rows bottom-up
        Vector2 bearing;    // from the pen position to the bitmap's top left, y up
        bool empty = true;  // spaces and the like have no bitmap
    };
    [[nodiscard]] const Entry& Get(const FontChain& fonts, std::size_t face, std::uint32_t glyphId,
                                   int pixelSize, bool bold, bool italic);
    [[nodiscard]] const std::vector<Image>& Pages() const { return m_pages; }
    [[nodiscard]] int PageSize() const { return m_pageSize; }
    // Bumped whenever a page changes, so textures made from pages know to re-upload.
    [[nodiscard]] std::uint64_t Version() const { return m_version; }
    [[nodiscard]] std::size_t GlyphCount() const;
    void Clear();
    // Bumped by Clear only: glyph places taken before it are no longer valid.
    [[nodiscard]] std::uint64_t ClearCount() const { return m_clears; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    RectInt Allocate(int width, int height, int& page);
    [[nodiscard]] Entry Rasterise(const FontChain& fonts, std::size_t face, std::uint32_t glyphId,
                                  int pixelSize, bool bold, bool italic);

    int m_pageSize;
    std::vector<Image> m_pages;
    std::vector<std::vector<Shelf>> m_shelves;
    std::uint64_t m_version = 1;
    std::uint64_t m_clears = 0;
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// Rich-text spans: <b>, <i>, <color=#RRGGBB(AA)> or a colour name, <size=N>; any other tag stays as
// literal text so a missing one is visible.
struct TextSpan {
    std::string text;
    Color color;
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
};
[[nodiscard]] std::vector<TextSpan> ParseRichText(std::string_view text, const TextStyle& base);
// The same into a list the caller keeps, reusing its spans' storage.
void ParseRichText(std::string_view text, const TextStyle& base, std::vector<TextSpan>& spans);

// Lays out text in a box (width, height in canvas units).
[[nodiscard]] TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, Vector2 boxSize,
                                          const FontChain& fonts, GlyphAtlas& atlas);
// The same into a result the caller keeps: with its glyph list's storage reused (and the working
// lists kept per thread), a text laid out again allocates nothing once it has been laid out before.
void LayoutText(std::string_view text, const TextStyle& style, Vector2 boxSize, const FontChain& fonts,
                GlyphAtlas& atlas, TextLayoutResult& result);
// The shaped advance width of one line at the style's font size, without wrapping.
[[nodiscard]] float PreferredWidth(std::string_view text, const TextStyle& style, const FontChain& fonts);

}  // namespace engine
