/*
 * Loads a remote texture by name into either kind of image, through one template that checks the
 * name and then hands over to the image's TextureAssetHelper.
 */
#include "library/RemoteTextures.h"

#include "imaging/textures/TextureAssetHelper.h"

#include "core/PathConstant.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <string>

namespace {

template <typename Image>
bool Load(Image& image, std::string_view name, bool nativeSize) {
    if (name.empty() || !PathConstant::IsSafeName(name, "texture name")) {
        engine::Log::Warning("[RemoteTexture] \"{}\" is no texture name; nothing loaded", name);
        // The two image types are cleared by different calls, so the branch is chosen at compile
        // time. Clearing keeps a reused image from showing its former picture.
        if constexpr (std::is_same_v<Image, engine::RawImage>)
            image.SetTexture(std::nullopt);
        else
            image.SetSprite(nullptr);
        return false;
    }
    auto& loader = image.GetObject()->template GetOrAddComponent<TextureAssetHelper>();
    loader.InitData(std::string(name), &image, nativeSize);
    return true;
}

}  // namespace

bool LoadRemoteTexture(engine::RawImage& image, std::string_view name, bool nativeSize) {
    return Load(image, name, nativeSize);
}

bool LoadRemoteTexture(engine::UiImage& image, std::string_view name, bool nativeSize) {
    return Load(image, name, nativeSize);
}
