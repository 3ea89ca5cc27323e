// The least a game can do at start on this machine: the process starts, opens the same headless
// 540 x 960 screen the game opens, draws one frame and says so. The start bench times the game's
// way to its main menu beside this.

#include "engine/core/Log.h"
#include "engine/gfx/Gfx.h"

#include <GLES3/gl3.h>

#include <cstdio>

int main() {
    engine::Log::SetEngineLogEnabled(false);
    auto device = engine::GraphicsDevice::CreateHeadless(540, 960);
    if (!device) {
        std::fprintf(stderr, "bare window: %s\n", device.GetError().Message().c_str());
        return 1;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, (*device)->ScreenFramebuffer());
    glClearColor(0.95f, 0.96f, 0.98f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    (*device)->Present();
    (*device)->Finish();
    std::printf("bare window: frame drawn\n");
    std::fflush(stdout);
    return 0;
}
