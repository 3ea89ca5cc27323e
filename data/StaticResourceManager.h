#pragma once
// The built-in tables under "Base/JsonData/": the first copy of every server data kind the game
// needs to start offline, and the local-notification table. Each request reads its table into the
// data hub and, where the table stands in for a cache file, writes that file so the next start
// reads it. A row that does not map is skipped with a log line. Main thread only.
//
// The activity tables are the exception: they are read at every start without a cache file and
// never written to one, because their dates are relative. A date text "+Nd" or "-Nd" (N whole
// days) in them names the local midnight N days after today's by the player clock, so the
// built-in activities run whenever the game starts offline.

#include "engine/core/Event.h"

#include <cstdint>
#include <string>
#include <string_view>

class StaticResourceManager {
public:
    // Raised once per RequestLocalPushData.
    static inline engine::Event<> PushDataGetSuccess;

    static void RequestLocalPushData();
    static void RequestNextPicData();
    static void RequestResVersionData();
    static void RequestGlobalConfigData();
    static void RequestNewCardsData();
    static void RequestRecommendData();
    static void RequestCategoryData();
    static void RequestFruitionData();
    static void RequestTextureAssetData();
    static void RequestObjectAssetData();
    static void RequestThemeConfigData();
    static void RequestTopBannerConfigData();
    static void RequestClimbTowerData();
    static void RequestActivityData();
    static void RequestFlopActivityData();
    static void RequestRookiePlanData();

    // A relative date text resolved against the player clock's now (UTC milliseconds) in the
    // general date-time form; any other text unchanged.
    [[nodiscard]] static std::string ResolveRelativeDate(std::string_view text, std::int64_t now);
    static void RequestGameStoreItemData();
};
