/*
 * Lays text out in a box: rich-text spans are decoded to code points, grouped into words and
 * shaped, the words are broken into lines, and the lines are placed as glyph quads from the atlas.
 * The stages share one set of working lists per thread and read what the stage before left there,
 * so spans and characters must be filled before a layout pass. Best fit repeats the pass at trial
 * sizes without an atlas, then runs it once more to produce quads. Measuring a preferred width
 * uses the same pass with a practically unlimited box.
 */
#include "engine/text/FontsInternal.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {
namespace {

struct Char {
    char32_t code = 0;
    std::size_t span = 0;
};

// Decodes UTF-8 and tags each code point with the index of its span. Malformed input never stops
// the loop: it becomes U+FFFD and at least one byte is consumed.
void Decode(const std::vector<TextSpan>& spans, std::vector<Char>& chars) {
    chars.clear();
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const std::string& text = spans[s].text;
        for (size_t i = 0; i < text.size();) {
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            char32_t code = 0xFFFD;
            int length = 1;
            if (lead < 0x80)
                code = lead;
            else if ((lead >> 5) == 0x6) {
                // The lead byte gives the high bits and each following byte adds six. For C3 A9
                // the lead leaves 3, and (3 << 6) | 0x29 is 0xE9, an e with acute accent.
                code = lead & 0x1F;
                length = 2;
            } else if ((lead >> 4) == 0xE) {
                code = lead & 0x0F;
                length = 3;
            } else if ((lead >> 3) == 0x1E) {
                code = lead & 0x07;
                length = 4;
            }
            if (length > 1) {
                // A sequence cut off by the end of the span costs only its lead byte; the bytes
                // after it are decoded on their own.
                if (i + static_cast<size_t>(length) > text.size()) {
                    code = 0xFFFD;
                    length = 1;
                } else
                    for (int k = 1; k < length; ++k) {
                        const unsigned char next =
                            static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
                        if ((next >> 6) != 0x2) {
                            code = 0xFFFD;
                            // Stops short of the byte that broke the sequence, so it is read again
                            // as a possible lead. E2 41 42 gives U+FFFD, then A and B.
                            length = k;
                            break;
                        }
                        code = (code << 6) | (next & 0x3F);
                    }
            }
            chars.push_back(Char{code, s});
            i += static_cast<size_t>(length);
        }
    }
}

bool IsRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Scripts written without spaces break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Glyphs are rasterised at whole pixel sizes, and callers make up the difference with size /
// pixelSize: 14.4 uses 14 and a scale of about 1.029. The minimum of 1 keeps that division valid.
int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// Advance and offset are already in layout units. The glyph id means something only together with
// its face, and the span index leads back to colour, size and style.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::size_t face = 0;
    float advance = 0.0f;
    Vector2 offset;
    std::size_t span = 0;
    bool missing = false;
};

// A word: shaped glyphs that stay together on a line, plus whether a space follows.
struct Word {
    std::vector<ShapedGlyph> glyphs;
    // Leaves out trailingSpace, so a space at the end of a line cannot push its word onto the next
    // one.
    float width = 0.0f;
    float trailingSpace = 0.0f;
    bool rightToLeft = false;
    // Set on a word that stands for a newline; it has no glyphs.
    bool lineBreakAfter = false;
};

// Shapes the characters [begin, end) with one face and appends the glyphs to the word, adding to
// its width, so a word can be built from several calls. The size comes from the first character
// alone, so the run must lie within one span.
void ShapeRun(const FontChain& fonts, const std::vector<Char>& chars, size_t begin, size_t end,
              std::size_t face, const std::vector<TextSpan>& spans, float sizeScale, bool rightToLeft,
              Word& word) {
    if (begin >= end) return;
    FontChain::Impl& impl = fonts.Internals();
    const float size = spans[chars[begin].span].size * sizeScale;
    const int pixelSize = PixelSize(size);
    const float scale = size / static_cast<float>(pixelSize);
    impl.SetSize(face, pixelSize);
    // One buffer per thread, emptied for each run.
    struct Buffer {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Buffer() { hb_buffer_destroy(buffer); }
    };
    thread_local Buffer kept;
    hb_buffer_t* buffer = kept.buffer;
    hb_buffer_clear_contents(buffer);
    // The cluster value is the character's index within the run. It is read back below to find the
    // span of each glyph.
    for (size_t i = begin; i < end; ++i)
        hb_buffer_add(buffer, static_cast<hb_codepoint_t>(chars[i].code), static_cast<unsigned>(i - begin));
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    hb_buffer_guess_segment_properties(buffer);
    // Set after the guess so that the word's direction wins over the one guessed from the run's
    // own characters; all runs of a word then share it.
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_shape(impl.faces[face].shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
        ShapedGlyph shaped;
        shaped.glyph = infos[g].codepoint;
        shaped.face = face;
        // Positions come in 1/64 pixel at the whole pixel size. An advance of 640 is 10 pixels,
        // which at size 14.4 shaped at 14 becomes about 10.29.
        shaped.advance = static_cast<float>(positions[g].x_advance) / 64.0f * scale;
        shaped.offset = {static_cast<float>(positions[g].x_offset) / 64.0f * scale,
                         static_cast<float>(positions[g].y_offset) / 64.0f * scale};
        // Shaping can merge or reorder characters, so a glyph's position in the output does not
        // tell which character it came from; the cluster does.
        shaped.span = chars[begin + infos[g].cluster].span;
        // Glyph 0 is the font's placeholder for a character it does not have.
        shaped.missing = shaped.glyph == 0;
        word.width += shaped.advance;
        word.glyphs.push_back(shaped);
    }
}

// Clearing keeps the glyph list's storage for the next word that uses this entry.
void Reset(Word& word) {
    word.glyphs.clear();
    word.width = word.trailingSpace = 0.0f;
    word.rightToLeft = word.lineBreakAfter = false;
}

// The working lists of one layout, kept per thread with their storage; entries past a count are
// spare, not part of the layout.
struct Line {
    // Points into Scratch::words, so lines are good only until words are shaped again. Shaping
    // finishes before line breaking starts, which keeps the list from growing under them.
    std::vector<const Word*> words;
    float width = 0.0f;
    bool rightToLeft = false;
};
struct Scratch {
    std::vector<TextSpan> spans;
    std::vector<Char> chars;
    std::vector<Word> words;
    std::size_t wordCount = 0;
    Word space;
    std::vector<Line> lines;
    std::size_t lineCount = 0;
    std::vector<const Word*> ordered;
    // Receives the passes that only measure: best-fit trials and PreferredWidth. Their glyph list
    // stays empty.
    TextLayoutResult probe;
};

Scratch& ThreadScratch() {
    // Every layout on a thread works in this one object, so a new one overwrites the lists of the
    // one before.
    thread_local Scratch scratch;
    return scratch;
}

// Splits into words and shapes each, falling back across faces by character.
void ShapeWords(const FontChain& fonts, const std::vector<TextSpan>& spans, float sizeScale,
                Scratch& scratch) {
    const std::vector<Char>& chars = scratch.chars;
    std::vector<Word>& words = scratch.words;
    scratch.wordCount = 0;
    // With no faces there are no words; line breaking still opens one line, and its height is
    // zero.
    if (fonts.FaceCount() == 0) return;
    const auto next = [&]() -> Word& {
        // Growing the list can move its words, so the returned reference holds only until the next
        // call.
        if (scratch.wordCount == words.size()) words.emplace_back();
        Word& word = words[scratch.wordCount++];
        Reset(word);
        return word;
    };
    size_t i = 0;
    while (i < chars.size()) {
        Word& word = next();
        size_t end = i;
        if (chars[i].code == '\n') {
            word.lineBreakAfter = true;
            ++i;
            continue;
        }
        // Such a character forms a word by itself, which lets a line wrap on either side of it.
        if (BreaksAnywhere(chars[i].code))
            end = i + 1;
        else
            while (end < chars.size() && !IsSpace(chars[end].code) && chars[end].code != '\n' &&
                   !BreaksAnywhere(chars[end].code))
                ++end;
        // One right-to-left character marks the whole word. If the text or a line starts with an
        // ordinary space, end still equals i here: the word gets no glyphs and only collects
        // trailing space below.
        for (size_t k = i; k < end; ++k)
            if (IsRightToLeft(chars[k].code)) word.rightToLeft = true;
        // Runs of one face and one span inside the word.
        size_t runStart = i;
        while (runStart < end) {
            const std::size_t face = fonts.FaceFor(chars[runStart].code);
            size_t runEnd = runStart + 1;
            while (runEnd < end && chars[runEnd].span == chars[runStart].span &&
                   fonts.FaceFor(chars[runEnd].code) == face)
                ++runEnd;
            // A right-to-left word reads its runs from the right: a later run (a full stop from
            // another face, say) goes to the left of the earlier ones.
            const std::size_t before = word.glyphs.size();
            ShapeRun(fonts, chars, runStart, runEnd, face, spans, sizeScale, word.rightToLeft, word);
            // The rotation moves the new run to the front and keeps the order inside both parts:
            // [a b] followed by a new [c] becomes [c a b]. For the first run nothing moves.
            if (word.rightToLeft)
                std::rotate(word.glyphs.begin(), word.glyphs.begin() + static_cast<std::ptrdiff_t>(before),
                            word.glyphs.end());
            runStart = runEnd;
        }
        // Following spaces belong to the word as trailing advance.
        while (end < chars.size() && IsSpace(chars[end].code)) {
            // Shaped into a spare word because only the width is wanted; spaces add no glyphs to
            // the word itself.
            Word& space = scratch.space;
            Reset(space);
            ShapeRun(fonts, chars, end, end + 1, fonts.FaceFor(chars[end].code), spans, sizeScale, false,
                     space);
            word.trailingSpace += space.width;
            ++end;
        }
        i = end;
    }
}

// Fills lines greedily: each word goes on the current line if it fits, otherwise on a new one.
// While a line is being filled its width includes the trailing spaces, since they separate it from
// the next word.
void BreakLines(float boxWidth, TextWrap wrap, Scratch& scratch) {
    std::vector<Line>& lines = scratch.lines;
    const auto open = [&]() -> Line& {
        if (scratch.lineCount == lines.size()) lines.emplace_back();
        Line& line = lines[scratch.lineCount++];
        line.words.clear();
        line.width = 0.0f;
        line.rightToLeft = false;
        return line;
    };
    scratch.lineCount = 0;
    // One line is open from the start, so lineCount - 1 is a valid index and an empty text counts
    // as one line.
    open();
    for (std::size_t w = 0; w < scratch.wordCount; ++w) {
        const Word& word = scratch.words[w];
        Line& line = lines[scratch.lineCount - 1];
        // The newline word itself is not stored. A text ending in a newline gets a last, empty
        // line: "a\n" has two.
        if (word.lineBreakAfter) {
            open();
            continue;
        }
        // In a box 100 wide, a line at 65 including its space takes a word of 35 but not one of
        // 36. An empty line accepts any word, so one wider than the box overflows on its own line.
        // The small margin absorbs rounding.
        if (wrap == TextWrap::Wrap && !line.words.empty() && line.width + word.width > boxWidth + 0.01f)
            open();
        // Looked up again because open() may have added a line and moved the list, leaving the
        // earlier reference stale.
        Line& target = lines[scratch.lineCount - 1];
        // The first word decides the direction of the whole line.
        if (target.words.empty() && word.rightToLeft) target.rightToLeft = true;
        target.words.push_back(&word);
        target.width += word.width + word.trailingSpace;
    }
    // Trailing spaces do not count towards alignment.
    for (std::size_t l = 0; l < scratch.lineCount; ++l) {
        Line& line = lines[l];
        if (!line.words.empty()) line.width -= line.words.back()->trailingSpace;
    }
}

struct Metrics {
    float ascender = 0.0f;
    float lineHeight = 0.0f;
};

// Vertical metrics come from the primary face even when fallback faces supply glyphs, so a
// fallback does not alter the line spacing.
Metrics PrimaryMetrics(const FontChain& fonts, float size) {
    Metrics metrics;
    if (fonts.FaceCount() == 0) return metrics;
    FontChain::Impl& impl = fonts.Internals();
    const int pixelSize = PixelSize(size);
    // Must come before the metrics are read: FreeType keeps them for the face's current size.
    impl.SetSize(0, pixelSize);
    const FT_Size_Metrics& m = impl.faces[0].face->size->metrics;
    const float scale = size / static_cast<float>(pixelSize);
    metrics.ascender = static_cast<float>(m.ascender) / 64.0f * scale;
    metrics.lineHeight = static_cast<float>(m.height) / 64.0f * scale;
    return metrics;
}

// Into result, whose glyph list keeps its storage.
void LayoutAtScale(const TextStyle& style, float sizeScale, Vector2 box, const FontChain& fonts,
                   GlyphAtlas* atlas, Scratch& scratch, TextLayoutResult& result) {
    const std::vector<TextSpan>& spans = scratch.spans;
    result.glyphs.clear();
    result.width = result.height = 0.0f;
    result.lineCount = 0;
    result.fits = true;
    result.missingGlyphs = 0;
    result.usedFontSize = style.fontSize * sizeScale;
    ShapeWords(fonts, spans, sizeScale, scratch);
    BreakLines(box.x, style.wrap, scratch);
    const std::span<const Line> lines(scratch.lines.data(), scratch.lineCount);
    float largest = result.usedFontSize;
    // One line height serves the whole text, taken from the largest span, so a single large word
    // spreads every line. Spans smaller than the base size do not tighten it.
    for (const TextSpan& span : spans) largest = std::max(largest, span.size * sizeScale);
    const Metrics metrics = PrimaryMetrics(fonts, largest);
    const float lineHeight = metrics.lineHeight * style.lineSpacing;
    result.lineCount = static_cast<int>(lines.size());
    result.height = lineHeight * static_cast<float>(lines.size());
    for (const Line& line : lines) result.width = std::max(result.width, line.width);
    // Width matters only when wrapping, where it exceeds the box if a single word is too wide. In
    // overflow mode only the height decides.
    result.fits =
        result.height <= box.y + 0.01f && (style.wrap == TextWrap::Overflow || result.width <= box.x + 0.01f);

    const int anchor = static_cast<int>(style.alignment);
    // Relies on TextAnchor listing three columns per row from the top: MiddleRight is 5, giving
    // column 2 and row 1.
    const int column = anchor % 3, row = anchor / 3;
    // With y up and the box bottom at 0, a block 40 high in a box of 100 has its top at 100, 70 or
    // 40 for upper, middle and lower.
    const float blockTop = row == 0 ? box.y : row == 1 ? (box.y + result.height) / 2.0f : result.height;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float baseline = blockTop - metrics.ascender - lineHeight * static_cast<float>(l);
        // A line wider than the box starts at a negative x when centred or right-aligned, so it
        // sticks out on both sides or on the left.
        float pen = column == 0 ? 0.0f : column == 1 ? (box.x - line.width) / 2.0f : box.x - line.width;
        // Right-to-left lines place their words from the right.
        std::vector<const Word*>& ordered = scratch.ordered;
        ordered.assign(line.words.begin(), line.words.end());
        if (line.rightToLeft) std::reverse(ordered.begin(), ordered.end());
        for (const Word* word : ordered) {
            // A word's following space is on its left in a right-to-left line; the line's last word
            // (placed first) has none counted in the line's width.
            if (line.rightToLeft && word != ordered.front()) pen += word->trailingSpace;
            for (const ShapedGlyph& glyph : word->glyphs) {
                if (glyph.missing) ++result.missingGlyphs;
                // Without an atlas the pass only measures: sizes, fit and missing glyphs are
                // filled in, but no quads.
                if (atlas) {
                    const TextSpan& span = spans[glyph.span];
                    const float size = span.size * sizeScale;
                    const int pixelSize = PixelSize(size);
                    const float scale = size / static_cast<float>(pixelSize);
                    // The atlas holds the glyph at its whole pixel size; scale stretches the
                    // bitmap and its bearing to the exact size.
                    const GlyphAtlas::Entry& entry =
                        atlas->Get(fonts, glyph.face, glyph.glyph, pixelSize, span.bold, span.italic);
                    if (!entry.empty) {
                        const float x = pen + glyph.offset.x + entry.bearing.x * scale;
                        const float top = baseline + glyph.offset.y + entry.bearing.y * scale;
                        const float w = static_cast<float>(entry.pixels.width) * scale;
                        const float h = static_cast<float>(entry.pixels.height) * scale;
                        const float page = static_cast<float>(atlas->PageSize());
                        GlyphQuad quad;
                        // The bearing leads to the bitmap's top edge, while the quad starts at its
                        // bottom edge, hence top - h.
                        quad.position = {x, top - h, w, h};
                        quad.uv = {entry.pixels.x / page, entry.pixels.y / page, entry.pixels.width / page,
                                   entry.pixels.height / page};
                        quad.atlasPage = entry.page;
                        quad.color = span.color;
                        quad.glyphId = glyph.glyph;
                        quad.face = glyph.face;
                        result.glyphs.push_back(quad);
                    }
                }
                // Moves on for glyphs without a bitmap too, so they keep their room on the line.
                pen += glyph.advance;
            }
            if (!line.rightToLeft) pen += word->trailingSpace;
        }
    }
}

}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, Vector2 boxSize,
                            const FontChain& fonts, GlyphAtlas& atlas) {
    TextLayoutResult result;
    LayoutText(text, style, boxSize, fonts, atlas, result);
    return result;
}

void LayoutText(std::string_view text, const TextStyle& style, Vector2 boxSize, const FontChain& fonts,
                GlyphAtlas& atlas, TextLayoutResult& result) {
    Scratch& scratch = ThreadScratch();
    ParseRichText(text, style, scratch.spans);
    Decode(scratch.spans, scratch.chars);
    if (!style.bestFit) return LayoutAtScale(style, 1.0f, boxSize, fonts, &atlas, scratch, result);
    // Largest whole size in the range that fits; the smallest when none does.
    int low = std::max(1, static_cast<int>(std::ceil(style.bestFitMinSize)));
    // The style's own size is also an upper limit, so best fit only shrinks text: 1 to 300 with
    // font size 14 searches 1 to 14.
    int high = std::max(low, static_cast<int>(std::floor(std::min(style.bestFitMaxSize, style.fontSize))));
    int best = low;
    // Binary search, relying on a text that fits at one size also fitting at smaller ones. If 9 is
    // the largest that fits in 1 to 14, it tries 7 (fits), 11 (no), 9 (fits), 10 (no) and ends
    // with best at 9.
    while (low <= high) {
        const int mid = (low + high) / 2;
        // The factor applies to every span, so explicit sizes shrink in proportion: at 7 for a
        // style of 14, a <size=28> span is laid out at 14.
        const float scale = static_cast<float>(mid) / style.fontSize;
        LayoutAtScale(style, scale, boxSize, fonts, nullptr, scratch, scratch.probe);
        if (scratch.probe.fits) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // The trials made no quads, so the chosen size is laid out again with the atlas. When no size
    // fitted, this pass reports fits as false.
    LayoutAtScale(style, static_cast<float>(best) / style.fontSize, boxSize, fonts, &atlas, scratch, result);
}

float PreferredWidth(std::string_view text, const TextStyle& style, const FontChain& fonts) {
    Scratch& scratch = ThreadScratch();
    ParseRichText(text, style, scratch.spans);
    Decode(scratch.spans, scratch.chars);
    TextStyle single = style;
    // With wrapping off only newlines split the text, and the result is the width of the widest
    // line. Best fit is not applied here.
    single.wrap = TextWrap::Overflow;
    LayoutAtScale(single, 1.0f, {1e9f, 1e9f}, fonts, nullptr, scratch, scratch.probe);
    return scratch.probe.width;
}

}  // namespace engine
