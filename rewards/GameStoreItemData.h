#pragma once
// One item of the token store's catalogue: its contents (hints, tokens, bombs), its section, its
// price in tokens, its flag and what happens once it is owned. The data hub keeps the server's rows
// as JSON objects of texts; Read makes the record of one.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Content ids.
enum class GSItemId : std::int32_t { Tips = 3, Token = 4, Bomb = 5 };
// Sections.
enum class GSItemType : std::int32_t { Promotion = 1, Grid = 2, Bar = 3 };
enum class GSItemPurchaseType : std::int32_t { Token = 2 };
enum class GSItemFlag : std::int32_t { None = 0, New = 1, Sale = 2 };
// What an owned item of one purchase shows: Hide leaves the list, ShowFlag stays marked as owned.
enum class GSItemOwnStyle : std::int32_t { Hide = 0, ShowFlag = 1 };

struct GameStoreItemData {
    std::string id;
    std::string items;  // "<content id>,<count>" entries joined by '|'
    std::string isConsumable;
    std::string type;
    std::string purchaseType;
    std::string purchasePara;
    std::string description;
    std::string icon;
    std::string flag;
    std::string ownStyle;
    // (content id, count) in the order of items; built by InitData.
    std::vector<std::pair<int, int>> itemDic;

    // A row's members by name; a member that is no text reads as absent. None without an id.
    [[nodiscard]] static std::optional<GameStoreItemData> Read(const nlohmann::json& row);
    // The store's items of the hub's rows, in catalogue order.
    [[nodiscard]] static std::vector<GameStoreItemData> Catalogue();

    // Fills itemDic from items. An entry that does not read, or whose count is not above 0, is
    // skipped (logged); a content id given twice counts once, with the sum of its counts.
    void InitData();
    // Consumable: never. Otherwise whether its store asset is recorded.
    [[nodiscard]] bool IsOwn() const;

    [[nodiscard]] GSItemType Type() const;                  // Grid when empty
    [[nodiscard]] GSItemPurchaseType PurchaseType() const;  // Token when empty
    [[nodiscard]] int TokenCount() const;                   // -1 when empty
    [[nodiscard]] bool IsConsumable() const { return isConsumable == "1"; }
    [[nodiscard]] GSItemFlag Flag() const;          // None when empty
    [[nodiscard]] GSItemOwnStyle OwnStyle() const;  // Hide when empty
};
