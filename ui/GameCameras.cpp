/*
 * Sets up two orthographic cameras of equal size and position, the first supplying a background
 * colour and the second drawing the non-UI layers over it.
 */
#include "ui/GameCameras.h"

#include "engine/gfx/Gfx.h"
#include "ui/UIRoot.h"

#include <cstdint>

void CreateGameCameras(engine::World& world) {
    engine::Object& mainObject = world.CreateObject("Main Camera");
    mainObject.GetTransform().SetLocalPosition({0, 0, -10});
    engine::Camera& main = mainObject.AddComponent<engine::Camera>();
    main.SetOrthographicSize(5.0f);
    main.SetBackgroundColor({0.96f, 0.94f, 0.90f, 1.0f});
    // Taken before the main camera's mask is zeroed; read afterwards it would be empty and
    // DragCamera would draw nothing.
    const std::uint32_t worldLayers = main.CullingMask() & ~UIRoot::kUiCullingMask;
    main.SetCullingMask(0);
    engine::Object& dragObject = world.CreateObject("DragCamera");
    dragObject.GetTransform().SetLocalPosition({0, 0, -10});
    engine::Camera& drag = dragObject.AddComponent<engine::Camera>();
    drag.SetOrthographicSize(5.0f);
    drag.SetClearFlags(engine::CameraClearFlags::Depth);
    drag.SetCullingMask(worldLayers);
    drag.SetDepth(main.Depth() + 1.0f);
}
