#pragma once
// Runs actions that other threads post on the main thread, at the next frame or once a delay of
// real (unscaled) time has passed. The ad wrapper posts every callback of the ad SDK through it.
//
// Posting never touches an engine object: entries go into one process-wide locked list
// (DispatchQueue), which the component on "ZOLVAThreadDispatcher" drains each frame.

#include "services/ads/DispatchQueue.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string_view>

class ZOLVAMainThreadDispatcher final : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "ZOLVAThreadDispatcher";

    // Main thread: makes the component (and its persistent object) when there is none.
    static void Initialize();
    // Main thread: the component, made on first use.
    static ZOLVAMainThreadDispatcher* Instance();
    // Any thread; runs a on the main thread once delayTime seconds of real time have passed.
    static void RunOnMainThread(std::function<void()> a, float delayTime = 0.0f);
    static void AddAction(ActionInfo a);

    // The process-wide list (tests read and drive it).
    [[nodiscard]] static DispatchQueue& Actions();

    static void ResetStatics();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<ZOLVAMainThreadDispatcher> s_instance;
};
