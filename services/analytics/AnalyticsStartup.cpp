/*
 * Construction alone creates the tracking component; what Create returns is deliberately dropped.
 */
#include "services/analytics/AnalyticsStartup.h"

#include "services/analytics/TrackingManager.h"

AnalyticsStartup::AnalyticsStartup() { (void)TrackingManager::Create(); }
