#include <gmock/gmock.h>

#include "tests/engine/gfx/GfxTestSupport.h"

namespace engine::gfxtest {
namespace {

class ClipTest : public HeadlessTest {};

// The UI shader hides what falls outside the item's world clip rectangle (scroll views use it).
TEST_F(ClipTest, UiShaderCutsAtTheClipRectangle) {
    auto mesh = Mesh::Create();
    auto sprite = Sprite::Create(Texture2D::White(), {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f / 1.6f);
    BuildSpriteMesh(*mesh, *sprite, {0, 1, 0, 1}, false, false);  // 1.6 units wide, centred
    auto material = Material::Create(Shader::Find("UI/Default"));
    CameraView view;
    view.orthographicSize = 1.0f;
    view.position = {0, 0, -10};
    view.backgroundColor = Color::Black();
    DrawItem item;
    item.mesh = mesh.get();
    item.material = material.get();
    item.useClipRect = true;
    item.clipRect = {-0.5f, -1.0f, 0.0f, 1.0f};  // x from -0.5 to 0
    RenderCameraView(view, {item});
    const Image screen = device->ReadScreen();
    EXPECT_EQ(screen.PixelAt(64 - 16, 64)[1], 255);  // x = -0.25: inside
    EXPECT_EQ(screen.PixelAt(64 + 16, 64)[1], 0);    // x = +0.25: clipped
    EXPECT_EQ(screen.PixelAt(64 - 48, 64)[1], 0);    // x = -0.75: clipped
}

}  // namespace
}  // namespace engine::gfxtest
