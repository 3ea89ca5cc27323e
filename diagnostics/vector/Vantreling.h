#pragma once
// The stand-alone starter of the vector painting page (game --vector-starter [PICTURE_ID]): a bare
// scene with the game root, the two cameras and the UI root, and this component, which opens the
// painting page with a vector picture of the built-in library when it first runs. The picture's
// files come from the built-in package, so no server is asked. The page registers the vector
// engine's managers itself, as it does in the game.

#include "core/CardVO.h"

#include "engine/core/Component.h"
#include "engine/core/Result.h"

#include <string_view>

namespace engine {
class World;
}

namespace ApplicationState {

class Vantreling final : public engine::Component {
public:
    // The sample picture when none is named: the garden butterfly, the first vector picture.
    static constexpr std::string_view kSamplePicture = "garden_butterfly";
    static constexpr std::string_view kSceneName = "VectorStarter";

    // The built-in library's record of the picture; an error saying why for an id the library
    // lacks or a bitmap picture (the starter opens vector pictures only).
    [[nodiscard]] static engine::Result<CardVO> FindSamplePicture(std::string_view id);
    // The starter's scene, opening this picture; started in place of the boot scene.
    static void RegisterScene(engine::World& world, CardVO picture);

    explicit Vantreling(CardVO picture) : m_picture(std::move(picture)) {}

protected:
    void Start() override;

private:
    CardVO m_picture;
};

}  // namespace ApplicationState
