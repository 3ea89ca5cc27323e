/*
 * Carries share requests to the platform SDK and turns its text answers into boolean events.
 * Initialize creates the component, and Awake registers it as the instance and loads the SDK class
 * that ShareToSystem calls. Answers enter through TakeMessage, which picks the handler by method
 * name; the handler raises a static event, and ResetStatics drops its subscribers along with the
 * instance.
 */
#include "services/share/ZolvaShareUtils.h"

#include "services/bridges/BridgeSupport.h"
#include "services/bridges/ZolvaLoginUtils.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

void ZolvaShareUtils::Initialize(std::string infoJson) {
    // Stored before the instance check, so a repeated call replaces the text but makes no second
    // bridge.
    infoJsonStr = std::move(infoJson);
    if (Instance()) return;
    engine::Log::Info("Initialize ZOLVAShare");
    // The login bridge is the object's receiver: it must be there for the answers to arrive.
    if (!ZolvaLoginUtils::Instance()) ZolvaLoginUtils::Initialize(infoJsonStr);
    (void)bridges::FindOrCreate<ZolvaShareUtils>(kObjectName);
}

void ZolvaShareUtils::Awake() {
    // A second component stops here without loading the SDK class, and OnDestroy's check keeps it
    // from clearing the first one's handle.
    if (Instance()) return;
    s_instance = engine::Handle<ZolvaShareUtils>(this);
    engine::Log::Info("ZOLVAShareUtils.Init()");
    m_share = platform::SdkClassHandle::Load(platform::SdkClassNames::kShareUtils);
    GetWorld()->DontDestroyOnLoad(*GetObject());
}

void ZolvaShareUtils::OnDestroy() {
    if (Instance() == this) s_instance = {};
}

void ZolvaShareUtils::ShareToSystem(int sceneType, const std::string& msg, const std::string& imgPath) {
    m_share.CallStatic("shareToSystem", platform::CurrentActivity(), std::int32_t{sceneType}, msg, imgPath);
}

void ZolvaShareUtils::shareCallBack(const std::string& result) {
    engine::Log::Info("shareCallBack{}", result);
    // The whole text must match: "1" raises true, while "0", "01" or an empty answer raises false.
    if (onShareResultEvent.Count() > 0) onShareResultEvent.Raise(result == "1");
}

void ZolvaShareUtils::saveAlbumCallBack(const std::string& result) {
    engine::Log::Info("saveAlbumCallBack{}", result);
    if (onSaveAlumResultEvent.Count() > 0) onSaveAlumResultEvent.Raise(result == "1");
}

bool ZolvaShareUtils::TakeMessage(std::string_view method, const std::string& text) {
    if (method == "shareCallBack") {
        shareCallBack(text);
        return true;
    }
    if (method == "saveAlbumCallBack") {
        saveAlbumCallBack(text);
        return true;
    }
    return false;
}

void ZolvaShareUtils::ResetStatics() {
    s_instance = {};
    infoJsonStr.clear();
    onShareResultEvent.Clear();
    onSaveAlumResultEvent.Clear();
}

namespace {
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &ZolvaShareUtils::ResetStatics);
}  // namespace
