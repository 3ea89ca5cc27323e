#pragma once
// Developer switches with values fixed at start; only the app-open time is written at run time.

#include <cstdint>

// A component class in the game; its switches are all static, so no object is needed to read them.
class DebugDataStore {
public:
    static inline bool EnableQuibbDebug = false;
    static inline bool EnableShowCardID = false;
    static inline bool EnableInfiniteTip = false;
    static inline bool AutoComplete = false;
    static inline bool GetAllThm = false;
    static inline bool FakeTablet = false;
    static inline bool ShowAds = false;
    static inline bool ShowErrorUI = false;
    static inline bool IsOfflineMaxTest = false;
    static inline bool IsUploadDataToServer = false;
    static inline bool TestPictureVersion = false;
    static inline bool ProlongateLoginTime = false;
    static inline float openAppTime = 0.0f;
    static inline float enterMainUiTime = 0.0f;
    static inline bool IsOfflineDebug = false;
    static inline bool isUseTestAd = false;
    static inline bool enableOffline = true;
    static inline std::int32_t bombRange = 100;
    static inline bool isUnlimitBomb = false;
    static inline float bombThreshold = 1.0f;

    // The two run-time values back to their start (test fixtures).
    static void ResetToDefaults() {
        openAppTime = 0.0f;
        enterMainUiTime = 0.0f;
    }
};
