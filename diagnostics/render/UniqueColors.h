#pragma once
// A colour count of a sprite: when first enabled, the distinct colours of the texture of the
// sprite on its object's image are logged, their number first, then each in first-seen order.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gfx/Gfx.h"

#include <memory>
#include <string>

class UniqueColors final : public engine::Component {
public:
    std::shared_ptr<engine::Texture2D> curTex;

    // "RGBA(r, g, b, a)" with three decimals, as the log shows a colour.
    [[nodiscard]] static std::string ColourText(engine::Color colour);

protected:
    void Start() override;
};
