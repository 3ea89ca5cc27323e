#pragma once
// FreeType and HarfBuzz objects behind FontChain; only the text module sees them.

#include "engine/text/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace engine {

struct FontFace {
    std::string file;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    int pixelSize = 0;
};

struct FontChain::Impl {
    FT_Library library = nullptr;
    std::vector<FontFace> faces;

    // Sizes the face for rasterising and shaping at this pixel size.
    void SetSize(std::size_t face, int pixelSize);
};

}  // namespace engine
