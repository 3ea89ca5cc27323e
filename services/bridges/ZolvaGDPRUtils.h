#pragma once
// The privacy-consent bridge, on the persistent object "ZolvaGDPRUtils": shows the SDK's consent
// dialog and turns its answer into a bool event. An answer is taken only while a dialog this
// bridge opened waits for it, so nothing else can grant consent by sending the message.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/sdk/Sdk.h"

#include <optional>
#include <string>
#include <string_view>

class ZolvaGDPRUtils final : public engine::Component, public platform::MessageReceiver {
public:
    static constexpr std::string_view kObjectName = "ZolvaGDPRUtils";

    static inline engine::Event<bool> onGDPRAgreeEvent;

    static void Initialize();
    [[nodiscard]] static ZolvaGDPRUtils* Instance() { return s_instance.Get(); }

    // The answer comes back as onGDPRAgree to the object msgReceiverName.
    void showGDPRDialog(std::string_view msgReceiverName);
    [[nodiscard]] bool checkIfGDPRAgreedAdStayInformed() const;
    [[nodiscard]] bool checkIsGDPREnforcedCountry() const;
    [[nodiscard]] bool checkIfGDPRAgreedPolicyUpdates() const;
    void setGDPRAgreedAdStayInformed(bool isAgreed);
    void setDebug(bool open);

    // "true" or "false" in any letter case; anything else is no answer.
    [[nodiscard]] static std::optional<bool> ParseAnswer(std::string_view text);
    [[nodiscard]] bool IsDialogOpen() const { return m_dialogOpen; }

    void OnPlatformMessage(std::string_view method, const std::string& text) override;

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void onGDPRAgree(const std::string& isAgreed);
    void doReport(const std::string& jsonData);

    static inline engine::Handle<ZolvaGDPRUtils> s_instance;
    static inline platform::SdkClassHandle s_controller;
    bool m_dialogOpen = false;
};
