#include "paint/Module.h"

#include "engine/core/EngineServices.h"
#include "engine/resources/TypeRegistry.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/SVGMaskController.h"
#include "paint/canvas/ZipPicturePackages.h"
#include "paint/complete/CompletionEffects.h"
#include "paint/complete/PaintScriptVerbs.h"
#include "paint/page/LoadingChecker.h"
#include "paint/ui/PaletteController.h"
#include "paint/ui/complete/ShareImages.h"
#include "paint/ui/complete/UIDetainmentPopup.h"
#include "paint/ui/complete/UILikeInfo.h"

namespace {

void RegisterPaintTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<CardMaskErrorHandler>("CardMaskErrorHandler");
    types.Register<LoadingChecker>("LoadingChecker");
    types.Register<Loading>("Loading");
    types.Register<PaletteController>("PaletteController");
    types.Register<ColorCellView>("ColorCellView");
    types.Register<ColorCellCompletedTip>("ColorCellCompletedTip");
    types.Register<UILikeInfo>("UILikeInfo");
    types.Register<UIDetainmentPopup>("UIDetainmentPopup");
    RegisterCompletionEffectTypes();
    RegisterPaintScriptVerbs();
}

// The built-in pictures open from their zips; any other package comes from the source before.
void StartPaint(engine::EngineServices& services) {
    PicturePackages* next = services.Find<PicturePackages>();
    auto& builtIn = services.Create<ZipPicturePackages>(ZipPicturePackages::BuiltInRoot(), next);
    services.Provide<PicturePackages>(builtIn);
    services.Provide<ShareImageWriter>(services.Create<CanvasShareImages>());
}

}  // namespace

const engine::Module& PaintModule() {
    static const engine::Module module{
        .name = "paint", .registerTypes = &RegisterPaintTypes, .start = &StartPaint};
    return module;
}
