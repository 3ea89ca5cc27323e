#pragma once
// The player's clock and a few run-time flags. The clock prefers the time the game server reported
// at start-up (CommonUtil::GetServerTime stores it here) and falls back to the device clock while
// none is known, or always when local time is forced. Main thread only.

#include "core/Singleton.h"

#include <string>
#include <string_view>

class Player : public Singleton<Player> {
public:
    static constexpr std::string_view _PrefsKey_ForceTimeMode = "ForceTimeMode";

    // Reads the force-local-time switch from the preference store and writes it back as 1 or 0.
    Player();

    // Milliseconds since 1970 (UTC) as received; 0 until the server time arrived.
    double serverTimeStamp = 0.0;
    // The engine's real time since start-up (seconds) when it was received.
    double initServerTimeStamp = 0.0;
    bool isGetServerTime = false;
    bool isGuiding = false;
    std::string socialUserID;
    std::string socialUserName;
    bool CloseRewardVideoAndAd = false;

    [[nodiscard]] bool isForceLocalTime() const { return m_isForceLocalTime; }
    // Stored as "ForceTimeMode" 1 or 0.
    void SetIsForceLocalTime(bool force);
    [[nodiscard]] bool isHasGooglePlayServices() const { return m_isHasGooglePlayServices; }
    void SetIsHasGooglePlayServices(bool has) { m_isHasGooglePlayServices = has; }

    // Milliseconds since 1970 (UTC): the server time advanced by the engine's real time since it
    // arrived, else the device clock. Both readings advance, so a run that crosses midnight sees the
    // new day in every eligibility test.
    [[nodiscard]] double GetTimeStamp() const;
    [[nodiscard]] double GetCurrentTimeStamp() const;
    // The device's UTC time in whole milliseconds.
    [[nodiscard]] static double GetLocalTimeStamp();
    // True for the first call on each device-local calendar day (stores today); false afterwards.
    [[nodiscard]] bool IsNewLogin();

    // The engine's real time since start-up in seconds; 0 without a world.
    [[nodiscard]] static double RealTimeSinceStartup();

private:
    [[nodiscard]] bool UsesServerTime() const { return !m_isForceLocalTime && serverTimeStamp != 0.0; }

    bool m_isForceLocalTime = false;
    bool m_isHasGooglePlayServices = true;
};
