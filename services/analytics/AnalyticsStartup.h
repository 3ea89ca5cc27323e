#pragma once
// Starts the analytics reporter once the bridges stand, and the analytics service at the player's
// answer to the privacy question (at once when an agreement is stored).
// FIXME: the ad rules take over the consent answer (Initialize) and the manager host the
// reporter's creation once they exist.

class AnalyticsStartup {
public:
    // Needs the current world: the reporter and the service are components on persistent objects.
    AnalyticsStartup();
    ~AnalyticsStartup();
    AnalyticsStartup(const AnalyticsStartup&) = delete;
    AnalyticsStartup& operator=(const AnalyticsStartup&) = delete;
};
