#pragma once
// Remote UI textures named by server data (banner pictures, theme list images, posters): a name
// becomes a resource path and a cache file name, so only a plain file name is loaded. The image's
// own remote texture loader (added when missing) does the rest: a built-in texture, the pool, the
// cached file or a download, with its placeholder meanwhile.

#include <string_view>

namespace engine {
class RawImage;
class UiImage;
}  // namespace engine

// False (logged, the image cleared) when the name is empty or no plain file name.
bool LoadRemoteTexture(engine::RawImage& image, std::string_view name, bool nativeSize);
bool LoadRemoteTexture(engine::UiImage& image, std::string_view name, bool nativeSize);
