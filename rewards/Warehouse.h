#pragma once
// What the player owns: the token balance, the owned assets (pictures and themes bought with
// tokens, token-store items) and the activity bonus items already granted, with the ownership
// questions the library, the activities, the rewards and the token store ask. Static members only;
// nobody makes an instance. Every value lives in the player record ("VTLToken", "VTLAssets") or the
// preference store ("VTLAssetsProperty") in the forms the record keeps: the balance as decimal text,
// each list as "<key>:<ticks>" entries joined by ','.
//
// The two lists are read into sets once and kept beside them: the library asks HaveCard for every
// card it binds. The warehouse's own writes keep the sets up to date; a record that changes under
// it (a login, an account switch) is announced with ForgetParsedLists. Main thread only.

#include "core/ItemType.h"

#include "engine/core/Event.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

struct CardVO;

// Only the names reach storage.
enum class AssetsType : std::int32_t { Card = 0, Theme = 1, GSItem = 3 };

class Warehouse {
public:
    static constexpr std::string_view key_Token = "VTLToken";
    static constexpr std::string_view key_Assets = "VTLAssets";
    static constexpr std::string_view key_Asset_Property = "VTLAssetsProperty";
    // The balance stays within [0, kMaxToken]: the stored form is a 32-bit signed integer.
    static constexpr int kMaxToken = std::numeric_limits<std::int32_t>::max();
    // Global configuration entry of the confirmation line, and its value when absent.
    static constexpr std::string_view kTokenConfirmLineId = "19";
    static constexpr int kDefaultTokenConfirmLine = 5;

    Warehouse() = delete;

    // The stored balance; missing or empty reads 0, a text that is no integer reads 0 (logged), a
    // value outside [0, kMaxToken] reads as the nearest bound.
    [[nodiscard]] static int Token();
    // Writes the balance and raises OnTokenChange, also when the value did not change. A negative
    // value is written as 0 (logged): callers test the balance before they subtract.
    static void SetToken(int value);
    // A grant: the balance grows by `amount` (at least 0), capped at kMaxToken; a capped grant is
    // logged. Writes as SetToken does.
    static void AddToken(std::int64_t amount);
    enum class Spend { Spent, TooFew, BadPrice };
    // A purchase's payment: a price of 0 or less is a data error (logged, nothing written); a
    // balance below the price writes nothing; otherwise the balance minus the price is written.
    [[nodiscard]] static Spend SpendToken(int price);
    // Global configuration entry "19"; 5 when absent or not an integer. A purchase above it asks
    // first.
    [[nodiscard]] static int TokenConfirmLine();
    // Raised after every write of the balance.
    [[nodiscard]] static engine::Event<>& OnTokenChange();

    // "Card_<id>", "Theme_<id>", "GSItem_<id>".
    [[nodiscard]] static std::string GetAssetsId(std::string_view id, AssetsType type);
    // "<ItemType name>_<bonus id>_<flop id>"; the item's content takes no part.
    [[nodiscard]] static std::string GetAssetsId(std::string_view id, ItemType type, std::string_view flopID);

    // Records an owned asset or a granted bonus item with the local time; a key already recorded
    // keeps its first time and nothing is written.
    static void GetAssets(std::string_view id, AssetsType type);
    static void GetAssets(const BonusItem& item);
    [[nodiscard]] static bool HaveAssets(std::string_view id, AssetsType type);
    [[nodiscard]] static bool HaveAssets(const BonusItem& item);

    // Whether the player may paint the picture: a catalogue picture that is recorded, unlocked by
    // an activity, open to every player, of an owned theme, a watched video picture, a finished
    // time-limited free picture, a claimed achievement reward or a granted climb-tower picture.
    [[nodiscard]] static bool HaveCard(std::string_view cardId);
    [[nodiscard]] static bool HaveCard(const CardVO& card);
    // A theme of the theme table that is recorded, or whose unlock kind (or old unlock kind) is 3
    // or 23.
    [[nodiscard]] static bool HaveTheme(std::string_view themeId);
    // A Card item: HaveCard of its content; any other kind: its key is recorded.
    [[nodiscard]] static bool HaveBonusItem(const BonusItem& item);

    // The player record changed under the warehouse: the lists are read again at the next query.
    static void ForgetParsedLists();
};
