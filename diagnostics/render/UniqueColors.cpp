/*
 * Looks up the sprite texture on its own object once, at Start, and writes its distinct colours to
 * the diagnostics console through ColourText.
 */
#include "diagnostics/render/UniqueColors.h"

#include "diagnostics/DiagnosticsConsole.h"

#include "imaging/pixels/TextureExtension.h"

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

#include <fmt/format.h>

// Opaque orange (1, 0.5, 0, 1) gives "RGBA(1.000, 0.500, 0.000, 1.000)"; colours that differ only
// past the third decimal print alike.
std::string UniqueColors::ColourText(engine::Color colour) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", colour.r, colour.g, colour.b, colour.a);
}

void UniqueColors::Start() {
    const auto* image = GetObject()->GetComponent<engine::UiImage>();
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // ends.
    const engine::SpriteRef& sprite = image ? image->GetSprite() : engine::SpriteRef();
    curTex = sprite ? engine::TextureOf(sprite->texture) : nullptr;
    // One check covers a missing image component, an empty sprite and a sprite without a texture.
    if (!curTex) {
        DiagnosticsConsole::Write(engine::LogLevel::Error,
                                  "UniqueColors: no sprite texture on " + GetObject()->Name());
        return;
    }
    const std::vector<engine::Color> colours = QuilletSpace::TextureExtension::UniqueColors(*curTex);
    DiagnosticsConsole::Write(engine::LogLevel::Info, fmt::format("Unique colors count:{}", colours.size()));
    for (const engine::Color& colour : colours)
        DiagnosticsConsole::Write(engine::LogLevel::Info, ColourText(colour));
}
