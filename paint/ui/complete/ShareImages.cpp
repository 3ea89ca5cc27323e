/*
 * Forwards a share image dump to the painting engine, with the persistent data path as the target
 * root.
 */
#include "paint/ui/complete/ShareImages.h"

#include "paint/canvas/ColorHelper.h"

#include "core/PathConstant.h"

engine::Result<std::filesystem::path> CanvasShareImages::DumpShareRenderTexture(
    const std::shared_ptr<engine::RenderTexture>& renderTexture, std::string_view name) {
    return ColorHelper::DumpShareRenderTexture(renderTexture, PathConstant::PersistentDataPath(), name);
}
