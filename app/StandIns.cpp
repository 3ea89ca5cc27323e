#include "app/StandIns.h"

#include "core/TextTable.h"

#include "ui/UIPage.h"

#include "ui/Dialogs.h"
#include "ui/UILoading.h"

#include "engine/core/Log.h"
#include "engine/core/Setting.h"
#include "engine/core/Unhandled.h"
#include "engine/core/WallClock.h"
#include "engine/gfx/Gfx.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/attribution/Attribution.h"
#include "platform/common/Common.h"
#include "platform/crash/Crash.h"
#include "platform/sdk/Sdk.h"
#include "ui/PopUpManager.h"

#include <charconv>

#include <string>

namespace {

const engine::Setting<std::int64_t> kVirtualClockStart{
    "app.virtualClockStartUtcMilliseconds", 1798459200000,
    "UTC instant (ms) a virtual-clock run starts at (default 2026-12-28 12:00)"};

// One name ties three places together: the object made in RegisterScriptCommands, the target of
// Answer, and the receiver passed to the SDK call. They must stay the same or answers miss the
// probe.
constexpr std::string_view kProbeObject = platform::kScriptProbeObject;

// Takes the answers scripted calls get; each one also shades the camera, so the picture of a frame
// shows how many answers had arrived by then.
class ScriptProbe final : public engine::Component, public platform::MessageReceiver {
public:
    // The shade has eight steps and then repeats: the first answer gives 1/8, so red is 0.96 -
    // 0.0625 = 0.8975, and the eighth is back at the starting colour. The record is written first,
    // so an answer is logged even when the world has no camera.
    void OnPlatformMessage(std::string_view method, const std::string& text) override {
        ++m_answers;
        m_recorder.Record({{"frame", engine::Time::FrameCount()}, {"method", method}, {"text", text}});
        if (auto* camera = GetWorld()->FindObjectOfType<engine::Camera>()) {
            const float shade = static_cast<float>(m_answers % 8) / 8.0f;
            camera->SetBackgroundColor({0.96f - 0.5f * shade, 0.94f, 0.90f - 0.3f * shade, 1.0f});
        }
    }

private:
    platform::JsonLinesRecorder m_recorder{"script.jsonl"};
    int m_answers = 0;
};

// Goes through the message bus instead of calling the probe, so callbacks need no pointer to it.
void Answer(std::string method, std::string text) {
    platform::MessageBus::Instance().Post(std::string(kProbeObject), std::move(method), std::move(text));
}

// A missing word gives the fallback, or an empty string, so handlers can test for a verb without
// checking the count. A word that is present but empty is returned as it is.
std::string Word(std::span<const std::string> words, std::size_t index, std::string fallback = {}) {
    return index < words.size() ? words[index] : fallback;
}

void AnalyticsCommand(std::span<const std::string> words) {
    const std::string verb = Word(words, 0);
    if (verb == "check") {
        // The verdict arrives in the callback and is passed on to the probe by name; the event
        // branch below posts no answer.
        platform::Analytics::Instance().CheckDependencies([](platform::DependencyStatus status) {
            Answer("onDependencies", std::string(platform::DependencyStatusName(status)));
        });
    } else if (verb == "event") {
        platform::Analytics::Instance().LogEvent(Word(words, 1, "script_event"),
                                                 {{"frame", engine::Time::FrameCount()}});
    } else {
        engine::Log::Error("script: analytics takes check or event NAME");
    }
}

void RemoteCommand(std::span<const std::string> words) {
    if (Word(words, 0) != "fetch") {
        engine::Log::Error("script: remote takes fetch");
        return;
    }
    // Any outcome other than Completed is reported as "not completed", so the record does not tell
    // failures apart.
    platform::RemoteConfig::Instance().Fetch(0, [](platform::FetchOutcome outcome) {
        Answer("onFetched", outcome == platform::FetchOutcome::Completed ? "completed" : "not completed");
    });
}

void SdkCommand(std::span<const std::string> words) {
    if (Word(words, 0) == "tap-notification") {
        // The player taps the scheduled notification of that id.
        int id = 0;
        const std::string text = Word(words, 1);
        // Text that does not start with a number fails first, and the || then skips the tap, so
        // the initial id of 0 is never tapped by mistake.
        if (std::from_chars(text.data(), text.data() + text.size(), id).ec != std::errc() ||
            !platform::TapNotification(id))
            engine::Log::Error("script: no notification {} is scheduled", text);
        return;
    }
    if (Word(words, 0) != "advertising-id") {
        engine::Log::Error("script: sdk takes advertising-id or tap-notification ID");
        return;
    }
    // No callback here: the probe's name is handed over as the receiver.
    platform::SdkClassHandle::Load(platform::SdkClassNames::kBaseNativeUtil)
        .CallStatic("getDeviceAdIdFromEngine", platform::CurrentActivity(), std::string(kProbeObject));
}

void AttributionCommand(std::span<const std::string> words) {
    auto& attribution = platform::Attribution::Instance();
    if (Word(words, 0) == "start")
        attribution.Start(platform::AttributionDeveloperKey());
    else if (Word(words, 0) == "event")
        attribution.TrackRichEvent(Word(words, 1, "script_event"),
                                   {{"frame", std::to_string(engine::Time::FrameCount())}});
    else
        engine::Log::Error("script: attribution takes start or event NAME");
}

void CrashCommand(std::span<const std::string> words) {
    std::string text;
    // Joins the words after the verb with single spaces: log, a, b becomes "a b".
    for (std::size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
    if (Word(words, 0) == "log")
        platform::CrashReporter::Instance().Log(platform::CrashLogLevel::LogInfo, text);
    else
        engine::Log::Error("script: crash takes log TEXT");
}

// popup TYPE [TRIGGER]: queues a popup trigger as the game's own callers do.
void PopupCommand(std::span<const std::string> args) {
    PopUpManager* manager = PopUpManager::Instance();
    int type = 0;
    // The empty test comes first because args[0] does not exist without it.
    const bool number =
        !args.empty() &&
        std::from_chars(args[0].data(), args[0].data() + args[0].size(), type).ec == std::errc();
    if (!manager || !number || args.size() > 2) {
        engine::Log::Error("script: popup takes TYPE [TRIGGER]");
        return;
    }
    // With one word the trigger is nullopt; a second word becomes the trigger.
    manager->PushPopUpData(static_cast<PopUpType>(type),
                           args.size() == 2 ? PopUpTrigger(args[1]) : std::nullopt);
}

}  // namespace

namespace {

constexpr int kConsentTextId = 330;

// The splash draws over every page; while the dialog is open it goes behind them, as the account
// does with it on a failed login.
void Answer(bool agreed) {
    // This overload takes the player's choice and is separate from the one that posts to the
    // probe. The splash gets its depth back before the answer is passed on.
    UILoading::SetCameraDepth(UILoading::kCameraDepth);
    platform::AnswerConsent(agreed);
}

// The SDK's own dialog on a phone; here the game's two-button page stands in for it.
class StandInConsentPage final : public platform::ConsentAnswerer {
public:
    // The text comes from the table, with the English wording when the table gives an empty
    // string. The page is shown before its buttons are wired, because the window is looked up
    // among the pages afterwards.
    void AskConsent() override {
        UILoading::SetCameraDepth(-1.0f);
        std::string text = TextTable::Get().GetStringById(kConsentTextId);
        if (text.empty())
            text =
                "We and our partners use data from this device to show ads that suit you and to "
                "improve the game. Do you agree?";
        UIPage::ShowPage<UITwoButtonWindow>(text);
        if (auto* window = UIPage::TryGetUIPage<UITwoButtonWindow>()) {
            window->OnYesButtonClick = [] { Answer(true); };
            window->OnNoButtonClick = [] { Answer(false); };
        }
    }
};

// Built on first use and kept until the program ends, so the raw pointer given to the platform
// stays valid, and attaching again passes the same page.
StandInConsentPage& ConsentPage() {
    static StandInConsentPage page;
    return page;
}

}  // namespace

void AttachStandInConsentPage() { platform::SetConsentAnswerer(&ConsentPage()); }

// The world is held by reference, so it must outlive the session. Its clock mode must be settled
// by now, since the start time is chosen once, here.
StandInSession::StandInSession(engine::World& world) : m_world(world) {
    // A virtual-clock run starts its wall clock at a fixed instant, so two runs write the same times.
    const std::int64_t start = world.GetClockMode() == engine::ClockMode::Virtual
                                   ? kVirtualClockStart.Get()
                                   : engine::WallClock::UtcNowMilliseconds();
    platform::AttachStandInClock(world, start);
    platform::ReportEngineExceptions();
}

// The consent answerer and the exception reporter are withdrawn first, then the services stop, and
// the clock, which the constructor attached first, is detached last.
StandInSession::~StandInSession() {
    platform::SetConsentAnswerer(nullptr);
    engine::SetUnhandledExceptionReporter(nullptr);
    platform::StopSdkStandIn();
    platform::AdMediation::Instance().Shutdown();
    platform::Analytics::Instance().Shutdown();
    platform::RemoteConfig::Instance().Shutdown();
    platform::DetachStandInClock();
}

void StandInSession::RegisterScriptCommands(engine::ScriptedInputSource& script) {
    engine::Object& probe = m_world.CreateObject(std::string(kProbeObject));
    probe.AddComponent<ScriptProbe>();
    // Keeps the probe when another scene loads, as when the boot scene gives way to the main one;
    // otherwise later answers would have no receiver.
    m_world.DontDestroyOnLoad(probe);
    // Handlers read the verb at index 0, so their words start after the command name: "analytics
    // event foo" is handled as event, foo.
    script.RegisterCommand("analytics", AnalyticsCommand);
    script.RegisterCommand("remote", RemoteCommand);
    script.RegisterCommand("sdk", SdkCommand);
    script.RegisterCommand("attribution", AttributionCommand);
    script.RegisterCommand("crash", CrashCommand);
    script.RegisterCommand("popup", PopupCommand);
}
