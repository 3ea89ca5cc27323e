#include "paint/Module.h"

#include "engine/core/EngineServices.h"
#include "engine/resources/TypeRegistry.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/camera/LegacyCameraComponents.h"
#include "paint/camera/PaintingCameraLock.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/SVGMaskController.h"
#include "paint/complete/AccountCompletionLists.h"
#include "paint/complete/CompletionEffects.h"
#include "paint/complete/PaintScriptVerbs.h"
#include "paint/fill/LegacyCanvasComponents.h"
#include "paint/fill/PaintedPictureRecords.h"
#include "paint/fill/RadialFillLayer.h"
#include "paint/fill/RadialFillManager.h"
#include "paint/page/LoadingChecker.h"
#include "paint/powerups/BombPurchase.h"
#include "paint/powerups/RewardTip.h"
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
    types.Register<RewardTip>("RewardTip");
    types.Register<DoubleRewardTip>("DoubleRewardTip");
    types.Register<DeliverManager>("DeliverManager");
    types.Register<BombPurchaseCellView>("BombPurchaseCellView");
    types.Register<CameraZoomComponent>("CameraZoomComponent");
    types.Register<CameraDrag>("CameraDrag");
    types.Register<RadialFillManager>("RadialFillManager");
    types.Register<RadialFillLayer>("RadialFillLayer");
    // Earlier canvas and camera pieces, for scenes that still carry them.
    types.Register<CameraZoom>("CameraZoom");
    types.Register<CameraHandler>("CameraHandler");
    types.Register<CameraMovement>("CameraMovement");
    types.Register<DragComponent>("DragComponent");
    types.Register<TapToFill>("TapToFill");
    types.Register<ColorCanvasController>("ColorCanvasController");
}

// The built-in pictures reach the canvas through imaging's package source (the asset-package
// provider reads assets/pictures, checked against its manifest).
void StartPaint(engine::EngineServices& services) {
    services.Provide<ShareImageWriter>(services.Create<CanvasShareImages>());
    services.Provide<CameraLock>(services.Create<PaintingCameraLock>());
    services.Provide<CompletionNeighbours>(
        services.Create<AccountCompletionLists>(CompletionNeighbours::Current()));
    // FIXME: the offline account's painted lists and the asset provider's cache answer here once they exist.
    if (!services.Find<PaintedPictureRecords>())
        services.Provide<PaintedPictureRecords>(services.Create<InMemoryPaintedPictureRecords>());
}

}  // namespace

const engine::Module& PaintModule() {
    static const engine::Module module{
        .name = "paint", .registerTypes = &RegisterPaintTypes, .start = &StartPaint};
    return module;
}
