#include "imaging/tools/Fill3D.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace QuilletSpace {

void Fill3D::Start() {
    drawTex = nullptr;
    if (engine::Object* object = GetObject()) {
        if (auto* drawer = object->GetComponent<engine::MeshRenderer>()) {
            if (const auto& material = drawer->GetSharedMaterial())
                drawTex = material->MainTexture().Texture();
        }
    }
}

// The pointer dispatcher only calls this for a press whose ray hit the object's collider.
void Fill3D::OnPointerDown(const engine::PointerEventData& /*eventData*/) { (void)Hit(); }

bool Fill3D::Hit() {
    if (!mainCamera) {
        engine::Log::Error("main camera is null");
        return false;
    }
    FillColor = engine::Random::Shared().ColorHSV().WithAlpha(1.0f);
    if (drawTex) drawTex->Apply();
    return true;
}

}  // namespace QuilletSpace
