/*
 * Builds an ordered chain of FreeType faces, each paired with a HarfBuzz font, either from a
 * setting and fontconfig or from a list of files. The order of loading is the order of preference:
 * a character goes to the first face that has a glyph for it. Default shares one chain among its
 * users, while FromFiles makes a new one each time. Pixel size is state on the face itself, so
 * SetSize has to run before a face is used at another size.
 */
#include "engine/core/Log.h"
#include "engine/core/Setting.h"
#include "engine/text/FontsInternal.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <optional>

namespace engine {
namespace {

const Setting<std::string> kFont{"text.font", "", "a font file tried before the system's fonts"};

struct FoundFont {
    std::string file;
    int index = 0;
};

// Asks fontconfig for a family; only an exact family match counts, so a missing family is skipped
// instead of silently repeating the default face.
std::optional<FoundFont> FindFamily(FcConfig* config, const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FoundFont> found;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(matchedFamily)) == family) {
        // A file may hold several faces; without an index the first is used.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The strings belong to match, so they are copied before it is destroyed.
        found = FoundFont{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

Result<FontFace> OpenFace(FT_Library library, const std::string& file, int index) {
    FontFace face;
    face.file = file;
    if (FT_New_Face(library, file.c_str(), index, &face.face) != 0) return Error("cannot open font " + file);
    // The HarfBuzz font takes its own reference to the face, so both have to be released.
    face.shaper = hb_ft_font_create_referenced(face.face);
    return face;
}

}  // namespace

void FontChain::Impl::SetSize(std::size_t index, int pixelSize) {
    FontFace& face = faces[index];
    if (face.pixelSize == pixelSize) return;
    if (FT_IS_SCALABLE(face.face)) FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize));
    // HarfBuzz keeps its own scale and would go on measuring at the old size without this.
    hb_ft_font_changed(face.shaper);
    face.pixelSize = pixelSize;
}

FontChain::FontChain() : m_impl(std::make_unique<Impl>()) { FT_Init_FreeType(&m_impl->library); }

FontChain::~FontChain() {
    // Faces go before the library, which would otherwise free them first.
    for (FontFace& face : m_impl->faces) {
        hb_font_destroy(face.shaper);
        FT_Done_Face(face.face);
    }
    FT_Done_FreeType(m_impl->library);
}

std::shared_ptr<FontChain> FontChain::Default() {
    static std::mutex mutex;
    // Held weakly, so the fonts are released with their last user and a later call loads them
    // again. The lock covers the loading, so two threads cannot build two chains.
    static std::weak_ptr<FontChain> shared;
    std::lock_guard lock(mutex);
    if (auto existing = shared.lock()) return existing;
    std::shared_ptr<FontChain> chain(new FontChain());
    const std::string configured = kFont.Get();
    if (!configured.empty()) {
        // A bad configured file is only logged, and the system families still follow.
        if (auto face = OpenFace(chain->m_impl->library, configured, 0))
            chain->m_impl->faces.push_back(*face);
        else
            Log::EngineError("text.font: {}", face.GetError().Message());
    }
    // A configuration of our own, released after the look-ups, so nothing stays behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    for (const char* family :
         {"Noto Sans", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans CJK SC", "DejaVu Sans"}) {
        std::optional<FoundFont> found = config ? FindFamily(config, family) : std::nullopt;
        if (!found) continue;
        if (auto face = OpenFace(chain->m_impl->library, found->file, found->index))
            chain->m_impl->faces.push_back(*face);
    }
    if (config) FcConfigDestroy(config);
    if (chain->m_impl->faces.empty())
        Log::EngineError("no fonts found: install fonts-noto-core or fonts-dejavu-core");
    shared = chain;
    return chain;
}

Result<std::shared_ptr<FontChain>> FontChain::FromFiles(const std::vector<std::string>& files) {
    std::shared_ptr<FontChain> chain(new FontChain());
    for (const std::string& file : files) {
        auto face = OpenFace(chain->m_impl->library, file, 0);
        // Unlike Default, one bad file fails the call, and the faces opened so far are released
        // with the chain.
        if (!face) return face.GetError();
        chain->m_impl->faces.push_back(*face);
    }
    return chain;
}

std::size_t FontChain::FaceCount() const { return m_impl->faces.size(); }

std::size_t FontChain::FaceFor(char32_t codePoint) const {
    for (std::size_t i = 0; i < m_impl->faces.size(); ++i)
        if (FT_Get_Char_Index(m_impl->faces[i].face, codePoint) != 0) return i;
    // Also the answer when no face has the character or the chain is empty, so 0 does not prove
    // that a face exists.
    return 0;
}

const std::string& FontChain::FaceFile(std::size_t face) const { return m_impl->faces.at(face).file; }

}  // namespace engine
