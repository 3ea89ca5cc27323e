/*
 * Stands in for an ad mediation SDK: it records calls and callbacks in ads.jsonl and plays out
 * rewarded videos with delays and outcomes taken from settings. A call changes state under the
 * mutex and posts delayed work; the worker then checks that the work is still valid, copies the
 * callbacks and runs them outside the lock. A unit goes from Idle through Loading and Ready to
 * Showing and back to Idle, and Initialize has to come before the first load. Shutdown and Reset
 * make work that is still queued do nothing. Interstitials and banners are only recorded.
 */
#include "platform/ads/Ads.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"

#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

// Idle has to stay first: a unit seen for the first time is created in the map with the zero
// value, and LoadRewardedAd accepts only Idle units.
enum class VideoState { Idle, Loading, Ready, Showing };

using engine::Setting;
// Read by the game's ad code when it sets the stand-in up.
const Setting<std::string> kSdkKey{"ads.sdkKey", "", "key of the ad mediation SDK"};
const Setting<std::string> kRewardedUnit{"ads.rewardedAdUnitId", "", "the rewarded video's ad unit"};
const Setting<std::int64_t> kInitLatencyMs{"ads.initLatencyMs", 100, "time to the initialised callback (ms)"};
const Setting<std::int64_t> kLoadLatencyMs{"ads.loadLatencyMs", 300, "time to loaded or load failed (ms)"};
const Setting<std::string> kFailurePattern{"ads.failurePattern", "",
                                           "one letter per load, cycling: f fails, anything else loads"};
const Setting<int> kFailureCode{"ads.failureCode", 204, "error code of a failed load"};
const Setting<std::int64_t> kPlayMs{"ads.playMs", 3000, "play time of a video (ms)"};
enum class RewardMode { Granted, None, AfterClose };
const engine::SettingEnum<RewardMode> kReward{"ads.reward",
                                              RewardMode::Granted,
                                              {{RewardMode::Granted, {"granted"}},
                                               {RewardMode::None, {"none"}},
                                               {RewardMode::AfterClose, {"afterClose"}}},
                                              "when the reward comes: before hidden, never, or after hidden"};
const Setting<std::int64_t> kRewardAfterCloseMs{"ads.rewardAfterCloseMs", 200,
                                                "delay of the late reward after hidden (ms)"};
const Setting<std::string> kRewardLabel{"ads.rewardLabel", "coins", "the reward's label"};
const Setting<int> kRewardAmount{"ads.rewardAmount", 1, "the reward's amount"};
const Setting<std::string> kCountryCode{"ads.countryCode", "US", "country code in the SDK configuration"};

const JsonLinesRecorder& Recorder() {
    static const JsonLinesRecorder recorder("ads.jsonl");
    return recorder;
}

void Record(nlohmann::json line) { Recorder().Record(std::move(line)); }
// Callbacks run on the stand-in's thread, so they write to the path the call took.
void RecordTo(const std::filesystem::path& log, nlohmann::json line) {
    JsonLinesRecorder::RecordTo(log, std::move(line));
}

}  // namespace

std::string AdsSdkKey() { return kSdkKey.Get(); }
std::string RewardedAdUnitId() { return kRewardedUnit.Get(); }

// The mutex guards the fields below and is not recursive, so no game callback may run while it is
// held: a callback that loads the next video would lock it a second time.
struct AdMediation::Impl {
    mutable std::mutex mutex;
    AdCallbacks callbacks;
    std::string sdkKey;
    bool initializeCalled = false;
    bool initialized = false;
    bool consent = false;
    bool shutDown = false;
    std::uint64_t loadCount = 0;
    std::uint64_t generation = 0;  // bumped by Reset, so work queued before it is void
    std::unordered_map<std::string, VideoState> videos;
    std::unique_ptr<DelayedWorker> worker = std::make_unique<DelayedWorker>("ads");
    const StandInClock* clock = nullptr;

    // Runs a callback on the worker thread, outside the lock, unless the SDK was reset or stopped.
    template <typename Pick>
    void Later(std::int64_t delay, std::uint64_t forGeneration, Pick pick) {
        // The callbacks are read when the work runs, not when it is posted, so a set replaced in
        // the meantime is the one that gets called.
        worker->Post(delay, [this, forGeneration, pick] {
            AdCallbacks current;
            {
                std::lock_guard lock(mutex);
                // The generation is the one the caller saw when it posted. Work from before a
                // Reset carries an older number and ends here.
                if (shutDown || generation != forGeneration) return;
                current = callbacks;
            }
            pick(current);
        });
    }
};

AdMediation& AdMediation::Instance() {
    static AdMediation instance;
    return instance;
}

AdMediation::AdMediation() : m_impl(std::make_unique<Impl>()) {}
// Queued work holds bare pointers to Impl, so the worker has to stop before Impl is destroyed.
AdMediation::~AdMediation() { Shutdown(); }

void AdMediation::SetClock(const StandInClock* clock) {
    std::lock_guard lock(m_impl->mutex);
    // Kept as well as passed on, because Reset builds a new worker and has to give it the same
    // clock.
    m_impl->clock = clock;
    m_impl->worker->SetClock(clock);
}

void AdMediation::SetCallbacks(AdCallbacks callbacks) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->callbacks = std::move(callbacks);
}

void AdMediation::SetSdkKey(std::string key) {
    // The log line gets the result of MaskId in place of the key itself.
    Record({{"call", "SetSdkKey"}, {"key", MaskId(key)}});
    std::lock_guard lock(m_impl->mutex);
    m_impl->sdkKey = std::move(key);
}

void AdMediation::Initialize() {
    const std::int64_t latency = kInitLatencyMs.Get();
    AdSdkConfiguration configuration;
    configuration.countryCode = kCountryCode.Get();
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_impl->mutex);
        // Only the first call counts until Reset; a repeat is neither recorded nor answered with a
        // second callback.
        if (m_impl->initializeCalled || m_impl->shutDown) return;
        m_impl->initializeCalled = true;
        if (m_impl->sdkKey.empty()) engine::Log::EngineWarning("ads: initialising without an SDK key");
        // The configuration is fixed at this moment, so consent given later changes HasUserConsent
        // but not what onSdkInitialized receives.
        configuration.hasUserConsent = m_impl->consent;
        generation = m_impl->generation;
    }
    Record({{"call", "Initialize"}});
    // The log path is taken now, on the calling thread, so the callback's line lands in the same
    // log as the call even if the path changes before it runs.
    m_impl->worker->Post(latency, [impl = m_impl.get(), generation, configuration, log = Recorder().Path()] {
        AdCallbacks current;
        {
            std::lock_guard lock(impl->mutex);
            if (impl->shutDown || impl->generation != generation) return;
            // Set before the callback is called, so a handler that asks IsInitialized gets true.
            impl->initialized = true;
            current = impl->callbacks;
        }
        RecordTo(log, {{"callback", "SdkInitialized"}, {"countryCode", configuration.countryCode}});
        if (current.onSdkInitialized) current.onSdkInitialized(configuration);
    });
}

bool AdMediation::IsInitialized() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->initialized;
}

void AdMediation::SetHasUserConsent(bool consent) {
    Record({{"call", "SetHasUserConsent"}, {"consent", consent}});
    std::lock_guard lock(m_impl->mutex);
    m_impl->consent = consent;
}

bool AdMediation::HasUserConsent() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->consent;
}

void AdMediation::LoadRewardedAd(const std::string& adUnitId) {
    std::int64_t latency = kLoadLatencyMs.Get();
    const std::string pattern = kFailurePattern.Get();
    const std::int32_t code = kFailureCode.Get();
    // Recorded before the checks, so the log also shows loads that are then ignored.
    Record({{"call", "LoadRewardedAd"}, {"unit", adUnitId}});
    Impl& impl = *m_impl;
    std::uint64_t generation = 0;
    bool fails = false;
    {
        std::lock_guard lock(impl.mutex);
        if (impl.shutDown) return;
        if (!impl.initializeCalled) {
            engine::Log::EngineWarning("ads: load before Initialize ignored");
            return;
        }
        VideoState& state = impl.videos[adUnitId];
        // A unit that is already loading, ready or showing drops the request without any callback.
        if (state != VideoState::Idle) return;
        state = VideoState::Loading;
        // The count covers accepted loads of all units together. With the pattern "fa", loads 0
        // and 2 fail and load 1 succeeds.
        if (!pattern.empty()) fails = pattern[impl.loadCount % pattern.size()] == 'f';
        ++impl.loadCount;
        generation = impl.generation;
        // A load never finishes before the SDK has initialised.
        if (!impl.initialized) latency += kInitLatencyMs.Get();
    }
    impl.worker->Post(latency, [&impl, generation, adUnitId, fails, code, log = Recorder().Path()] {
        AdCallbacks current;
        {
            std::lock_guard lock(impl.mutex);
            if (impl.shutDown || impl.generation != generation) return;
            // A failed load returns the unit to Idle, so the game can try again, even from inside
            // the failure callback.
            impl.videos[adUnitId] = fails ? VideoState::Idle : VideoState::Ready;
            current = impl.callbacks;
        }
        if (fails) {
            RecordTo(log, {{"callback", "RewardedLoadFailed"}, {"unit", adUnitId}, {"code", code}});
            if (current.onRewardedLoadFailed) current.onRewardedLoadFailed(adUnitId, code);
        } else {
            RecordTo(log, {{"callback", "RewardedLoaded"}, {"unit", adUnitId}});
            if (current.onRewardedLoaded) current.onRewardedLoaded(adUnitId);
        }
    });
}

bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    std::lock_guard lock(m_impl->mutex);
    auto found = m_impl->videos.find(adUnitId);
    return found != m_impl->videos.end() && found->second == VideoState::Ready;
}

// Checks that the unit is ready, marks it as showing and posts the whole course of the video at
// once: displayed now, reward and hidden at their times. Settings are read once at the start, so a
// change during the video does not affect it.
void AdMediation::ShowRewardedAd(const std::string& adUnitId) {
    const std::int64_t playMs = kPlayMs.Get();
    const RewardMode rewardMode = kReward.Get();
    const std::int64_t rewardAfterCloseMs = kRewardAfterCloseMs.Get();
    const AdReward reward{kRewardLabel.Get(), kRewardAmount.Get()};
    Record({{"call", "ShowRewardedAd"}, {"unit", adUnitId}});
    Impl& impl = *m_impl;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(impl.mutex);
        if (impl.shutDown) return;
        auto found = impl.videos.find(adUnitId);
        if (found == impl.videos.end() || found->second != VideoState::Ready) {
            engine::Log::EngineWarning("ads: no rewarded video ready for {}", adUnitId);
            return;
        }
        // Showing makes both a second show and a new load of this unit return early until the
        // hidden step.
        found->second = VideoState::Showing;
        generation = impl.generation;
    }
    const std::filesystem::path log = Recorder().Path();
    impl.Later(0, generation, [adUnitId, log](const AdCallbacks& c) {
        RecordTo(log, {{"callback", "RewardedDisplayed"}, {"unit", adUnitId}});
        if (c.onRewardedDisplayed) c.onRewardedDisplayed(adUnitId);
    });
    // One reward callback serves both modes that grant; only its delay and its place in the order
    // differ.
    auto grant = [adUnitId, reward, log](const AdCallbacks& c) {
        RecordTo(log, {{"callback", "RewardReceived"},
                       {"unit", adUnitId},
                       {"label", reward.label},
                       {"amount", reward.amount}});
        if (c.onRewardReceived) c.onRewardReceived(adUnitId, reward);
    };
    // Has the same delay as the hidden step and is posted ahead of it, so the reward coming first
    // rests on the worker keeping the posting order for equal times.
    if (rewardMode == RewardMode::Granted) impl.Later(playMs, generation, grant);
    impl.Later(playMs, generation, [&impl, adUnitId, log](const AdCallbacks& c) {
        {
            std::lock_guard lock(impl.mutex);
            // The unit is Idle before onRewardedHidden runs, so the handler can load the next
            // video at once; while still Showing, that load would be dropped. The lock ends with
            // this block for the same reason.
            impl.videos[adUnitId] = VideoState::Idle;
        }
        RecordTo(log, {{"callback", "RewardedHidden"}, {"unit", adUnitId}});
        if (c.onRewardedHidden) c.onRewardedHidden(adUnitId);
    });
    // With the defaults the late reward comes at 3000 + 200 = 3200 ms, when the unit may already
    // be loading again.
    if (rewardMode == RewardMode::AfterClose) impl.Later(playMs + rewardAfterCloseMs, generation, grant);
}

// No state is kept and no callback follows, which fits IsInterstitialReady answering false every
// time.
void AdMediation::LoadInterstitial(const std::string& adUnitId) {
    Record({{"call", "LoadInterstitial"}, {"unit", adUnitId}});
}
bool AdMediation::IsInterstitialReady(const std::string&) const { return false; }
void AdMediation::ShowInterstitial(const std::string& adUnitId) {
    Record({{"call", "ShowInterstitial"}, {"unit", adUnitId}});
}
void AdMediation::CreateBanner(const std::string& adUnitId) {
    Record({{"call", "CreateBanner"}, {"unit", adUnitId}});
}
void AdMediation::ShowBanner(const std::string& adUnitId) {
    Record({{"call", "ShowBanner"}, {"unit", adUnitId}});
}
void AdMediation::HideBanner(const std::string& adUnitId) {
    Record({{"call", "HideBanner"}, {"unit", adUnitId}});
}

// Once the flag is set, Initialize, LoadRewardedAd and ShowRewardedAd return early until Reset.
// Stop is called after the lock is released, because work that is running may need the mutex to
// finish.
void AdMediation::Shutdown() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->shutDown = true;
    }
    m_impl->worker->Stop();
}

void AdMediation::Reset() {
    // The old worker is stopped before anything is cleared, and before it is replaced below.
    Shutdown();
    std::lock_guard lock(m_impl->mutex);
    m_impl->callbacks = {};
    m_impl->sdkKey.clear();
    m_impl->initializeCalled = false;
    m_impl->initialized = false;
    m_impl->consent = false;
    m_impl->loadCount = 0;
    m_impl->videos.clear();
    // Counted up and not set back to 0 like the load count, so a number held by earlier work can
    // never match again.
    ++m_impl->generation;
    m_impl->worker = std::make_unique<DelayedWorker>("ads");
    m_impl->worker->SetClock(m_impl->clock);
    // Cleared last, when the new worker and its clock are in place.
    m_impl->shutDown = false;
}

namespace {
// Tests start from a fresh SDK on the default clock.
[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    AdMediation& ads = AdMediation::Instance();
    ads.Reset();
    // Reset carries the clock over to the new worker, so going back to the default takes this
    // separate call after it.
    ads.SetClock(nullptr);
});
}  // namespace

}  // namespace platform
