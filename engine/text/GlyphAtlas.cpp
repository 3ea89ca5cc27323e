/*
 * Draws glyphs on first request into single-channel pages and remembers where each one lies. Get
 * looks up the combination of face, glyph, size and style, and on a miss Rasterise renders it and
 * Allocate finds it a place. The version counter rises whenever page pixels are added or cleared,
 * so a holder of copies can tell that they are stale.
 */
#include "engine/text/FontsInternal.h"

#include FT_OUTLINE_H

#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into neighbours

struct GlyphKey {
    std::size_t face;
    std::uint32_t glyph;
    int size;
    bool bold;
    bool italic;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const {
        std::size_t hash = key.face * 1000003u ^ key.glyph;
        hash = hash * 31u + static_cast<std::size_t>(key.size);
        // Multiplying by 4 leaves the two low bits free for the style flags.
        return hash * 4u + (key.bold ? 2u : 0u) + (key.italic ? 1u : 0u);
    }
};

}  // namespace

struct GlyphAtlas::Cache {
    // Map nodes do not move on a rehash, so the references Get returns last until Clear.
    std::unordered_map<GlyphKey, Entry, GlyphKeyHash> entries;
};

GlyphAtlas::GlyphAtlas(int pageSize) : m_pageSize(pageSize), m_cache(std::make_unique<Cache>()) {}
GlyphAtlas::~GlyphAtlas() = default;

std::size_t GlyphAtlas::GlyphCount() const { return m_cache->entries.size(); }

void GlyphAtlas::Clear() {
    m_pages.clear();
    m_shelves.clear();
    m_cache->entries.clear();
    ++m_version;
    ++m_clears;
}

// Shelf packing, first fit: a shelf's height is set by its first glyph, and later ones no taller
// line up beside it. A 10x12 glyph takes a 12x14 cell, so on a new page it sits at (1,1) and the
// next at x = 13. The caller must make sure the padded glyph fits a page, as a new page is added
// without checking.
RectInt GlyphAtlas::Allocate(int width, int height, int& page) {
    const int w = width + kPadding * 2, h = height + kPadding * 2;
    for (size_t p = 0; p < m_pages.size(); ++p) {
        auto& shelves = m_shelves[p];
        for (Shelf& shelf : shelves) {
            if (h <= shelf.height && shelf.x + w <= m_pageSize) {
                const RectInt slot{shelf.x + kPadding, shelf.y + kPadding, width, height};
                shelf.x += w;
                page = static_cast<int>(p);
                return slot;
            }
        }
        const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (top + h <= m_pageSize && w <= m_pageSize) {
            shelves.push_back(Shelf{top, h, w});
            page = static_cast<int>(p);
            return {kPadding, top + kPadding, width, height};
        }
    }
    m_pages.push_back(Image::Create(m_pageSize, m_pageSize, PixelFormat::Alpha8));
    m_shelves.emplace_back();
    m_shelves.back().push_back(Shelf{0, h, w});
    page = static_cast<int>(m_pages.size() - 1);
    return {kPadding, kPadding, width, height};
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const FontChain& fonts, std::size_t face, std::uint32_t glyphId,
                                         int pixelSize, bool bold, bool italic) {
    const GlyphKey key{face, glyphId, pixelSize, bold, italic};
    if (auto found = m_cache->entries.find(key); found != m_cache->entries.end()) return found->second;
    const Entry& made =
        m_cache->entries.emplace(key, Rasterise(fonts, face, glyphId, pixelSize, bold, italic)).first->second;
    // The digits of a counter or a clock change while it shows: the first one drawn at a size
    // brings the other nine, so a ticking label adds no glyph (and allocates nothing) later on.
    FT_Face ftFace = fonts.Internals().faces[face].face;
    std::uint32_t digits[10];
    bool isDigit = false;
    for (int d = 0; d < 10; ++d) {
        digits[d] = FT_Get_Char_Index(ftFace, static_cast<FT_ULong>('0' + d));
        // Glyph 0 stands for a missing character, so a face without digits must not count it as
        // one.
        isDigit = isDigit || (digits[d] != 0 && digits[d] == glyphId);
    }
    if (!isDigit) return made;
    for (const std::uint32_t digit : digits) {
        const GlyphKey other{face, digit, pixelSize, bold, italic};
        if (digit == 0 || m_cache->entries.contains(other)) continue;
        m_cache->entries.emplace(other, Rasterise(fonts, face, digit, pixelSize, bold, italic));
    }
    return made;  // entries stay where they are when others are added
}

GlyphAtlas::Entry GlyphAtlas::Rasterise(const FontChain& fonts, std::size_t face, std::uint32_t glyphId,
                                        int pixelSize, bool bold, bool italic) {
    // Starts out empty and stays so for blank glyphs and failures. Get stores that result too, so
    // they are not rendered again on each request.
    Entry entry;
    FontChain::Impl& impl = fonts.Internals();
    impl.SetSize(face, pixelSize);
    FT_Face ftFace = impl.faces[face].face;
    if (FT_Load_Glyph(ftFace, glyphId, FT_LOAD_DEFAULT) == 0) {
        FT_GlyphSlot slot = ftFace->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // The strength is in 64ths of a pixel: at size 20 it is 64, one whole pixel.
            if (bold) FT_Outline_Embolden(&slot->outline, pixelSize * 64 / 20);
            if (italic) {
                FT_Matrix shear{0x10000, 0x3000, 0, 0x10000};  // about 11 degrees
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 &&
            slot->bitmap.rows > 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int width = static_cast<int>(slot->bitmap.width),
                      height = static_cast<int>(slot->bitmap.rows);
            // Keeps Allocate's precondition; an oversized glyph would otherwise add a page and
            // still not fit.
            if (width + kPadding * 2 <= m_pageSize && height + kPadding * 2 <= m_pageSize) {
                entry.pixels = Allocate(width, height, entry.page);
                Image& page = m_pages[static_cast<size_t>(entry.page)];
                // FreeType rows run top-down; pages store rows bottom-up like every texture.
                for (int row = 0; row < height; ++row) {
                    // Rows are stepped by pitch, which can be larger than the width.
                    const std::uint8_t* source = slot->bitmap.buffer + row * slot->bitmap.pitch;
                    // For a glyph 12 rows high placed at y = 1, source row 0 lands on page row 12
                    // and row 11 on page row 1.
                    std::uint8_t* target = page.PixelAt(entry.pixels.x, entry.pixels.y + height - 1 - row);
                    std::memcpy(target, source, static_cast<size_t>(width));
                }
                entry.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
                entry.empty = false;
                ++m_version;
            }
        }
    }
    return entry;
}

}  // namespace engine
