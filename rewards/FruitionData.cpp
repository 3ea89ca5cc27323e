#include "rewards/FruitionData.h"

#include "ui/UISocialPopup.h"

#include "core/CardVO.h"
#include "core/PlayerPrefHelper.h"
#include "core/TextTable.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

using Field = std::string FruitionV0::*;
constexpr std::array<std::pair<std::string_view, Field>, 21> kFields{{
    {"id", &FruitionV0::id},
    {"largeType", &FruitionV0::largeType},
    {"ord", &FruitionV0::ord},
    {"preId", &FruitionV0::preId},
    {"afterId", &FruitionV0::afterId},
    {"groupId", &FruitionV0::groupId},
    {"subId", &FruitionV0::subId},
    {"isValid", &FruitionV0::isValid},
    {"type", &FruitionV0::type},
    {"value1", &FruitionV0::value1},
    {"tgNumber", &FruitionV0::tgNumber},
    {"name", &FruitionV0::name},
    {"describe", &FruitionV0::describe},
    {"madelType", &FruitionV0::madelType},
    {"madelIcon", &FruitionV0::madelIcon},
    {"backGround", &FruitionV0::backGround},
    {"timeStart", &FruitionV0::timeStart},
    {"timeEnd", &FruitionV0::timeEnd},
    {"madelIconRemote", &FruitionV0::madelIconRemote},
    {"rewardType", &FruitionV0::rewardType},
    {"rewardVar", &FruitionV0::rewardVar},
}};

std::string TextOf(int textId) { return TextTable::Get().GetStringById(textId); }

PlayerPrefHelper& Prefs() { return PlayerPrefHelper::GetInstance(); }

}  // namespace

FruitionV0 FruitionV0::FromJson(const nlohmann::json& row) {
    FruitionV0 result;
    if (!row.is_object()) return result;
    for (const auto& [name, field] : kFields) {
        const auto found = row.find(name);
        if (found == row.end() || found->is_null()) continue;
        result.*field = found->is_string() ? found->get<std::string>() : found->dump();
    }
    return result;
}

FruitionData::FruitionData(FruitionV0 row) : fruitionV0(std::move(row)) {
    m_id = CatalogueInt(fruitionV0.id, 0);
    m_ord = CatalogueInt(fruitionV0.ord, 0);
    m_groupId = CatalogueInt(fruitionV0.groupId, -1);
    m_subId = CatalogueInt(fruitionV0.subId, -1);
    m_tgNumber = CatalogueInt(fruitionV0.type == "5" ? fruitionV0.value1 : fruitionV0.tgNumber, 0);
    m_rewardType = CatalogueInt(fruitionV0.rewardType, 0);
    flType = fruitionV0.largeType == "1" ? FruitionLargeType::GameFruition : FruitionLargeType::ThemeFruition;
}

int FruitionData::currentCompletedNumber() const { return Prefs().GetFruitionProgress(fruitionV0.id); }

void FruitionData::SetCurrentCompletedNumber(int count) const {
    Prefs().SetFruitionProgress(fruitionV0.id, count);
}

float FruitionData::progress() const {
    if (m_tgNumber <= 0) return 1.0f;
    return static_cast<float>(currentCompletedNumber()) / static_cast<float>(m_tgNumber);
}

FruitionState FruitionData::fruitionState() const {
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
