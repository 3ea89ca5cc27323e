#include "library/Module.h"

#include "library/AccountPaintedRecords.h"
#include "library/ClimbTowerPages.h"
#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/NormalContentPicture.h"
#include "library/PageDecorations.h"
#include "library/PictureGeneralManager.h"
#include "library/ThumbnailPackages.h"

#include "paint/canvas/ZipPicturePackages.h"

#include "services/share/ShareManager.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "core/PaintedIdsSource.h"

#include "ui/UILoading.h"

#include "engine/core/EngineServices.h"
#include "engine/resources/TypeRegistry.h"

namespace {

// Save and share through the share manager; without one running nothing leaves the device.
class ShareManagerPictures final : public PictureSharing {
public:
    void Share(const CardVO& card, ShareSaveType type) override {
        if (ShareManager* manager = ShareManager::Instance())
            manager->Share(std::make_shared<CardVO>(card), type);
    }
    void ShareColoring(const CardVO& card, ShareSaveType type) override {
        if (ShareManager* manager = ShareManager::Instance())
            manager->ShareColoring(nullptr, std::make_shared<CardVO>(card), type);
    }
};

// The card components travel on the list rows' templates.
void RegisterLibraryTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<MainMenuPicture>("MainMenuPicture");
    types.Register<MyWorkPicture>("MyWorkPicture");
}

// The splash opens the library's main menu, and the catalogue orders its New list by the library's rules.
void StartLibrary(engine::EngineServices& services) {
    if (auto* next = services.Find<PicturePackages>())
        services.Provide<PicturePackages>(
            services.Create<ThumbnailPackages>(ZipPicturePackages::BuiltInRoot(), *next));
    auto* account = dynamic_cast<OfflineAccountManager*>(services.Find<PaintedIdsSource>());
    if (auto* next = services.Find<PaintedPictureRecords>(); account && next)
        services.Provide<PaintedPictureRecords>(services.Create<AccountPaintedRecords>(*account, *next));
    services.Provide<PictureSharing>(services.Create<ShareManagerPictures>());
    services.Provide<PictureDecorations>(services.Create<PageDecorations>());
    services.Provide<ClimbTowerLibrary>(services.Create<LibraryClimbTowerPages>());
    GameDataManager::Instance().newListOrder = [](std::vector<std::string>& ids) {
        PictureGeneralManager::OrderNewList(ids);
    };
    UILoading::mainMenuFactory = [] { return std::make_unique<UIMainMenu>(); };
}

void StopLibrary(engine::EngineServices&) {
    UILoading::mainMenuFactory = {};
    GameDataManager::Instance().newListOrder = {};
}

}  // namespace

const engine::Module& LibraryModule() {
    static const engine::Module module{.name = "library",
                                       .registerTypes = &RegisterLibraryTypes,
                                       .start = &StartLibrary,
                                       .stop = &StopLibrary};
    return module;
}
