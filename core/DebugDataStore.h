#pragma once
// Developer switches with values fixed at start; only the app-open time is written at run time.

#include "engine/core/ProcessState.h"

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

private:
    // Every switch back to its start with the process reset: tests flip them freely.
    static void ResetToDefaults() {
        EnableQuibbDebug = false;
        EnableShowCardID = false;
        EnableInfiniteTip = false;
        AutoComplete = false;
        GetAllThm = false;
        FakeTablet = false;
        ShowAds = false;
        ShowErrorUI = false;
        IsOfflineMaxTest = false;
        IsUploadDataToServer = false;
        TestPictureVersion = false;
        ProlongateLoginTime = false;
        openAppTime = 0.0f;
        enterMainUiTime = 0.0f;
        IsOfflineDebug = false;
        isUseTestAd = false;
        enableOffline = true;
        bombRange = 100;
        isUnlimitBomb = false;
        bombThreshold = 1.0f;
    }
    static inline const bool s_resetRegistered =
        engine::RegisterProcessReset(engine::ResetStage::Values, &DebugDataStore::ResetToDefaults);
};
