#pragma once
// The social-login bridge, on the persistent object "LoginUtil". The game only creates it; its
// answers are written to the log at debug level, since they carry the player's account data. It is
// the object's one message receiver: the share answers go on to the share bridge beside it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "platform/sdk/Sdk.h"

#include <string>
#include <string_view>

class ZolvaLoginUtils final : public engine::Component, public platform::MessageReceiver {
public:
    static constexpr std::string_view kObjectName = "LoginUtil";

    static inline std::string infoJsonStr;

    // Stores infoJson; creates the bridge once.
    static void Initialize(std::string infoJson);
    [[nodiscard]] static ZolvaLoginUtils* Instance() { return s_instance.Get(); }

    [[nodiscard]] bool HasLogin(int platformType) const;
    void Login(int platformType);
    void Logout(int platformType);
    [[nodiscard]] std::string GetToken(int platformType) const;
    void RefreshAccessToken(int platformType);
    void GetUserInfo(int platformType);
    void GetMyFriends(int platformType);

    void OnPlatformMessage(std::string_view method, const std::string& text) override;

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<ZolvaLoginUtils> s_instance;
    platform::SdkClassHandle m_login;
};
