/*
 * Turns a stored PNG into a texture, the texture into a sprite, and hands the sprite to a widget
 * and a callback. LoadTexture builds the path and relies on LoadFromLocal to tell a missing file
 * from a present one. Without a file the fallback callback runs alone, and neither the widget nor
 * the cache callback is touched.
 */
#include "imaging/textures/CacheManager.h"

#include "core/PathConstant.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"
#include "engine/ui/UiDraw.h"

bool CacheManager::LoadFromLocal(const std::string& localPath, std::shared_ptr<engine::Texture2D>& tex) {
    if (localPath.empty() || !engine::io::IsFile(localPath)) {
        tex.reset();
        return false;
    }
    // A new texture on each call, so anyone still holding the one tex pointed to before keeps it
    // unchanged.
    tex = engine::Texture2D::Create(1, 1, engine::TextureFormat::ARGB32);
    if (auto bytes = engine::io::ReadBytes(localPath)) {
        static_cast<void>(tex->LoadImage(*bytes));
    } else {
        // A failed read is treated like bytes that do not decode: the result is still true.
        static_cast<void>(tex->LoadImage({}));
    }
    return true;
}

engine::SpriteRef CacheManager::Texture2DToSprite(const std::shared_ptr<engine::Texture2D>& texture,
                                                  std::string_view name) {
    if (!engine::IsAlive(texture)) return nullptr;
    return engine::MakeUiSprite(texture, {}, 100.0f, name.empty() ? texture->Name() : std::string(name));
}

void CacheManager::LoadTexture(std::string_view fileName, std::string_view /*serverPath*/,
                               engine::UiImage* img, const std::function<void()>& call,
                               const SpriteCallback& cache) {
    // The name comes from server records: it must stay one file in the persistent folder.
    auto path = engine::io::ChildPath(PathConstant::PersistentDataPath(), std::string(fileName) + ".png");
    std::shared_ptr<engine::Texture2D> texture;
    // A refused name leaves path empty, and the test stops there before path is dereferenced.
    if (!path || !LoadFromLocal(path->string(), texture)) {
        if (call)
            call();
        else
            engine::Log::Warning("CacheManager: no local file for \"{}\" and nothing to fetch it", fileName);
        return;
    }
    engine::SpriteRef sprite = engine::MakeUiSprite(texture, {}, 100.0f, std::string(fileName));
    if (img) img->SetSprite(sprite);
    if (cache) cache(sprite);
}
