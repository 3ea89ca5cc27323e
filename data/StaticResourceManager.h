#pragma once
// The built-in tables under "Base/JsonData/": the first copy of every server data kind the game
// needs to start offline, and the local-notification table. Each request reads its table into the
// data hub and, where the table stands in for a cache file, writes that file so the next start
// reads it. A row that does not map is skipped with a log line. Main thread only.

#include "engine/core/Event.h"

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
    static void RequestGameStoreItemData();
};
