/*
 * Turns one server row into an achievement object. FromJson fills the text fields, the constructor
 * parses the numbers from them once, and the remaining methods combine those with the player's
 * stored record. Whatever changes during play is read and written through PlayerPrefHelper under
 * the row's id text, so the setters can be const and two objects with the same id share one
 * record. Names and descriptions are looked up as text ids on each call.
 */
#include "rewards/FruitionData.h"

#include "ui/UISocialPopup.h"

#include "core/CardVO.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace {

using Field = std::string FruitionV0::*;
// In the byte order of the names, the order a row object keeps its fields in.
constexpr std::array<std::pair<std::string_view, Field>, 21> kFields{{
    {"afterId", &FruitionV0::afterId},
    {"backGround", &FruitionV0::backGround},
    {"describe", &FruitionV0::describe},
    {"groupId", &FruitionV0::groupId},
    {"id", &FruitionV0::id},
    {"isValid", &FruitionV0::isValid},
    {"largeType", &FruitionV0::largeType},
    {"madelIcon", &FruitionV0::madelIcon},
    {"madelIconRemote", &FruitionV0::madelIconRemote},
    {"madelType", &FruitionV0::madelType},
    {"name", &FruitionV0::name},
    {"ord", &FruitionV0::ord},
    {"preId", &FruitionV0::preId},
    {"rewardType", &FruitionV0::rewardType},
    {"rewardVar", &FruitionV0::rewardVar},
    {"subId", &FruitionV0::subId},
    {"tgNumber", &FruitionV0::tgNumber},
    {"timeEnd", &FruitionV0::timeEnd},
    {"timeStart", &FruitionV0::timeStart},
    {"type", &FruitionV0::type},
    {"value1", &FruitionV0::value1},
}};
// FromJson's single walk depends on this order: a name out of place would be stepped over and its
// field left empty without any error.
static_assert(std::ranges::is_sorted(kFields, {}, &std::pair<std::string_view, Field>::first));

std::string TextOf(int textId) { return TextTable::Get().GetStringById(textId); }

PlayerPrefHelper& Prefs() { return PlayerPrefHelper::GetInstance(); }

}  // namespace

FruitionV0 FruitionV0::FromJson(const nlohmann::json& row) {
    FruitionV0 result;
    // Anything but an object gives a row with every field empty; InitFruitionData then skips it
    // for its empty id.
    if (!row.is_object()) return result;
    // One walk over the row's fields and the known names together, both in name order.
    auto known = kFields.begin();
    for (auto item = row.begin(); item != row.end() && known != kFields.end(); ++item) {
        const std::string& name = item.key();
        while (known != kFields.end() && known->first < name) ++known;
        // An unknown key leaves the known name where it is. With "extra" between "describe" and
        // "groupId", the walk waits at "groupId" and matches it on a later key.
        if (known == kFields.end() || known->first != name) continue;
        // A null counts as missing; the number 5 becomes "5" and true becomes "true".
        if (!item->is_null())
            result.*(known->second) = item->is_string() ? item->get_ref<const std::string&>() : item->dump();
        ++known;
    }
    return result;
}

FruitionData::FruitionData(FruitionV0 row) : fruitionV0(std::move(row)) {
    m_id = CatalogueInt(fruitionV0.id, 0);
    m_ord = CatalogueInt(fruitionV0.ord, 0);
    m_groupId = CatalogueInt(fruitionV0.groupId, -1);
    m_subId = CatalogueInt(fruitionV0.subId, -1);
    // For type "5" the count is measured against value1, and tgNumber is left as text for
    // DescribeStage.
    m_tgNumber = CatalogueInt(fruitionV0.type == "5" ? fruitionV0.value1 : fruitionV0.tgNumber, 0);
    m_rewardType = CatalogueInt(fruitionV0.rewardType, 0);
    // Any value but "1", an empty one included, makes a theme achievement.
    flType = fruitionV0.largeType == "1" ? FruitionLargeType::GameFruition : FruitionLargeType::ThemeFruition;
}

int FruitionData::currentCompletedNumber() const { return Prefs().GetFruitionProgress(fruitionV0.id); }

void FruitionData::SetCurrentCompletedNumber(int count) const {
    Prefs().SetFruitionProgress(fruitionV0.id, count);
}

float FruitionData::progress() const {
    // This also keeps the division below from a zero target. The result is not capped: 3 of 4
    // gives 0.75, 6 of 4 gives 1.5.
    if (m_tgNumber <= 0) return 1.0f;
    return static_cast<float>(currentCompletedNumber()) / static_cast<float>(m_tgNumber);
}

FruitionState FruitionData::fruitionState() const {
    // Compares the whole numbers directly, so no rounding is involved.
    return currentCompletedNumber() >= m_tgNumber ? FruitionState::Completed : FruitionState::InProgress;
}

int FruitionData::rank() const { return Prefs().GetFruitionRank(fruitionV0.id); }
void FruitionData::SetRank(int rankValue) const { Prefs().SetFruitionRank(fruitionV0.id, rankValue); }

std::string FruitionData::name() const {
    const std::string text = TextOf(CatalogueInt(fruitionV0.name, -1));
    if (!IsGame()) return text;
    return FillPlaceholders(text, {std::to_string(m_subId)});
}

std::string FruitionData::DescribeWith(std::initializer_list<std::string_view> values) const {
    return FillPlaceholders(TextOf(CatalogueInt(fruitionV0.describe, -1)), values);
}

std::string FruitionData::DescribeTarget() const { return DescribeWith({std::to_string(m_tgNumber)}); }

std::string FruitionData::DescribeStage() const {
    // Both values are the row's own text, in the order {0} = value1, {1} = tgNumber.
    if (fruitionV0.type == "5") return DescribeWith({fruitionV0.value1, fruitionV0.tgNumber});
    return DescribeTarget();
}

std::string FruitionData::DateTimeCompleted() const {
    return Prefs().GetFruitionCompletedTime(fruitionV0.id);
}

bool FruitionData::isGetReward() const { return Prefs().GetIsFruitionGetReward(fruitionV0.id); }
void FruitionData::SetIsGetReward(bool claimed) const {
    Prefs().SetIsFruitionGetReward(fruitionV0.id, claimed ? 1 : 0);
}

void FruitionData::SaveCompletedTime() const { Prefs().SetFruitionCompletedTime(fruitionV0.id); }

void FruitionData::SaveFruitionOrder(int order) const { Prefs().SetFrutionOrder(fruitionV0.id, order); }
int FruitionData::GetFruitionOrder() const { return Prefs().GetFruitionOrder(fruitionV0.id); }

void FruitionData::SetFruitionChangeState(int state) const {
    Prefs().SetFruitionChangeState(fruitionV0.id, state);
}
int FruitionData::GetFruitionChangeState() const { return Prefs().GetFruitionChangeState(fruitionV0.id); }
