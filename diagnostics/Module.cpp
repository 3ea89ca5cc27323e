/*
 * Describes the diagnostics module to the engine as a set of callbacks and one command-line
 * starter. The type callback makes the test components and their actions known by name, and the
 * start callback connects the SDK log and the ZolvaUtils initializer to SdkIntegrateManager. The
 * stop callback takes the initializer back. The starter is a separate way in, which registers the
 * vector painting scene with a sample picture.
 */
#include "diagnostics/Module.h"

#include "diagnostics/DiagnosticsConsole.h"
#include "diagnostics/TestAction.h"
#include "diagnostics/TestPanels.h"
#include "diagnostics/account/Mytest.h"
#include "diagnostics/account/UIController.h"
#include "diagnostics/render/DragTest.h"
#include "diagnostics/render/RadialFillTest.h"
#include "diagnostics/render/SVGTest.h"
#include "diagnostics/render/UniqueColors.h"
#include "diagnostics/sdk/AdMediationTest.h"
#include "diagnostics/sdk/AnalyticsServiceTest.h"
#include "diagnostics/sdk/NativeTest.h"
#include "diagnostics/sdk/SdkIntegrateManager.h"
#include "diagnostics/sdk/TestAdIds.h"
#include "diagnostics/sdk/ZolvaSDKTest.h"
#include "diagnostics/small/CheatManager.h"
#include "diagnostics/small/CommonTest.h"
#include "diagnostics/small/DateTest.h"
#include "diagnostics/small/EmptyTests.h"
#include "diagnostics/small/TaskPopUp.h"
#include "diagnostics/small/TestLanguage.h"
#include "diagnostics/vector/Vantreling.h"

#include "services/bridges/SdkDebugLog.h"
#include "services/bridges/ZolvaUtils.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Module.h"
#include "engine/core/Object.h"
#include "engine/resources/TypeRegistry.h"

namespace {

// Adapter that lets code knowing just the SdkDebugLog interface reach the static
// SdkIntegrateManager::Log.
class SdkIntegrateLog final : public SdkDebugLog {
public:
    void Log(std::string_view text) override { SdkIntegrateManager::Log(text); }
};

void RegisterDiagnosticsTypes() {
    TestAction::RegisterType();
    TestPanels::RegisterType();
    // A node that acts when first enabled is started by activating it.
    TestAction::Register("Object.Activate",
                         [](engine::Object& node, const engine::Json&) { node.SetActive(true); });

    // The strings below are the names the types are registered under, so renaming one breaks the
    // templates that use it, even if the class keeps its name.
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<DiagnosticsConsole>("DiagnosticsConsole");
    UIController::RegisterType();
    Mytest::RegisterType();
    TestAdIds::RegisterType();
    ZolvaSDKTest::RegisterType();
    AdMediationTest::RegisterType();
    AnalyticsServiceTest::RegisterType();
    types.Register<NativeTest>("NativeTest");
    RadialFillTest::RegisterType();
    SVGTest::RegisterType();
    DragTest::RegisterType();
    types.Register<UniqueColors>("UniqueColors");
    types.Register<CommonTest>("CommonTest");
    types.Register<CheatManager>("CheatManager");
    types.Register<TestLanguage>("TestLanguage");
    types.Register<DateTest>("DateTest");
    types.Register<TaskPopUp>("TaskPopUp");
    types.Register<JsonTest>("JsonTest");
    types.Register<TestAnimationCurve>("TestAnimationCurve");
    types.Register<DebugUI>("DebugUI");
    types.Register<WhiteBugFixer>("WhiteBugFixer");
}

void StartDiagnostics(engine::EngineServices& services) {
    // Provided through the service owner, so users of SdkDebugLog get this forwarder without
    // depending on the diagnostics code.
    services.Provide<SdkDebugLog>(services.Create<SdkIntegrateLog>());
    SdkIntegrateManager::RegisterZolvaUtils(&ZolvaUtils::Initialize);
}

// Undoes the registration made at start, so that SdkIntegrateManager does not keep the initializer
// after the module has stopped. The log needs no step here, as it was handed to the services.
void StopDiagnostics(engine::EngineServices&) { SdkIntegrateManager::RegisterZolvaUtils(nullptr); }

// game --vector-starter [PICTURE_ID]: the vector painting page alone, with a built-in vector picture.
engine::Result<std::string> RegisterVectorStarter(engine::World& world, std::string_view value) {
    using ApplicationState::Vantreling;
    // The picture id is optional: an empty value selects the built-in sample, and other values are
    // looked up as given.
    const std::string id = value.empty() ? std::string(Vantreling::kSamplePicture) : std::string(value);
    engine::Result<CardVO> picture = Vantreling::FindSamplePicture(id);
    // Returns before RegisterScene, so an unknown id registers no scene. The id is put before the
    // message to show which argument failed.
    if (!picture) return engine::Error(id + ": " + picture.GetError().Message());
    // The picture is moved into the scene, so it must not be read after this call.
    Vantreling::RegisterScene(world, std::move(*picture));
    return std::string(Vantreling::kSceneName);
}

// Has static storage, like the module description that refers to it, so both last until the
// process ends.
constexpr engine::Starter kStarters[] = {
    {.option = "--vector-starter",
     .usage = "  --vector-starter [PICTURE_ID]\n"
              "                      open the vector painting page alone with a built-in vector picture\n"
              "                      (default: the garden butterfly) instead of the game\n",
     .registerScene = &RegisterVectorStarter},
};

}  // namespace

// Built on the first call; later calls return the same object, so callers may keep the reference.
const engine::Module& DiagnosticsModule() {
    static const engine::Module module{.name = "diagnostics",
                                       .registerTypes = &RegisterDiagnosticsTypes,
                                       .start = &StartDiagnostics,
                                       .stop = &StopDiagnostics,
                                       .starters = kStarters};
    return module;
}
