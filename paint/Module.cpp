#include "paint/Module.h"

#include "engine/core/EngineServices.h"
#include "engine/resources/TypeRegistry.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/canvas/CardNumberManager.h"
#include "paint/canvas/SVGMaskController.h"
#include "paint/page/LoadingChecker.h"

namespace {

void RegisterPaintTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<CardMaskErrorHandler>("CardMaskErrorHandler");
    types.Register<LoadingChecker>("LoadingChecker");
    types.Register<Loading>("Loading");
}

// The built-in pictures reach the canvas through imaging's package source (the asset-package
// provider reads assets/pictures, checked against its manifest).
void StartPaint(engine::EngineServices&) {}

}  // namespace

const engine::Module& PaintModule() {
    static const engine::Module module{
        .name = "paint", .registerTypes = &RegisterPaintTypes, .start = &StartPaint};
    return module;
}
