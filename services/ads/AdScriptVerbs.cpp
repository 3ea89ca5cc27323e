/*
 * Turns the words of an "ads" script command into ad calls. AdsCommand reads the verb first. For
 * "play" it asks AdManager to run the game's own rules, while the other verbs drive the mediation
 * SDK directly and are refused once the game's wrapper has started it. SDK callbacks set by "init"
 * come back as messages to the script probe object through Answer.
 */
#include "services/ads/AdScriptVerbs.h"

#include "services/ads/AdManager.h"
#include "services/ads/AdMediationManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "platform/ads/Ads.h"
#include "platform/sdk/Sdk.h"

#include <charconv>
#include <span>
#include <string>

namespace {

void Answer(std::string method, std::string text) {
    platform::MessageBus::Instance().Post(std::string(platform::kScriptProbeObject), std::move(method),
                                          std::move(text));
}

// A missing word reads as an empty string, so optional arguments need no length check at the call.
std::string Word(std::span<const std::string> words, std::size_t index) {
    return index < words.size() ? words[index] : std::string();
}

void AdsCommand(std::span<const std::string> words) {
    auto& ads = platform::AdMediation::Instance();
    std::string unit = platform::RewardedAdUnitId();
    if (unit.empty()) unit = "rewarded";
    const std::string verb = Word(words, 0);
    if (verb == "play") {
        // The game's own path: the ad rules, the wrapper and its report rows.
        int scene = 0;
        const std::string number = Word(words, 1);
        AdManager* rules = AdManager::Instance();
        // A missing placement also ends here, because from_chars reports an error on empty text.
        // "ads play 3 12" gives scene 3 and passes "12" on as the level.
        if (!rules ||
            std::from_chars(number.data(), number.data() + number.size(), scene).ec != std::errc()) {
            engine::Log::Error("script: ads play takes a placement number and the ad rules");
            return;
        }
        rules->TryPlayRewardAd(static_cast<AdsScene>(scene), Word(words, 2));
        return;
    }
    // "play" has returned by now, so it works whether or not the wrapper has started the SDK.
    if (AdMediationManager::HasStartedSdk()) {
        engine::Log::Error("script: the game's ad wrapper drives the ad SDK; use ads play");
        return;
    }
    if (verb == "init") {
        // The handlers capture nothing, so they stay valid after this command returns.
        platform::AdCallbacks callbacks;
        callbacks.onSdkInitialized = [](const platform::AdSdkConfiguration& c) {
            Answer("onSdkInitialized", c.countryCode);
        };
        callbacks.onRewardedLoaded = [](const std::string& id) { Answer("onRewardedLoaded", id); };
        callbacks.onRewardedLoadFailed = [](const std::string& id, std::int32_t code) {
            Answer("onRewardedLoadFailed", id + " " + std::to_string(code));
        };
        callbacks.onRewardedDisplayed = [](const std::string& id) { Answer("onRewardedDisplayed", id); };
        callbacks.onRewardedHidden = [](const std::string& id) { Answer("onRewardedHidden", id); };
        callbacks.onRewardReceived = [](const std::string& id, const platform::AdReward& reward) {
            Answer("onRewardReceived", id + " " + reward.label + " " + std::to_string(reward.amount));
        };
        // Callbacks go in before Initialize, so an early answer already finds its handler.
        ads.SetCallbacks(std::move(callbacks));
        ads.SetSdkKey(platform::AdsSdkKey());
        ads.Initialize();
    } else if (verb == "load") {
        ads.LoadRewardedAd(unit);
    } else if (verb == "show") {
        ads.ShowRewardedAd(unit);
    } else {
        engine::Log::Error("script: ads takes init, load, show or play PLACEMENT [LEVEL]");
    }
}

}  // namespace

void RegisterAdScriptVerbs(engine::EngineServices&, engine::ScriptedInputSource& script) {
    script.RegisterCommand("ads", AdsCommand);
}
