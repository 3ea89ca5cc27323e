#include "library/Module.h"

#include "library/AccountPaintedRecords.h"
#include "library/LibraryPages.h"
#include "library/NormalContentPicture.h"
#include "library/ThumbnailPackages.h"

#include "paint/canvas/ZipPicturePackages.h"

#include "data/account/OfflineAccountManager.h"

#include "core/PaintedIdsSource.h"

#include "ui/UILoading.h"

#include "engine/core/EngineServices.h"
#include "engine/resources/TypeRegistry.h"

namespace {

// The card components travel on the list rows' templates.
void RegisterLibraryTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<MainMenuPicture>("MainMenuPicture");
    types.Register<MyWorkPicture>("MyWorkPicture");
}

// The splash opens the library's main menu.
void StartLibrary(engine::EngineServices& services) {
    if (auto* next = services.Find<PicturePackages>())
        services.Provide<PicturePackages>(
            services.Create<ThumbnailPackages>(ZipPicturePackages::BuiltInRoot(), *next));
    auto* account = dynamic_cast<OfflineAccountManager*>(services.Find<PaintedIdsSource>());
    if (auto* next = services.Find<PaintedPictureRecords>(); account && next)
        services.Provide<PaintedPictureRecords>(services.Create<AccountPaintedRecords>(*account, *next));
    UILoading::mainMenuFactory = [] { return std::make_unique<UIMainMenu>(); };
}

void StopLibrary(engine::EngineServices&) { UILoading::mainMenuFactory = {}; }

}  // namespace

const engine::Module& LibraryModule() {
    static const engine::Module module{.name = "library",
                                       .registerTypes = &RegisterLibraryTypes,
                                       .start = &StartLibrary,
                                       .stop = &StopLibrary};
    return module;
}
