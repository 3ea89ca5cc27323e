#pragma once
// The server data kinds and the page groups that poll for newly applied server data. The numbers
// index the cache-file table; 2 and 15 are not used.

#include "core/GameErrorCode.h"

#include <array>
#include <cstdint>
#include <string_view>

enum class DataType : std::int32_t {
    Cards = 0,
    Category = 1,
    Banner = 3,
    Theme = 4,
    NextPic = 5,
    Activity = 6,
    Fruition = 7,
    GlobalConfig = 8,
    TextureAsset = 9,
    ObjectAsset = 10,
    Recommend = 11,
    FlopActivity = 12,
    Language = 13,
    RookiePlan = 14,
    GameStoreItem = 16,
    Mail = 17,
    ClimbTower = 18,
};

enum class RefreshType : std::int32_t {
    MainMenu = 0,
    AccActivity = 1,
    FlopActivity = 2,
    RookiePlan = 3,
    GameStoreItem = 4,
    ClimbTowerActivity = 5,
};

// Every kind the fetch can await (all but Mail), in table order.
inline constexpr std::array kAwaitableKinds = {
    DataType::Cards,        DataType::Category,    DataType::Banner,        DataType::Theme,
    DataType::NextPic,      DataType::Activity,    DataType::Fruition,      DataType::GlobalConfig,
    DataType::TextureAsset, DataType::ObjectAsset, DataType::Recommend,     DataType::FlopActivity,
    DataType::Language,     DataType::RookiePlan,  DataType::GameStoreItem, DataType::ClimbTower,
};

[[nodiscard]] std::string_view DataTypeName(DataType kind);
