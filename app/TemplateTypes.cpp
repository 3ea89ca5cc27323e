#include "app/TemplateTypes.h"

#include "engine/anim/Animation.h"
#include "engine/fx/Fx.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

void RegisterTemplateTypes() {
    engine::RegisterUiTypes();
    engine::RegisterScrollerTypes();
    engine::RegisterAnimationTemplateTypes();
    engine::RegisterPhysics2DTemplateTypes();
    engine::RegisterFxTemplateTypes();
}
