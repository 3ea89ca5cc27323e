#pragma once
// The completion page's few uses of the bitmap canvas, in one small unit.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gfx/Gfx.h"

#include <memory>
#include <string>

namespace completecanvas {

// The live canvas of a picture (its component), or null.
[[nodiscard]] engine::Handle<engine::Component> Find(const std::string& id, const std::string& categoryId,
                                                     int imageFillType);
[[nodiscard]] std::shared_ptr<engine::Sprite> FinishedSprite(const engine::Handle<engine::Component>& canvas);
void End(const engine::Handle<engine::Component>& canvas);

}  // namespace completecanvas
