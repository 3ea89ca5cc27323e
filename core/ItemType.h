#pragma once
// Reward item kinds; their value names are the texts the item-kind lookups compare with.

#include <string>
#include <string_view>

enum class ItemType { Card = 1, ThemeGroup = 2, Tips = 3, Bomb = 4, Token = 5 };

// The value name of a kind ("Card", "ThemeGroup", ...), the form stored keys spell it in; empty for
// a value outside the enumeration.
[[nodiscard]] constexpr std::string_view ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::Card:
            return "Card";
        case ItemType::ThemeGroup:
            return "ThemeGroup";
        case ItemType::Tips:
            return "Tips";
        case ItemType::Bomb:
            return "Bomb";
        case ItemType::Token:
            return "Token";
    }
    return {};
}

// One reward of an activity, the climb tower or a mail: bonusId is its 1-based place in its list as
// decimal text, flopID the owning card-flop row (empty elsewhere).
struct BonusItem {
    std::string bonusId;
    ItemType itemType = ItemType::Card;
    std::string itemContent;
    std::string flopID;
    bool operator==(const BonusItem&) const = default;
};
