/*
 * Runs the main scene's start-up settings, turns Escape and Backspace presses into back
 * navigation, and acts on pause events and tapped notifications. A key press goes from Update to
 * RouteBackKey, which offers it to the open popup first and then to the pages from the top down
 * until one takes it. What a page does with it is chosen by its name, with BackKeyTarget answering
 * for pages that decide themselves. Notification payloads are parsed here, but their effects go
 * through whichever NotificationTargets the service lookup returns.
 */
#include "ui/Launcher.h"

#include "ui/Dialogs.h"
#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/GameConfig.h"
#include "core/ServiceLookup.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include "platform/common/Common.h"
#include "platform/crash/Crash.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// Registered during static initialisation. The event is a static that outlives any one launcher,
// so without this reset its listeners would carry over a process reset.
const bool kEventReset = engine::RegisterProcessReset(engine::ResetStage::Objects,
                                                      [] { Launcher::applicationLogicEvent.Clear(); });

class NoNotificationTargets final : public NotificationTargets {
public:
    void PushTrackingManager(const std::string& index) override { (void)index; }
    bool ShowPaintIfIdle(const std::string& cardId) override {
        (void)cardId;
        return false;
    }
};

enum class BackAction { ExitDialog, Delegated, Ignored, DestroyView };

// The top page's class decides; the pages of later folders answer through BackKeyTarget.
BackAction ActionFor(std::string_view className) {
    static constexpr std::string_view kMainPages[] = {"UIMainMenu", "UIMyWork", "UITheme", "UINew",
                                                      "UIAchievement"};
    // These pages pick their own outcome in OnBackKey; a listed name has effect only if the page
    // also implements BackKeyTarget.
    static constexpr std::string_view kDelegated[] = {
        "UIAccumulation", "UIFlop",      "UIClimbTower", "UIPaint",    "UIPaintingPanel", "UIFlopWindow",
        "UIGrade",        "UIGameStore", "UIThemePage",  "UIComplete", "UIBombPurchase"};
    if (std::find(std::begin(kMainPages), std::end(kMainPages), className) != std::end(kMainPages))
        return BackAction::ExitDialog;
    if (std::find(std::begin(kDelegated), std::end(kDelegated), className) != std::end(kDelegated))
        return BackAction::Delegated;
    if (className == "UILoadingOffer") return BackAction::Ignored;
    // A name on neither list closes on the back key, so a new page that must survive it has to be
    // added above.
    return BackAction::DestroyView;
}

void ShowExitDialog() { UIPage::ShowPage<UIGameExit>(ConstantUtils::exitGameStr); }

// Looks the page up by address but removes it by name. The check makes the call harmless for a
// page that has already left the list.
void RemoveIfListed(UIPage& page) {
    const std::vector<UIPage*>& list = UIPage::pageList();
    if (std::find(list.begin(), list.end(), &page) != list.end()) UIPage::RemovePage(page.Name());
}

}  // namespace

NotificationTargets& NotificationTargets::Get() {
    return ServiceOrStandIn<NotificationTargets, NoNotificationTargets>();
}

void Launcher::InitCrashReporter() {
    platform::CrashReporter& reporter = platform::CrashReporter::Instance();
    // Makes repeated calls harmless: only the first one initialises the reporter.
    if (reporter.IsInitialized()) return;
    reporter.Init(platform::CrashAppId(), /*debug=*/false, /*handleUncaught=*/true);
}

void Launcher::InitByServer() {
    // Without a current world the frame rate is left alone, while the log level and environment
    // below are still set.
    if (engine::World* world = engine::World::CurrentOrNull()) world->SetTargetFrameRate(30);
    // The engine's chatter goes; its warnings and errors stay, so a broken asset still says so.
    engine::Log::SetEngineMinimumLevel(engine::LogLevel::Warning);
    GameConfig::Environment = ServerEnvironment::Production;
}

void Launcher::Awake() {
    (void)kEventReset;
    // The crash reporter waits for the player's agreement (the consent answer starts it).
    InitByServer();
}

void Launcher::OnApplicationPause(bool pause) {
    engine::Log::Info("OnApplicationPause: {}", pause);
    // The reminder belongs to pausing only and comes before the event, so listeners run after it;
    // on resume just the event is raised.
    if (pause && CommonUtil::isCanUnPaintedCompletePush()) CommonUtil::ShowUnPaintCompletePush();
    applicationLogicEvent.Raise(pause);
}

void Launcher::OnApplicationQuit() { engine::Log::Info("Launcher: application quit"); }

void Launcher::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input) return;
    // One test for both keys, so pressing them in the same frame still routes a single back
    // action.
    if (input->GetKeyDown(engine::KeyCode::Escape) || input->GetKeyDown(engine::KeyCode::Backspace))
        RouteBackKey();
}

void Launcher::RouteBackKey() {
    PopupQueue& popups = PopupQueue::Get();
    // An open popup uses up the press, and no page sees it.
    if (!popups.PopUpUIName().empty()) {
        popups.CloseByBackKey();
        return;
    }
    // A copy, since handling a page can change the live list during the walk. The last entry is
    // the top page, hence the reverse iteration.
    const std::vector<UIPage*> list = UIPage::pageList();
    for (auto page = list.rbegin(); page != list.rend(); ++page)
        if (RouteBackKeyTo(**page)) return;
}

bool Launcher::RouteBackKeyTo(UIPage& top) {
    BackAction action = ActionFor(top.Name());
    // Null when the page does not implement BackKeyTarget; the Delegated case below relies on the
    // check that follows to never dereference it.
    auto* target = dynamic_cast<BackKeyTarget*>(&top);
    // A page of a later folder that is not built yet goes like any other page.
    if (action == BackAction::Delegated && !target) action = BackAction::DestroyView;
    switch (action) {
        case BackAction::ExitDialog:
            ShowExitDialog();
            return true;
        case BackAction::Ignored:
            return true;
        case BackAction::Delegated:
            switch (target->OnBackKey()) {
                case BackKeyTarget::Outcome::Removed:
                    RemoveIfListed(top);
                    return true;
                case BackKeyTarget::Outcome::ExitDialog:
                    ShowExitDialog();
                    return true;
                case BackKeyTarget::Outcome::Stays:
                    return true;
                case BackKeyTarget::Outcome::PassDown:
                    // The only outcome that lets RouteBackKey go on to the page beneath.
                    return false;
            }
            return true;
        case BackAction::DestroyView:
            // The handle reads empty once the view is gone, so a page whose view was destroyed
            // elsewhere is only taken off the list.
            if (engine::Object* view = top.viewObject.Get()) view->GetWorld().Destroy(*view);
            // Handle and flag are cleared before the page leaves the list, so the page object no
            // longer refers to the destroyed view.
            top.viewObject = {};
            top.isActived = false;
            RemoveIfListed(top);
            return true;
    }
    return true;
}

void Launcher::ReceiveLocalNotification(std::string_view payload) {
    engine::Log::Info("ReceiveLocalNotification: {}", payload);
    // With exceptions off, malformed text yields a discarded value, which is not an object and
    // ends in the error branch below.
    const nlohmann::json json = nlohmann::json::parse(payload, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        engine::Log::Error("ReceiveLocalNotification: not a JSON object");
        return;
    }
    // Reads a field as text whatever its JSON type: a missing key gives an empty string, a string
    // its content, anything else its JSON form. Both "type": "2" and "type": 2 therefore compare
    // equal to "2".
    const auto text = [&json](const char* key) {
        auto it = json.find(key);
        if (it == json.end()) return std::string();
        return it->is_string() ? it->get<std::string>() : it->dump();
    };
    const std::string type = text("type");
    NotificationTargets& targets = NotificationTargets::Get();
    // Reported for every object payload, before the type is checked, with an empty index when the
    // key is absent.
    targets.PushTrackingManager(text("index"));
    if (type != "2") return;
    const std::string cardId = text("cardid");
    if (!cardId.empty()) (void)targets.ShowPaintIfIdle(cardId);
}
