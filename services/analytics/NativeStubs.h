#pragma once
// Small native-facing components whose bodies are mostly empty here: the log capturer, the game
// centre sign-in, the named object the native side looks for, and the haptic and permission hooks.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/sdk/Sdk.h"

#include <string>
#include <string_view>

class ErrorCapturer final : public engine::Component {
public:
    void HandleLog(std::string_view logString, std::string_view stackTrace, int type);

protected:
    void Awake() override {}
    void OnDestroy() override {}
};

class GameCenterManager final : public engine::Component {
public:
    // The settings page's player cell redraws on it; nothing raises it.
    static inline engine::Event<> RefreshUserInfo;

    [[nodiscard]] static GameCenterManager* Instance() { return s_instance.Get(); }
    void Auth() {}
    void HandleAuthenticated(bool success) { (void)success; }

    static void ResetStatics();

protected:
    void Awake() override;

private:
    static inline engine::Handle<GameCenterManager> s_instance;
};

// Only gives the native side an object named "GameNativeUtils".
class GameNativeUtils final : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "GameNativeUtils";

    static void Initialize();
    [[nodiscard]] static GameNativeUtils* Instance() { return s_instance.Get(); }

    static void ResetStatics();

protected:
    void Awake() override;

private:
    static inline engine::Handle<GameNativeUtils> s_instance;
};

class NativeAPI final : public engine::Component {
public:
    // Haptic hooks of three strengths; log only.
    static void NativeFeedbackLight();
    static void NativeFeedbackMedium();
    static void NativeFeedbackHeavy();
    // The notification permission hook, called when the player confirms the privilege popup.
    static void ZOLVAInitNotification();

    static void ResetStatics();

protected:
    void Start() override;

private:
    static inline platform::SdkClassHandle s_promotionUtils;
};
