// GameDataManager's decoders: one kind's reply text to its records, written to the kind's
// staging file. They never touch the hub's lists: those reload from the live files once the whole
// batch has been moved in.

#include "data/CardSaveManager.h"
#include "data/ConfigRecordsJson.h"
#include "data/GameDataManager.h"

#include "core/CommonUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Setting.h"

#include <charconv>
#include <initializer_list>
#include <optional>
#include <unordered_map>

namespace {

using Json = nlohmann::json;

// Far above any real catalogue; a reply past it would take hundreds of megabytes at every start.
const engine::Setting<std::int64_t> kMaxCatalogueCards{
    "catalogue.maxPictures", 50000, "the most pictures a catalogue update keeps (the first ones)"};

// The reply's array of rows (each a text holding an object, or an object); also read when the
// whole array arrives as a text. None when it is neither.
std::optional<Json::array_t> ReadArray(std::string_view text) {
    // An empty reply gives none, whereas the text "[]" gives an empty array, which callers treat
    // as a good reply with no rows.
    if (text.empty()) return std::nullopt;
    // With exceptions switched off, malformed text becomes a discarded value. That is neither a
    // string nor an array, so it falls through to the check below and ends as none.
    Json parsed = Json::parse(text, nullptr, false);
    // Only one layer of quoting is taken off; an array wrapped in text twice is still a string
    // here and is refused.
    if (parsed.is_string()) parsed = Json::parse(parsed.get<std::string>(), nullptr, false);
    if (!parsed.is_array()) return std::nullopt;
    return parsed.get<Json::array_t>();
}

// One element as a row object; none when it holds no object.
std::optional<Json> ReadRow(const Json& element) {
    // Text that does not parse gives a discarded value, which the object check turns into none
    // just like a number or an array.
    Json row = element.is_string() ? Json::parse(element.get<std::string>(), nullptr, false) : element;
    if (!row.is_object()) return std::nullopt;
    return row;
}

// A string is taken without its quotes and anything else as its JSON form, so 5 and "5" both
// become the text 5, and true becomes the text true.
std::string Text(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The whole text must be one number that fits an int: "12" and "-3" pass, while "12a", " 12",
// "+12" and "99999999999" do not. ReadShaped relies on this, because std::stoi would throw on text
// without a number or out of range.
bool IsIntegerText(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

// How a kind's rows are read: by mapping (every member optional) or member by member.
struct RowShape {
    // These lists only refer to their arrays, which live as long as the RowShape they were first
    // written in. A copy of a shape does not keep them alive, so pass shapes by reference.
    std::initializer_list<const char*> required;
    std::initializer_list<const char*> optional;
    std::initializer_list<const char*> integers;  // required members that must be integer texts
    bool skipBadRows = false;
};

// The record of one row with only the listed members, each as text (integers as numbers); none
// when a required member is missing or an integer member is no integer text.
std::optional<Json> ReadShaped(const Json& row, const RowShape& shape) {
    // Starts from an empty object, so members the shape does not list are dropped from the saved
    // record.
    Json record = Json::object();
    for (const char* name : shape.required) {
        const auto found = row.find(name);
        // A null counts as missing: it refuses the row here, and in the optional loop below it
        // just leaves the member out.
        if (found == row.end() || found->is_null()) return std::nullopt;
        record[name] = Text(*found);
    }
    for (const char* name : shape.optional) {
        const auto found = row.find(name);
        if (found != row.end() && !found->is_null()) record[name] = Text(*found);
    }
    for (const char* name : shape.integers) {
        // Reads the text stored by the loops above, so an integer member has to be listed there as
        // well; otherwise the empty default fails the test and the row is refused.
        const std::string text = record.value(name, std::string());
        if (!IsIntegerText(text)) return std::nullopt;
        record[name] = std::stoi(text);
    }
    return record;
}

// Without skipBadRows, a single bad row makes the whole reply none, so a kind is never saved with
// some of its rows silently gone. With it, the bad row is left out and the others keep their
// order.
std::optional<Json::array_t> DecodeShaped(std::string_view text, const RowShape& shape) {
    std::optional<Json::array_t> elements = ReadArray(text);
    if (!elements) return std::nullopt;
    Json::array_t records;
    records.reserve(elements->size());
    for (const Json& element : *elements) {
        std::optional<Json> row = ReadRow(element);
        std::optional<Json> record = row ? ReadShaped(*row, shape) : std::nullopt;
        if (!record) {
            if (shape.skipBadRows) continue;
            return std::nullopt;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

// With no required members, any object passes as a row; what the server leaves out is absent from
// the record instead of being filled with a default.
const RowShape kBanner{
    {},
    {"id", "picture", "text", "languageNumber", "type", "cardId", "startDate", "endDate", "minVersion"},
    {}};
// The closing true is skipBadRows: a theme without "gid", for example, is dropped alone and the
// remaining themes are still saved.
const RowShape kTheme{{"id", "recommedPicture", "listPicture", "listPictureV1", "itemPicture", "textName",
                       "textAuthor", "textAuthorAbout", "textTheme", "purchaseType", "purchaseTypeB", "lvVar",
                       "subPurchaseType", "cardIDs", "startDate", "endDate", "releaseDate", "gid", "shape"},
                      {"isShield", "themeType"},
                      {},
                      true};
const RowShape kFruition{{},
                         {"id",
                          "largeType",
                          "ord",
                          "preId",
                          "afterId",
                          "groupId",
                          "subId",
                          "isValid",
                          "type",
                          "value1",
                          "tgNumber",
                          "name",
                          "describe",
                          "madelType",
                          "madelIcon",
                          "backGround",
                          "timeStart",
                          "timeEnd",
                          "madelIconRemote",
                          "rewardType",
                          "rewardVar"},
                         {}};
const RowShape kTextureAsset{{}, {"id", "name", "form", "path", "isValid", "version", "localPath"}, {}};
const RowShape kObjectAsset{
    {}, {"id", "type", "path", "version", "loadTime", "localCachePath", "localPath"}, {}};
// All members are required and bad rows are not skipped, so one item lacking "icon" refuses the
// whole store table.
const RowShape kStoreItem{{"id", "items", "isConsumable", "type", "purchaseType", "purchasePara",
                           "description", "icon", "flag", "ownStyle"},
                          {},
                          {}};
const RowShape kClimbTower{{}, {"id", "gid", "level", "bonus", "achievementId", "timeStart", "timeEnd"}, {}};

// The kinds whose rows stay JSON objects: how their rows read and where they are saved.
struct RowsKind {
    // The shape is held by reference, so an entry must name a constant that lives as long as the
    // table, never a temporary.
    DataType kind;
    const RowShape& shape;
    bool (*save)(const Json::array_t& rows);
};
const RowsKind kRowsKinds[] = {
    {DataType::Banner, kBanner,
     [](const Json::array_t& rows) { return CardSaveManager::SaveTopBannerData(rows, true); }},
    {DataType::Theme, kTheme,
     [](const Json::array_t& rows) { return CardSaveManager::SaveThemeData(rows, true); }},
    {DataType::Fruition, kFruition, &CardSaveManager::SaveFruitionData},
    {DataType::TextureAsset, kTextureAsset, &CardSaveManager::SaveTextureServerAssetData},
    {DataType::ObjectAsset, kObjectAsset,
     [](const Json::array_t& rows) { return CardSaveManager::SaveObjectAssetData(rows, true); }},
    {DataType::GameStoreItem, kStoreItem, &CardSaveManager::SaveGameStoreItemData},
    {DataType::ClimbTower, kClimbTower, &CardSaveManager::SaveClimbTowerData},
};

}  // namespace

// The result is all or nothing up to the save at the end: a row that is no object or does not map
// to a CardVO returns false before anything is written. Only an unreadable release date costs a
// single picture.
bool GameDataManager::DecodeCardData(std::string_view text) {
    // The live catalogue's dates and flags that the library gave its pictures survive the update.
    std::unordered_map<std::string, CardPtr> old;
    // When the live file is missing or does not read, the map stays empty and the pictures keep
    // the values from the reply. For a repeated id the first card wins, since emplace does not
    // overwrite.
    if (auto live = CommonUtil::LoadDataToLocal(CardSaveManager::LivePath(CardSaveManager::CardName))) {
        if (auto cards = CardSaveManager::CardListFromJson(*live))
            for (CardPtr& card : *cards) old.emplace(card->id, std::move(card));
    }
    engine::Log::Info("card data size :{}", text.size());
    std::optional<Json::array_t> elements = ReadArray(text);
    if (!elements) return false;
    // The lower bound of 1 keeps a setting of zero or less from emptying the catalogue. With a cap
    // of 50000, a reply of 60000 rows loses its last 10000.
    if (const auto cap = static_cast<std::size_t>(std::max<std::int64_t>(1, kMaxCatalogueCards.Get()));
        elements->size() > cap) {
        engine::Log::Error("card data: {} pictures are over the catalogue's cap of {}; the first {} are kept",
                           elements->size(), cap, cap);
        elements->resize(cap);
    }
    // The hub's own new and today tests against the player clock, on a converter of this batch.
    ReleaseTimes dates;
    dates.Restart(true);
    std::vector<CardPtr> cards;
    cards.reserve(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
        std::optional<Json> row = ReadRow((*elements)[i]);
        if (!row) return false;
        auto card = std::make_shared<CardVO>();
        try {
            *card = row->get<CardVO>();
        } catch (const std::exception& error) {
            engine::Log::Warning("card row {} does not read: {}", i, error.what());
            return false;
        }
        // The original text is kept to tell two cases apart: an empty date from the server is
        // accepted, while a non-empty one that DateFormat turns into nothing is unreadable.
        const std::string given = card->releaseDate;
        card->releaseDate = CommonUtil::DateFormat(given);
        if (card->releaseDate.empty() && !given.empty()) {
            // One picture the library cannot date is left out, not the whole catalogue.
            engine::Log::Warning("card row {} ({}) skipped: unreadable release date '{}'", i, card->id,
                                 given);
            continue;
        }
        // The index is the row's place in the reply, not in the saved list, so skipping row 2 of
        // four leaves the indices 0, 1 and 3.
        card->index = static_cast<std::int32_t>(i);
        card->isShow = true;
        // This refers to the card's own member, so both tests below must run before the
        // carried-over dates are written into it; they judge the dates of the reply.
        const std::string& date = card->isRecommended ? card->recDate : card->releaseDate;
        card->isNew = dates.IsNew(date);
        card->isRestriction = card->IsResCard() && dates.IsToday(date);
        // A non-empty recDate in the live card marks it as one whose dates were given locally. The
        // four members are taken over together, so the dates and flags still match each other.
        if (const auto found = old.find(card->id); found != old.end() && !found->second->recDate.empty()) {
            card->recDate = found->second->recDate;
            card->releaseDate = found->second->releaseDate;
            card->isDaily = found->second->isDaily;
            card->isRecommended = found->second->isRecommended;
        }
        cards.push_back(std::move(card));
    }
    return CardSaveManager::SaveCardData(cards);
}

// A row lacking id, index or category refuses the reply, while a missing or null name becomes
// "-1".
bool GameDataManager::DecodeCategoryData(std::string_view text) {
    std::optional<Json::array_t> rows =
        DecodeShaped(text, RowShape{{"id", "index", "category"}, {"name"}, {}});
    if (!rows) return false;
    std::vector<CategoryPtr> categories;
    categories.reserve(rows->size());
    for (const Json& row : *rows) {
        // Indexing a const JSON object requires the key to exist, which the shape guarantees for
        // these three; the optional name therefore goes through value(). The fields are filled by
        // position, with category ahead of index, unlike the order in the shape.
        categories.push_back(std::make_shared<CategoryVO>(
            CategoryVO{row["id"].get<std::string>(), row["category"].get<std::string>(),
                       row["index"].get<std::string>(), row.value("name", std::string("-1"))}));
    }
    return CardSaveManager::SaveCategoryData(categories);
}

// All four members are optional, so a missing one becomes an empty text and the row is kept.
bool GameDataManager::DecodeNextPicData(std::string_view text) {
    std::optional<Json::array_t> rows =
        DecodeShaped(text, RowShape{{}, {"id", "categoryId", "sort", "cardId"}, {}});
    if (!rows) return false;
    std::vector<NextPicVO> list;
    list.reserve(rows->size());
    for (const Json& row : *rows)
        list.push_back(NextPicVO{row.value("id", std::string()), row.value("categoryId", std::string()),
                                 row.value("sort", std::string()), row.value("cardId", std::string())});
    return CardSaveManager::SaveNextPicData(list);
}

bool GameDataManager::DecodeGlobalConfigData(std::string_view text) {
    std::optional<Json::array_t> rows = DecodeShaped(text, RowShape{{}, {"id", "var"}, {}});
    if (!rows) return false;
    std::vector<GlobalConfigVo> list;
    list.reserve(rows->size());
    for (const Json& row : *rows)
        list.push_back(GlobalConfigVo{row.value("id", std::string()), row.value("var", std::string())});
    return CardSaveManager::SaveGlobalConfigData(list);
}

// Compares the reply with the hub's current RecommendConfig and reports the outcome through
// changed, which is set on every path. False is returned only when the save fails.
bool GameDataManager::DecodeRecommendData(std::string_view text, bool& changed) {
    std::vector<std::string> ids = ParseRecommendIds(text);
    changed = ids.size() != RecommendConfig.size() ||
              !std::ranges::all_of(RecommendConfig, [&](const std::string& id) {
                  // Order does not count: with "a, b" in the hub, a reply of "b, a" is unchanged,
                  // while "a, c" or "a, b, c" is a change.
                  return std::ranges::find(ids, id) != ids.end();
              });
    // Success without a save: nothing is written for this kind, and changed is how the caller
    // learns that.
    if (!changed) return true;
    return CardSaveManager::SaveRecommendData(ids);
}

// Only the outer array is checked here; reading the rows is left to ReadActivityRows with the
// converter for this kind. The two decoders below work the same way.
bool GameDataManager::DecodeActivityData(std::string_view text) {
    std::optional<Json::array_t> elements = ReadArray(text);
    if (!elements) return false;
    return CardSaveManager::SaveActivityData(ReadActivityRows<AccumulationData>(
        "Activity", Json(std::move(*elements)), &AccumulationDataFromServer));
}

bool GameDataManager::DecodeFlopActivityData(std::string_view text) {
    std::optional<Json::array_t> elements = ReadArray(text);
    if (!elements) return false;
    return CardSaveManager::SaveFlopActivityData(
        ReadActivityRows<FlopData>("FlopActivity", Json(std::move(*elements)), &FlopDataFromServer));
}

bool GameDataManager::DecodeRookiePlanData(std::string_view text) {
    std::optional<Json::array_t> elements = ReadArray(text);
    if (!elements) return false;
    return CardSaveManager::SaveRookiePlanData(ReadActivityRows<RookiePlanData>(
        "RookiePlan", Json(std::move(*elements)), &RookiePlanDataFromServer));
}

// An empty array still counts as decoded, so its empty list is passed to save; a reply that does
// not decode never reaches save.
bool GameDataManager::DecodeRowsData(DataType kind, std::string_view text) {
    for (const RowsKind& entry : kRowsKinds) {
        if (entry.kind != kind) continue;
        std::optional<Json::array_t> rows = DecodeShaped(text, entry.shape);
        return rows && entry.save(*rows);
    }
    // A kind without a table entry fails just like an unreadable reply.
    return false;
}

// Sends a reply to the decoder of its kind. recommendChanged is written only for Recommend; for
// the other kinds it keeps the value the caller gave it.
bool GameDataManager::Decode(DataType kind, std::string_view text, bool& recommendChanged) {
    switch (kind) {
        case DataType::Cards:
            return DecodeCardData(text);
        case DataType::Category:
            return DecodeCategoryData(text);
        case DataType::NextPic:
            return DecodeNextPicData(text);
        case DataType::GlobalConfig:
            return DecodeGlobalConfigData(text);
        case DataType::Recommend:
            return DecodeRecommendData(text, recommendChanged);
        case DataType::Activity:
            return DecodeActivityData(text);
        case DataType::FlopActivity:
            return DecodeFlopActivityData(text);
        case DataType::RookiePlan:
            return DecodeRookiePlanData(text);
        // The kinds in kRowsKinds arrive here, so a new kind needs either its own case above or an
        // entry in that table.
        default:
            return DecodeRowsData(kind, text);
    }
}
