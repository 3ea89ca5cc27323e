#pragma once
// The device bridge, on the persistent object "ZolvaNativeUtil": device ids and figures, versions,
// the play-services check, the advertising id (answered later by a message) and gallery saves.
// The advertising id is asked for only once the player's agreement is stored, and its answer is
// addressed to this bridge's own object.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/sdk/Sdk.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

class ZolvaNativeUtil final : public engine::Component, public platform::MessageReceiver {
public:
    static constexpr std::string_view kObjectName = "ZolvaNativeUtil";

    // Delivers the advertising id.
    static inline engine::Event<const std::string&> getGAIDEvent;

    // The bridge, made on first use. Null only without a world.
    [[nodiscard]] static ZolvaNativeUtil* Instance();

    [[nodiscard]] std::string GetDeviceId() const;
    [[nodiscard]] std::int64_t GetTotalDiskSpace() const;
    [[nodiscard]] std::int64_t GetFreeDiskSpace() const;
    [[nodiscard]] std::int64_t getMaxCpuFreq() const;
    [[nodiscard]] std::int64_t getNumberOfCPUCores() const;
    [[nodiscard]] std::int64_t getPhysicalMemory() const;
    // Never asks the device.
    [[nodiscard]] std::int64_t GetMemoryUsage() const { return 0; }
    [[nodiscard]] std::string GetAppVersionName() const;
    [[nodiscard]] std::string getAndroidVersion() const;
    [[nodiscard]] bool isHasGooglePlayServices(bool displayDialog) const;
    // The id comes later through getGAIDEvent; held until the player's agreement is stored.
    void GetAndroidGAID();

    // Calls the game has no user for yet.
    [[nodiscard]] bool isAllowedNotification() const;
    [[nodiscard]] std::string GetDevicePlatform() const;
    [[nodiscard]] std::string GetOSVersion() const;
    [[nodiscard]] int GetCurrentNetStatue() const;
    [[nodiscard]] std::int64_t GetAvailableMemory() const;
    [[nodiscard]] int GetAppVersionCode() const;
    void shakeDeviceWithTime(std::int64_t time);
    void HapticFeedbackShake(int type, int strength, std::int64_t time);
    void pullupAppReview();
    void doRateUsAtGP();
    [[nodiscard]] bool IsFullScreenDevice() const;
    [[nodiscard]] int GetSafeAreaInsetsTop() const { return 0; }
    [[nodiscard]] int GetSafeAreaInsetsLeft() const { return 0; }
    [[nodiscard]] int GetSafeAreaInsetsBottom() const { return 0; }
    [[nodiscard]] int GetSafeAreaInsetsRight() const { return 0; }
    bool SaveToGalleryByPathOnAndroid(const std::string& path);
    void CopyToClipboard(const std::string& content);
    void showToast(const std::string& msg);

    void OnPlatformMessage(std::string_view method, const std::string& text) override;

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AskAdvertisingId();
    void onAndroidGAIDCallBack(const std::string& gaid);

    // Volatile in the design: read from any thread that asks for the bridge.
    static inline std::atomic<ZolvaNativeUtil*> s_instance{nullptr};
    platform::SdkClassHandle m_AndroidObject;
    platform::SdkClassHandle bitmap_util;
    platform::SdkClassHandle m_commons;
    bool m_advertisingIdAsked = false;
    bool m_advertisingIdHeld = false;
};
