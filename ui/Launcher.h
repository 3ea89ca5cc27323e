#pragma once
// The launcher's frame work that needs the page framework: the Android back-key router, and the
// receiver of tapped local notifications.

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>

// What the notification receiver calls in folders above this one (analytics, the catalogue, the
// painting engine). Until they provide it, nothing opens and nothing is reported.
class NotificationTargets {
public:
    virtual ~NotificationTargets() = default;
    virtual void PushTrackingManager(const std::string& index) = 0;
    // Opens the picture when it is in the catalogue and a canvas object exists without a canvas
    // controller; false when nothing opened.
    virtual bool ShowPaintIfIdle(const std::string& cardId) = 0;
    [[nodiscard]] static NotificationTargets& Get();
};

class Launcher final : public engine::Component {
public:
    // One back-key press: the top popup, else the top page by its class name.
    static void RouteBackKey();
    // A tapped notification's JSON payload.
    static void ReceiveLocalNotification(std::string_view payload);

protected:
    void Update() override;
};
