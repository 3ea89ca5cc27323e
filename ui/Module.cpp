/*
 * Describes the UI to the engine as one module record with two functions. The first registers the
 * component types under the names that templates use; the second creates the UI's services and
 * hands them to the service owner. The popup queue and the asset manager are components on objects
 * of their own, so they are made only when a world exists, while the other services are set either
 * way.
 */
#include "ui/Module.h"

#include "ui/Dialogs.h"
#include "ui/Launcher.h"
#include "ui/LocalLanguageManager.h"
#include "ui/ObjectAssetDataManager.h"

#include "core/MManager.h"
#include "ui/PopUpManager.h"
#include "ui/Services.h"
#include "ui/WidgetTypes.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"

namespace {

// A property naming another node of the template by its path; set once the whole tree exists.
template <typename T>
std::function<engine::Status(UIErrorCapturer&, const engine::Json&, engine::TemplateContext&)> NodeRef(
    engine::Handle<T> UIErrorCapturer::*field) {
    // The named node may not be built yet when the property is read, so only the value's kind is
    // checked here and the lookup waits. A path that finds no node, or a node without a T, leaves
    // the field as a null handle and is not an error.
    return [field](UIErrorCapturer& capturer, const engine::Json& json, engine::TemplateContext& context) {
        if (!json.is_string()) return engine::Status(engine::Error("expected a node path"));
        // A handle, because the lookup runs later and the capturer may be gone by then.
        engine::Handle<UIErrorCapturer> owner(&capturer);
        context.ResolveLater(json.get<std::string>(), [owner, field](engine::Object* node) {
            if (UIErrorCapturer* live = owner.Get())
                live->*field = engine::Handle<T>(node ? node->GetComponent<T>() : nullptr);
        });
        return engine::Status();
    };
}

void RegisterUiPageTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<Launcher>("Launcher");
    types.Register<UIErrorCapturer>("UIErrorCapturer")
        .Custom("errorText", NodeRef(&UIErrorCapturer::errorText))
        .Custom("btnClose", NodeRef(&UIErrorCapturer::btnClose));
    RegisterPopupTypes();
    RegisterLocalisationTypes();
    RegisterWidgetTypes();
}

void StartUi(engine::EngineServices& services) {
    services.Replace<NoneSpaceTipPage>(services.Create<PageNoneSpaceTip>());
    services.Provide<CommonUtil::ScreenSpace>(services.Create<UiScreenSpace>());
    // The popup queue lives on its own object for the whole run, across scene loads.
    if (engine::World* world = services.Find<engine::World>()) {
        engine::Object& object = world->CreateObject("PopUpManager");
        world->DontDestroyOnLoad(object);
        // Provided under its interface; PopUpManager::Instance gets back to the class with a
        // dynamic cast.
        services.Provide<PopupQueue>(object.AddComponent<PopUpManager>());
        engine::Object& assets = world->CreateObject("ObjectAssetDataManager");
        world->DontDestroyOnLoad(assets);
        auto& manager = assets.AddComponent<ObjectAssetDataManager>();
        services.Provide<ObjectAssetDataManager>(manager);
        // Made here, before the host runs its steps: its step is this one.
        MManager::RegisterStep("ObjectAssetDataManager",
                               [handle = engine::Handle<ObjectAssetDataManager>(&manager)](
                                   MManager& host) -> engine::Component& {
                                   // The step hands back the manager made above, so the host does
                                   // not add a second one. The host makes its own only if that
                                   // first manager has been destroyed.
                                   if (ObjectAssetDataManager* live = handle.Get()) return *live;
                                   return host.InitManager<ObjectAssetDataManager>();
                               });
    }
    services.Replace<TextTable>(services.Create<LocalLanguageManager>());
}

}  // namespace

const engine::Module& UiModule() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const engine::Module module{
        .name = "ui", .registerTypes = &RegisterUiPageTypes, .start = &StartUi};
    return module;
}
