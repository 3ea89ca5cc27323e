/*
 * Every borrower gets the same shared texture, so a pointer kept after ClearFillLayer shows
 * whatever the next borrower paints; pair each use with one clear.
 */
#include "imaging/tools/CacheLayer.h"

#include "imaging/pixels/TextureExtension.h"

namespace QuilletSpace {

CacheLayer::CacheLayer(int size)
    : fillTex(
          engine::Texture2D::Filled(size, size, engine::Color32::Clear(), engine::TextureFormat::RGBA32)) {}

std::shared_ptr<engine::Texture2D> CacheLayer::UseFillLayer() {
    ++referCount;
    return fillTex;
}

void CacheLayer::ClearFillLayer() {
    TextureExtension::ResetToTransparent(fillTex.get());
    --referCount;
}

}  // namespace QuilletSpace
