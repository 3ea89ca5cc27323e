/*
 * Answers whether an activity row's rewards are owned by asking the warehouse picture by picture
 * or item by item. The row overloads differ in where the rewards are listed; both theme queries
 * share one helper over RewardPictures().
 */
#include "activities/ActivityRowQueries.h"

#include "rewards/Warehouse.h"

#include "data/GameDataManager.h"

#include <algorithm>

namespace {

bool ThemePicturesOwned(const std::vector<std::string>& pictures) {
    return std::ranges::all_of(pictures, [](const std::string& picture) {
        // A picture that is not catalogued or has no theme passes, so a row without theme pictures
        // gives true.
        const CardPtr card = GameDataManager::Instance().GetCardVO(picture);
        return !card || !card->IsThemeCard() || Warehouse::HaveCard(*card);
    });
}

}  // namespace

bool IsGotAll(const AccumulationData& row) {
    return Warehouse::HaveCard(row.pic_id1) && Warehouse::HaveCard(row.pic_id2) &&
           Warehouse::HaveCard(row.pic_id3);
}

bool IsGotAll(const FlopData& row) {
    return std::ranges::all_of(row.bonusItemList, [](const BonusItem& item) {
        return item.itemType == ItemType::ThemeGroup || Warehouse::HaveBonusItem(item);
    });
}

bool IsGotAllTheme(const AccumulationData& row) { return ThemePicturesOwned(row.RewardPictures()); }
bool IsGotAllTheme(const FlopData& row) { return ThemePicturesOwned(row.RewardPictures()); }
