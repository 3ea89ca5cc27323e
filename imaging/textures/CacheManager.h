#pragma once
// Shows a PNG stored on the device in an image widget, and turns textures into UI sprites. A
// scene object carries the component; the last one created is `instance`.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CacheManager : public engine::Component {
public:
    using SpriteCallback = std::function<void(engine::SpriteRef)>;

    static inline engine::Handle<CacheManager> instance;

    // "<persistent>/<fileName>.png" into img (the sprite named fileName, handed to cache when
    // given). No such file (or a file name that is not one plain name): call runs instead, and img
    // keeps its sprite. serverPath is not read: call is what fetches from the server.
    void LoadTexture(std::string_view fileName, std::string_view serverPath, engine::UiImage* img,
                     const std::function<void()>& call, const SpriteCallback& cache);
    // True when the file exists, also when its bytes do not decode (tex is then the placeholder).
    static bool LoadFromLocal(const std::string& localPath, std::shared_ptr<engine::Texture2D>& tex);
    // A sprite over the whole texture, named name or else the texture's own name; none for none.
    [[nodiscard]] static engine::SpriteRef Texture2DToSprite(
        const std::shared_ptr<engine::Texture2D>& texture, std::string_view name = {});

protected:
    void Awake() override { instance = engine::Handle<CacheManager>(this); }

private:
    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Objects, [] { instance.Reset(); });
};
