// CommonUtil: catalogue and configuration queries.

#include "core/CatalogueSource.h"
#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "core/ServiceLookup.h"

#include "engine/core/Log.h"
#include "platform/sdk/Sdk.h"

#include <array>
#include <charconv>
#include <utility>

CatalogueSource& CatalogueSource::Get() { return ServiceOrStandIn<CatalogueSource, InMemoryCatalogue>(); }

// Linear scan that skips null entries; with duplicate ids the first card wins, and an unknown id
// gives null.
CardPtr InMemoryCatalogue::GetCardVO(std::string_view id) {
    for (const CardPtr& card : cards)
        if (card && card->id == id) return card;
    return nullptr;
}

namespace {

// The whole text as a decimal integer (surrounding blanks allowed), or none.
std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so a leading "+" is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: " 12 " gives 12, while "12a", an empty text and a number
    // too large for int give none.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Compares ids as exact text, so "024" is not found under "24"; GetGlobalConfigById compares them
// as numbers instead.
const GlobalConfigVo* FindGlobal(std::string_view id) {
    for (const GlobalConfigVo& entry : CatalogueSource::Get().GlobalConfig())
        if (entry.id == id) return &entry;
    return nullptr;
}

// Returns a pointer into the source's own list, which lets the setters below change the entry in
// place. Use it at once and do not keep it across a change of the list.
ResVersionVo* FindVersion(std::string_view name) {
    for (ResVersionVo& entry : CatalogueSource::Get().ResVersionConfig())
        if (entry.dataName == name) return &entry;
    return nullptr;
}

}  // namespace

int CommonUtil::GetGlobalConfigById(int id) {
    for (const GlobalConfigVo& entry : CatalogueSource::Get().GlobalConfig()) {
        const std::optional<int> entryId = ParseInt(entry.id);
        if (!entryId) {
            engine::Log::Warning("global configuration entry \"{}\" has no numeric id; skipped", entry.id);
            continue;
        }
        if (*entryId != id) continue;
        // The first entry with the id settles the answer: if its value is unreadable the result is
        // 0, and later duplicates are not tried.
        const std::optional<int> value = ParseInt(entry.var);
        if (!value) engine::Log::Warning("global configuration {} = \"{}\" is not an integer", id, entry.var);
        return value.value_or(0);
    }
    return 0;
}

bool CommonUtil::CheckCanFeatureThmInMM(int completedHistoryCount) {
    // With entry 2 set to "5", a count of 4 fails and 5 passes. A missing or unreadable entry
    // reads as 0, so a count of 0 already passes.
    return completedHistoryCount >= GetGlobalConfigById(2);
}

void CommonUtil::InitIsRewardAchievementAds() {
    // -1 marks the setting as not yet read. Once another value is stored later calls leave it
    // alone, while a missing or unreadable entry keeps -1 and lets the next call try again.
    if (ConstantUtils::isRewardAchievementAds != -1) return;
    if (const GlobalConfigVo* entry = FindGlobal("24")) {
        if (const std::optional<int> value = ParseInt(entry->var))
            ConstantUtils::isRewardAchievementAds = *value;
    }
    engine::Log::Info("[24] 领取成就奖励是否需要看广告： {}", ConstantUtils::isRewardAchievementAds);
}

void CommonUtil::InitIsOpenBomb() {
    // Only a value that reads as 1 opens it; an unreadable value compares unequal to 1 and gives
    // false. A missing entry leaves the current setting untouched.
    if (const GlobalConfigVo* entry = FindGlobal("32")) ConstantUtils::isOpenBomb = ParseInt(entry->var) == 1;
}

std::optional<int> CommonUtil::DueAppReviewCount() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const int completed = prefs.CompleteTimes();
    // Without entry "27" the rule text already held in ConstantUtils stays in force.
    if (const GlobalConfigVo* entry = FindGlobal("27")) ConstantUtils::showGradeRule = entry->var;
    auto rule = CommonUtil::GetListFromString(ConstantUtils::showGradeRule);
    if (!rule) {
        engine::Log::Warning("rating-prompt rule \"{}\" does not read: {}", ConstantUtils::showGradeRule,
                             rule.GetError().Message());
        return std::nullopt;
    }
    const int index = prefs.CurrentShowGradeIndex();
    // An index past the end means that all prompts of the rule have been used. The sign is tested
    // before the cast, since a negative index would turn into a huge unsigned one.
    if (rule->empty() || index < 0 || static_cast<std::size_t>(index) >= rule->size()) return std::nullopt;
    // With the rule "3,10,20" and index 1, needCount is 10; a completed count of 12 then answers
    // 10, the threshold and not the count. The index is not advanced here.
    const int needCount = (*rule)[static_cast<std::size_t>(index)];
    engine::Log::Info("[评分弹窗] needCount = {} , showGradeRules =  {}", needCount,
                      ConstantUtils::showGradeRule);
    if (completed >= needCount && !prefs.ASK_APP_REVIEW()) return needCount;
    return std::nullopt;
}

CardPtr CommonUtil::GetCardVoById(std::string_view id) { return CatalogueSource::Get().GetCardVO(id); }

// Results follow the order of ids. Unknown ids add nothing and repeated ids repeat their category,
// so the result may differ in length from ids and must not be matched to it by position.
std::vector<std::string> CommonUtil::IdToCategory(const std::vector<std::string>& ids) {
    std::vector<std::string> keys;
    const std::vector<CategoryPtr>& categories = CatalogueSource::Get().CategoryConfig();
    for (const std::string& id : ids)
        for (const CategoryPtr& category : categories)
            if (category && category->id == id) keys.push_back(category->category);
    return keys;
}

std::optional<std::string> CommonUtil::GetTypeByCategoryID(std::string_view id) {
    // The category list serves only as a sign that the catalogue has loaded; the tag itself comes
    // from the fixed table below, so an id absent from that table gives none even when the
    // catalogue lists it.
    if (CatalogueSource::Get().CategoryConfig().empty()) {
        engine::Log::Error("分类数据获取错误");
        return std::nullopt;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTags{{
        {"4", "animal"},
        {"5", "people"},
        {"6", "bird"},
        {"7", "blossom"},
        {"8", "butterfly"},
        {"9", "place"},
        {"10", "food"},
        {"11", "fantasy"},
        {"12", "mandala"},
        {"13", "texture"},
        {"14", "festival"},
    }};
    for (const auto& [categoryId, tag] : kTags)
        if (categoryId == id) return std::string(tag);
    return std::nullopt;
}

bool CommonUtil::CheckCardPlayVideoTimeEnough(const CardPtr& picture) {
    if (!picture) return false;
    // The default is written into the card itself, so later readers of the same card see "1" too.
    if (picture->purchaseCount.empty()) picture->purchaseCount = "1";
    const std::optional<int> needed = ParseInt(picture->purchaseCount);
    if (!needed) {
        engine::Log::Warning("picture {} has purchaseCount \"{}\"", picture->id, picture->purchaseCount);
        return false;
    }
    return PlayerPrefHelper::GetInstance().GetReVideoTime(picture->id) == *needed;
}

std::optional<nlohmann::json> CommonUtil::GetThemeGeneralCellViewDataByCardVO(const CardPtr& picture) {
    if (!picture || picture->theme.empty()) return std::nullopt;
    for (const nlohmann::json& theme : CatalogueSource::Get().ThemeConfig()) {
        const auto id = theme.find("id");
        // The type is tested before get_ref, which throws when the value is not a string. The
        // match is returned as a copy, so changing it does not touch the catalogue.
        if (id != theme.end() && id->is_string() && id->get_ref<const std::string&>() == picture->theme)
            return theme;
    }
    return std::nullopt;
}

// An unknown name changes nothing, yet the list is still saved when save is true. Passing false
// leaves the change in memory until a later call saves it.
void CommonUtil::SetResNewVersion(std::string_view name, std::string_view version, bool save) {
    if (ResVersionVo* entry = FindVersion(name)) entry->nextVersion = std::string(version);
    if (save) CatalogueSource::Get().SaveResVersionData();
}

void CommonUtil::SetResCurVersion(std::string_view name, std::string_view version) {
    if (ResVersionVo* entry = FindVersion(name)) entry->version = std::string(version);
    CatalogueSource::Get().SaveResVersionData();
}

void CommonUtil::SetResNewVersionToCurVersion(std::string_view name, bool save) {
    // An empty nextVersion means there is nothing to take over, so the current version is kept.
    // nextVersion is not cleared, which makes CheckResIsNew find two equal numbers afterwards.
    if (ResVersionVo* entry = FindVersion(name); entry && !entry->nextVersion.empty())
        entry->version = entry->nextVersion;
    if (save) CatalogueSource::Get().SaveResVersionData();
}

// True means the kind is up to date: versions "3" and "3" give true, "3" and "4" give false. An
// unknown name gives false.
bool CommonUtil::CheckResIsNew(std::string_view name) {
    const ResVersionVo* entry = FindVersion(name);
    if (!entry) return false;
    engine::Log::Info("res->name:{},version:{}nextVersion:{}", entry->dataName, entry->version,
                      entry->nextVersion);
    // No announced version leaves nothing to fetch, so the kind passes as current.
    if (entry->nextVersion.empty()) return true;
    const std::optional<int> current = ParseInt(entry->version);
    const std::optional<int> next = ParseInt(entry->nextVersion);
    // An unreadable version counts as changed, so the kind is fetched again.
    if (!current || !next) return false;
    return *current == *next;
}

void CommonUtil::RateOnGP() {
    platform::SdkClassHandle::Load(platform::SdkClassNames::kCommons)
        .CallStatic("doRateUsAtGP", platform::CurrentActivity());
}

// Both conditions must hold, and the count at which protection ends is itself no longer protected.
bool CommonUtil::isNewInstialAdProtected(int completedHistoryCount) {
    return PlayerPrefHelper::GetInstance().isProtectedPlayer() &&
           completedHistoryCount < ConstantUtils::newPlayerProtectNum;
}

void CommonUtil::SetPlayerReportState() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // 0 means undecided. The first call stores 2 for fewer than two login days and 1 otherwise,
    // and later calls keep that choice even as the days grow.
    if (prefs.PlayerReportState() != 0) return;
    prefs.SetPlayerReportState(prefs.AccumulateLoginDays() < 2 ? 2 : 1);
}
