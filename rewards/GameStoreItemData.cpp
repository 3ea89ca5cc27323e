/*
 * Turns the catalogue's rows of texts into store item records and answers typed questions about
 * them. Catalogue hands each row to Read, which copies the texts and has InitData parse the
 * contents list into itemDic. Section, price, flag and own style stay as text and are converted at
 * each call, while itemDic follows items only when InitData runs again.
 */
#include "rewards/GameStoreItemData.h"

#include "rewards/JsonText.h"
#include "rewards/Warehouse.h"

#include "data/GameDataManager.h"

#include "core/CardVO.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// The whole text must be one int: "12" reads, while "", "12a", " 12", "+12" and a number beyond
// int's range give none. A minus sign is accepted, so the caller checks the sign.
std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<GameStoreItemData> GameStoreItemData::Read(const nlohmann::json& row) {
    if (!row.is_object()) return std::nullopt;
    GameStoreItemData item;
    item.id = std::string(JsonText(row, "id"));
    if (item.id.empty()) return std::nullopt;
    item.items = std::string(JsonText(row, "items"));
    item.isConsumable = std::string(JsonText(row, "isConsumable"));
    item.type = std::string(JsonText(row, "type"));
    item.purchaseType = std::string(JsonText(row, "purchaseType"));
    item.purchasePara = std::string(JsonText(row, "purchasePara"));
    item.description = std::string(JsonText(row, "description"));
    item.icon = std::string(JsonText(row, "icon"));
    item.flag = std::string(JsonText(row, "flag"));
    item.ownStyle = std::string(JsonText(row, "ownStyle"));
    // Needs id and items filled first: items is parsed, and id names the item in the warnings.
    item.InitData();
    return item;
}

std::vector<GameStoreItemData> GameStoreItemData::Catalogue() {
    std::vector<GameStoreItemData> items;
    for (const nlohmann::json& row : GameDataManager::Instance().GameStoreItemDataConfig) {
        if (std::optional<GameStoreItemData> item = Read(row))
            items.push_back(std::move(*item));
        else
            engine::Log::Warning("GameStoreItem: a row without an id is skipped");
    }
    return items;
}

// "3,5|4,10|3,2" becomes (3,7), (4,10): a repeated content id keeps its first place. Empty
// entries, as in "3,5||4,10", are passed over without a warning.
void GameStoreItemData::InitData() {
    itemDic.clear();
    std::string_view rest = items;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string_view entry = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        if (entry.empty()) continue;
        const std::size_t comma = entry.find(',');
        const std::optional<int> content = Whole(entry.substr(0, comma));
        // In "3,5,1" the count text is "5,1", which Whole refuses, so the entry is dropped.
        const std::optional<int> count =
            comma == std::string_view::npos ? std::nullopt : Whole(entry.substr(comma + 1));
        if (!content || !count || *count <= 0) {
            engine::Log::Warning("GameStoreItem {}: contents entry \"{}\" skipped", id, entry);
            continue;
        }
        // Sums are made in 64 bits and capped at int's maximum, so repeated entries cannot
        // overflow.
        auto same = std::ranges::find(itemDic, *content, &std::pair<int, int>::first);
        if (same == itemDic.end())
            itemDic.emplace_back(*content, *count);
        else
            same->second = static_cast<int>(
                std::min<std::int64_t>(std::int64_t{same->second} + *count, std::numeric_limits<int>::max()));
    }
}

// An item not bought with tokens counts as not owned, without asking the warehouse.
bool GameStoreItemData::IsOwn() const {
    if (IsConsumable()) return false;
    if (PurchaseType() != GSItemPurchaseType::Token) return false;
    return Warehouse::HaveAssets(id, AssetsType::GSItem);
}

GSItemType GameStoreItemData::Type() const { return static_cast<GSItemType>(CatalogueInt(type, 2)); }
GSItemPurchaseType GameStoreItemData::PurchaseType() const {
    return static_cast<GSItemPurchaseType>(CatalogueInt(purchaseType, 2));
}
int GameStoreItemData::TokenCount() const { return CatalogueInt(purchasePara, -1); }
GSItemFlag GameStoreItemData::Flag() const { return static_cast<GSItemFlag>(CatalogueInt(flag, 0)); }
GSItemOwnStyle GameStoreItemData::OwnStyle() const {
    return static_cast<GSItemOwnStyle>(CatalogueInt(ownStyle, 0));
}
