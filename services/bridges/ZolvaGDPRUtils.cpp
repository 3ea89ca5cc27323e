/*
 * Opens the SDK's consent dialog and turns the text message it sends back into onGDPRAgreeEvent.
 * showGDPRDialog marks the dialog as open, OnPlatformMessage routes the reply by method name, and
 * onGDPRAgree lets one readable answer through before closing the mark. The instance handle and
 * the SDK class are static, so they are cleared at the process reset.
 */
#include "services/bridges/ZolvaGDPRUtils.h"

#include "services/bridges/BridgeSupport.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <array>
#include <cctype>

void ZolvaGDPRUtils::Initialize() {
    engine::Log::Info("Initialize ZolvaGDPRUtils");
    if (Instance()) return;
    (void)bridges::FindOrCreate<ZolvaGDPRUtils>(kObjectName);
}

void ZolvaGDPRUtils::Awake() {
    // A second component stops here and leaves the first one registered.
    if (Instance()) return;
    s_instance = engine::Handle<ZolvaGDPRUtils>(this);
    engine::Log::Info("ZolvaGDPRUtils.Init()");
    s_controller =
        platform::SdkClassHandle::Load(platform::SdkClassNames::kGdprController, "ZOLVA not found ");
    GetWorld()->DontDestroyOnLoad(*GetObject());
}

void ZolvaGDPRUtils::OnDestroy() {
    // A duplicate that is destroyed must not clear the handle of the registered instance.
    if (Instance() == this) s_instance = {};
}

// The mark is set before the SDK call, so an answer that arrives during the call is still
// accepted. Without a valid controller no dialog can open, and the mark stays off.
void ZolvaGDPRUtils::showGDPRDialog(std::string_view msgReceiverName) {
    // An answer sent elsewhere is that receiver's to take.
    if (msgReceiverName == kObjectName && s_controller.IsValid()) m_dialogOpen = true;
    s_controller.CallStatic("showGDPRDialog", platform::CurrentActivity(), msgReceiverName);
}

bool ZolvaGDPRUtils::checkIfGDPRAgreedAdStayInformed() const {
    return s_controller.CallStaticAs<bool>("checkIfGDPRAgreedAdStayInformed", platform::CurrentActivity());
}
bool ZolvaGDPRUtils::checkIsGDPREnforcedCountry() const {
    return s_controller.CallStaticAs<bool>("checkIsGDPREnforcedCountry", platform::CurrentActivity());
}
bool ZolvaGDPRUtils::checkIfGDPRAgreedPolicyUpdates() const {
    return s_controller.CallStaticAs<bool>("checkIfGDPRAgreedPolicyUpdates", platform::CurrentActivity());
}
void ZolvaGDPRUtils::setGDPRAgreedAdStayInformed(bool isAgreed) {
    s_controller.CallStatic("setGDPRAgreedAdStayInformed", platform::CurrentActivity(), isAgreed);
}
void ZolvaGDPRUtils::setDebug(bool open) { s_controller.CallStatic("setDebug", open); }

std::optional<bool> ZolvaGDPRUtils::ParseAnswer(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char matters because std::tolower is undefined for negative char
    // values. "TRUE" becomes "true" and is accepted; " true" with a leading space is not.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

void ZolvaGDPRUtils::OnPlatformMessage(std::string_view method, const std::string& text) {
    static constexpr std::array<bridges::MessageRoute<ZolvaGDPRUtils>, 2> kRoutes{{
        {"onGDPRAgree", &ZolvaGDPRUtils::onGDPRAgree},
        {"doReport", &ZolvaGDPRUtils::doReport},
    }};
    // The template argument is spelled out because the compiler can't deduce it through the
    // conversion from array to span.
    bridges::Dispatch<ZolvaGDPRUtils>(*this, kObjectName, kRoutes, method, text);
}

void ZolvaGDPRUtils::onGDPRAgree(const std::string& isAgreed) {
    engine::Log::Info("onGDPRAgree :{}", isAgreed);
    if (!m_dialogOpen) {
        engine::Log::Warning("onGDPRAgree with no consent dialog open, dropped");
        return;
    }
    const std::optional<bool> answer = ParseAnswer(isAgreed);
    // The dialog mark stays set after an unreadable text, so a proper answer can still follow.
    if (!answer) {
        engine::Log::Warning("onGDPRAgree: \"{}\" is no answer, dropped", isAgreed);
        return;
    }
    // Cleared before the event, so a handler that opens the dialog again keeps its new mark, and a
    // repeated answer is dropped.
    m_dialogOpen = false;
    onGDPRAgreeEvent.Raise(*answer);
}

void ZolvaGDPRUtils::doReport(const std::string& jsonData) { engine::Log::Info("doReport :{}", jsonData); }

void ZolvaGDPRUtils::ResetStatics() {
    s_instance = {};
    s_controller = {};
    onGDPRAgreeEvent.Clear();
}

namespace {
// Subscribers are cleared along with the statics, so whoever listens has to subscribe again after
// a reset.
[[maybe_unused]] const bool kResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &ZolvaGDPRUtils::ResetStatics);
}  // namespace
