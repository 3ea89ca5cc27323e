#pragma once
// The core bridge to the maker's SDK, on the persistent object "Nativeutil": SDK start-up in its
// fixed order, lifecycle data events, the cloud configuration pull, local notifications and their
// openings, and the feedback page. Answers arrive as messages on the main thread.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/sdk/Sdk.h"

#include <cstdint>
#include <string>
#include <string_view>

class ZolvaUtils final : public engine::Component, public platform::MessageReceiver {
public:
    static constexpr std::string_view kObjectName = "Nativeutil";
    static constexpr std::string_view zolvaUtilsVersion = "v1.0.0";

    // The player's answer to the notification permission; an opening from a local notification
    // (its payload); an opening from a remote one.
    static inline engine::Event<const std::string&> onUserAgreeReceiveNotificationEvent;
    static inline engine::Event<const std::string&> onReceiveLocalNotificationEvent;
    static inline engine::Event<const std::string&> onReceiveRemoteNotificationEvent;

    // Extra common values handed to the data report class at start.
    static inline std::string extralPublicValues;

    // Creates the bridge once (a second call finds the first).
    static void Initialize();
    [[nodiscard]] static ZolvaUtils* Instance() { return s_instance.Get(); }

    // The SDK's code for a language name of the localisation manager ("German" -> "de"); any other
    // text unchanged. Exact, case-sensitive.
    [[nodiscard]] static std::string CloudLanguageCode(std::string_view language);
    void PullCloudConfigData(std::string_view language);

    void scheduleLocalNotification(int notificationId, const std::string& title, const std::string& content,
                                   const std::string& attachmentFilePath, const std::string& showDate,
                                   std::int64_t intervalTime, const std::string& notifyInfo);
    void cancelledNotification(int notificationId);

    // The analytics rows end here: the SDK's report hook does nothing.
    void ReportData(std::string_view tableName, std::string_view data);
    void ReportEvent(int action);
    static void SetDataLogEnable(bool isEnable);

    // Opens the feedback page of the configuration (setting "services.feedbackUrl") in the app;
    // only an https address is opened.
    void LoadFeedback();

    void showLoadingView() { isLoadingViewShow = true; }
    void dismissLoadingView() { isLoadingViewShow = false; }
    bool isLoadingViewShow = false;

    // Pass-throughs of the SDK that the game has no caller for yet.
    [[nodiscard]] std::string GetPublicValues() const;
    static void SetExtralPublicValues(std::string values);
    [[nodiscard]] std::string getOriginaChannel() const;
    void SetDoReportEnabled(bool enabled);
    [[nodiscard]] bool GetDoReportEnabled() const;
    [[nodiscard]] int getNetworkStatus();
    [[nodiscard]] std::string getCurrentTime() const { return ""; }
    [[nodiscard]] int getIntValue(int funcType, std::string_view section, std::string_view key,
                                  int defValue) const;
    [[nodiscard]] std::int64_t getLongValue(int funcType, std::string_view section, std::string_view key,
                                            std::int64_t defValue) const;
    [[nodiscard]] bool getBooleanValue(int funcType, std::string_view section, std::string_view key,
                                       bool defValue) const;
    [[nodiscard]] double getDoubleValue(int funcType, std::string_view section, std::string_view key,
                                        double defValue) const;
    [[nodiscard]] std::string getStringValue(int funcType, std::string_view section, std::string_view key,
                                             std::string_view defValue) const;
    [[nodiscard]] std::string getJsonData(int funcType, std::string_view section) const;
    void unInitPromotionSdk();

    // Calls the data report class's static method eventName, with a log line.
    void DataEvent(std::string_view eventName, const platform::SdkArgs& args = {});

    void OnPlatformMessage(std::string_view method, const std::string& text) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    // The attribution device id leaves the device only with a stored agreement.
    void ReportAttributionDeviceId();

    void receiveLocalNotification(const std::string& value);
    void receiveRemoteNotification(const std::string& value);
    void userAgreeReceiveNotification(const std::string& isAgree);

    static inline engine::Handle<ZolvaUtils> s_instance;
    static inline platform::SdkClassHandle s_promotionUtils;
    static inline platform::SdkClassHandle s_dataUtil;
    platform::SdkClassHandle m_cloudHelper;
    platform::SdkClassHandle m_internalNative;
    bool m_attributionIdSent = false;
};
