#pragma once
// The main scene's launcher: crash reporting (once the player agreed), the frame rate, the engine's
// log switch and server environment at creation, the Android back-key router, the receiver of
// tapped local notifications, and the pause-time reminder.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <string_view>

// What the notification receiver calls in folders above this one (analytics, the catalogue, the
// painting engine). Until they provide it, nothing opens and nothing is reported.
// answered by paint/: NotificationTargets
class NotificationTargets {
public:
    virtual ~NotificationTargets() = default;
    virtual void PushTrackingManager(const std::string& index) = 0;
    // Opens the picture when it is in the catalogue and a canvas object exists without a canvas
    // controller; false when nothing opened.
    virtual bool ShowPaintIfIdle(const std::string& cardId) = 0;
    [[nodiscard]] static NotificationTargets& Get();
};

class UIPage;

class Launcher final : public engine::Component {
public:
    // Raised on pause (true) and resume after the launcher's own work; the ad rules listen.
    static inline engine::Event<bool> applicationLogicEvent;

    // Crash reporter with the build's app id, debug mode off, uncaught exceptions reported. Called
    // when the player agrees to data collection, never before.
    static void InitCrashReporter();
    // Frame rate 30, the engine's own log output below warnings off, the production server environment.
    static void InitByServer();
    // One back-key press: the top popup, else the top page by its class name (a page that passes
    // the key down hands it to the one below).
    static void RouteBackKey();
    // A tapped notification's JSON payload.
    static void ReceiveLocalNotification(std::string_view payload);

    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

protected:
    void Awake() override;
    void Update() override;

private:
    // True when the page took the key.
    static bool RouteBackKeyTo(UIPage& top);
};
