#pragma once
// Starts the analytics reporter once the bridges stand. The analytics service itself starts at the
// player's answer to the privacy question, which the ad rules take (AdManager).
// FIXME: the manager host takes over the reporter's creation once it exists.

class AnalyticsStartup {
public:
    // Needs the current world: the reporter is a component on a persistent object.
    AnalyticsStartup();
    ~AnalyticsStartup() = default;
    AnalyticsStartup(const AnalyticsStartup&) = delete;
    AnalyticsStartup& operator=(const AnalyticsStartup&) = delete;
};
