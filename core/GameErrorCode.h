#pragma once
// The codes of the game's error event: the data fetch's failures by kind, and a few others.

enum class GameErrorCode {
    NO_ERROR = 0,
    GET_ALL_DATA_ERROR = 1,
    THEME_DATA_ERROR = 2,
    ACTIVITY_DATA_ERROR = 3,
    FRUITION_DATA_ERROR = 4,
    TEXTUREASSET_DATA_ERROR = 5,
    GLOBALCONFIG_DATA_ERROR = 6,
    OBJECTASSET_DATA_ERROR = 7,
    RECOMMEND_DATA_ERROR = 8,
    FLOPACTIVITY_DATA_ERROR = 9,
    NEXTPIC_DATA_ERROR = 10,
    MAILS_DATA_ERROR = 11,
    ROOKIEPLAN_DATA_ERROR = 12,
    EVENT_DATA_ERROR = 13,
    GAMESTOREITEM_DATA_ERROR = 14,
    CLIMBTOWER_DATA_ERROR = 15
};
