#pragma once
// The share bridge to the maker SDK, on the persistent object "LoginUtil" beside the login bridge.
// The message bus hands an object's messages to one receiver, the login bridge, which passes the
// share answers (shareCallBack, saveAlbumCallBack) on to this component.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/sdk/Sdk.h"

#include <string>
#include <string_view>

class ZolvaShareUtils final : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "LoginUtil";

    static inline std::string infoJsonStr;
    // Raised with whether the answer was "1".
    static inline engine::Event<bool> onShareResultEvent;
    static inline engine::Event<bool> onSaveAlumResultEvent;

    // Stores infoJson; creates the bridge (and the login bridge, its object's receiver) once.
    static void Initialize(std::string infoJson);
    [[nodiscard]] static ZolvaShareUtils* Instance() { return s_instance.Get(); }

    void ShareToSystem(int sceneType, const std::string& msg, const std::string& imgPath);
    [[nodiscard]] bool IsMessengerInstalled() const { return Ask("isMessengerInstalled"); }
    [[nodiscard]] bool IsFacebookInstalled() const { return Ask("isFacebookInstalled"); }
    [[nodiscard]] bool IsTwitterInstalled() const { return Ask("isTwitterInstalled"); }

    // The SDK's answers, passed on by the login bridge.
    void shareCallBack(const std::string& result);
    void saveAlbumCallBack(const std::string& result);
    // True when method is one of the two answers above (and it was handled).
    bool TakeMessage(std::string_view method, const std::string& text);

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] bool Ask(std::string_view method) const {
        return m_share.CallStaticAs<bool>(method, platform::CurrentActivity());
    }
    static inline engine::Handle<ZolvaShareUtils> s_instance;
    platform::SdkClassHandle m_share;
};
