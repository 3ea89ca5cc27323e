#pragma once
// The plain records of the server catalogue: one picture (`CardVO`) and one library category
// (`CategoryVO`). Almost every field is text as the server sends it; the derived properties parse
// it afresh on every read and keep nothing. A record held in the catalogue is shared by reference
// (CardPtr), so a computed flag set by one holder is seen by all.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum class ImageFillType : std::int32_t { Normal_Gradient = 0, SVG_Normal = 1, Noraml_Pure = 2 };
enum class ShapeType : std::int32_t { Shape_Square = 1, Shape_Portrait = 2 };
enum class CardShape : std::int32_t { Square = 1, Rectangle = 2 };
enum class CardTag : std::int32_t { None = 0, Special = 1, Christmas = 2 };
enum class PURCHASETYPE : std::int32_t { FREE = 1, REWARDVIDEO = 4, TOKEN = 5, REWARD = 6, OLD = 999 };

// The integer a decimal field holds; `fallback` for an empty text. A text that is not a decimal
// integer reads as its leading digits, or `fallback` when there are none: the server sends decimal
// integers, and a stray character must not take the catalogue down.
[[nodiscard]] std::int32_t CatalogueInt(std::string_view text, std::int32_t fallback);

struct CardVO {
    std::string uid;
    std::string id;
    std::string categoryId;
    std::string categoryGroup;
    std::string purchaseType;
    std::string purchaseCount;
    std::string releaseDate;
    std::string isValid;
    std::string fillType;
    std::string top;
    std::string sort;
    std::string shape;
    std::string theme;
    std::string minVersion;
    std::string gid;
    std::string tag;
    std::string storeItemId;
    std::string isFree;
    std::string isColoring;
    std::string tokenCount;
    std::int32_t index = 0;
    bool isNew = false;
    bool isShow = false;
    std::string effects;
    std::string inGameVar;
    bool isRestriction = false;
    std::string isShield;
    bool isDaily = false;
    std::string recDate;
    bool isRecommended = false;

    [[nodiscard]] bool IsResCard() const { return isFree == "1"; }
    [[nodiscard]] ImageFillType imageFillType() const {
        return static_cast<ImageFillType>(CatalogueInt(fillType, 0));
    }
    [[nodiscard]] ShapeType shapeType() const { return static_cast<ShapeType>(CatalogueInt(shape, 1)); }
    [[nodiscard]] bool IsThemeCard() const { return !theme.empty(); }
    [[nodiscard]] PURCHASETYPE CardPurchaseType() const {
        return static_cast<PURCHASETYPE>(CatalogueInt(purchaseType, 1));
    }
    [[nodiscard]] CardShape cardShape() const {
        return shape.empty() || shape == "0" ? CardShape::Square
                                             : static_cast<CardShape>(CatalogueInt(shape, 1));
    }
    [[nodiscard]] CardTag cardTag() const { return static_cast<CardTag>(CatalogueInt(tag, 0)); }
    [[nodiscard]] bool isAcheRewardCard() const { return CardPurchaseType() == PURCHASETYPE::REWARD; }
    [[nodiscard]] bool IsAdCard() const {
        return theme.empty() && CardPurchaseType() == PURCHASETYPE::REWARDVIDEO;
    }
    // Reads the saved video count of the picture (PlayerPrefHelper).
    [[nodiscard]] bool IsAdReward() const;
    [[nodiscard]] std::int32_t TokenCount() const { return CatalogueInt(tokenCount, -1); }
    // Asks the activity centre (ActivityCardSource).
    [[nodiscard]] bool IsExpiredActivityCard() const;
    [[nodiscard]] bool IsColoring() const { return !isColoring.empty() && CatalogueInt(isColoring, 0) == 1; }
    [[nodiscard]] bool checkValidation() const { return false; }

    bool operator==(const CardVO&) const = default;
};

// Every stored member of a picture record in its written order: the one table behind its JSON
// forms and the catalogue file's reader. A member is a text, a flag, or the index.
struct CardMember {
    std::string_view name;
    std::string CardVO::*text = nullptr;
    bool CardVO::*flag = nullptr;
    bool isIndex = false;
};

inline constexpr std::array<CardMember, 30> kCardMembers{{
    {"uid", &CardVO::uid},
    {"id", &CardVO::id},
    {"categoryId", &CardVO::categoryId},
    {"categoryGroup", &CardVO::categoryGroup},
    {"purchaseType", &CardVO::purchaseType},
    {"purchaseCount", &CardVO::purchaseCount},
    {"releaseDate", &CardVO::releaseDate},
    {"isValid", &CardVO::isValid},
    {"fillType", &CardVO::fillType},
    {"top", &CardVO::top},
    {"sort", &CardVO::sort},
    {"shape", &CardVO::shape},
    {"theme", &CardVO::theme},
    {"minVersion", &CardVO::minVersion},
    {"gid", &CardVO::gid},
    {"tag", &CardVO::tag},
    {"storeItemId", &CardVO::storeItemId},
    {"isFree", &CardVO::isFree},
    {"isColoring", &CardVO::isColoring},
    {"tokenCount", &CardVO::tokenCount},
    {"index", nullptr, nullptr, true},
    {"isNew", nullptr, &CardVO::isNew},
    {"isShow", nullptr, &CardVO::isShow},
    {"effects", &CardVO::effects},
    {"inGameVar", &CardVO::inGameVar},
    {"isRestriction", nullptr, &CardVO::isRestriction},
    {"isShield", &CardVO::isShield},
    {"isDaily", nullptr, &CardVO::isDaily},
    {"recDate", &CardVO::recDate},
    {"isRecommended", nullptr, &CardVO::isRecommended},
}};

using CardPtr = std::shared_ptr<CardVO>;

struct CategoryVO {
    std::string id;
    std::string category;
    std::string index;
    std::string name;

    // -1, 0 or 1 by the integer values of `index`.
    [[nodiscard]] int CompareTo(const CategoryVO& other) const;
    bool operator==(const CategoryVO&) const = default;
};

using CategoryPtr = std::shared_ptr<CategoryVO>;

// JSON forms: every field under its own name, empty texts as null; a CardVO also carries its
// written derived values, which reading ignores. Reading leaves missing members at their defaults,
// takes numbers and flags given for a text field as their text, and throws nlohmann's type_error
// for a member it cannot read (a non-numeric index): callers skip such a row.
void to_json(nlohmann::json& json, const CardVO& card);
void from_json(const nlohmann::json& json, CardVO& card);
void to_json(nlohmann::json& json, const CategoryVO& category);
void from_json(const nlohmann::json& json, CategoryVO& category);

// Appends the compact JSON object of a card, exactly as to_json and nlohmann's dump write it.
void AppendCardJson(std::string& out, const CardVO& card);
