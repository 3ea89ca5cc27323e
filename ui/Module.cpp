#include "ui/Module.h"

#include "ui/Services.h"

#include "engine/core/EngineServices.h"

namespace {

void StartUi(engine::EngineServices& services) {
    services.Provide<NoneSpaceTipPage>(services.Create<PageNoneSpaceTip>());
    services.Provide<CommonUtil::ScreenSpace>(services.Create<UiScreenSpace>());
}

}  // namespace

const engine::Module& UiModule() {
    static const engine::Module module{.name = "ui", .start = &StartUi};
    return module;
}
