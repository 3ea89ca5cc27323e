/*
 * Forwards the questions of lower-level interfaces to the data hub, the painted-id source, the
 * offline account and the URL settings. The classes keep no state of their own, so an answer
 * reflects those sources at the moment of the call.
 */
#include "data/CatalogueServices.h"

#include "data/account/OfflineAccountManager.h"

#include "data/CardSaveManager.h"
#include "data/GameDataManager.h"
#include "data/HttpUrlConfig.h"

#include "core/CommonUtil.h"
#include "core/PaintedIdsSource.h"

#include <algorithm>

namespace {
GameDataManager& Hub() { return GameDataManager::Instance(); }
}  // namespace

const std::vector<GlobalConfigVo>& HubCatalogue::GlobalConfig() { return Hub().GlobalConfig; }
CardPtr HubCatalogue::GetCardVO(std::string_view id) { return Hub().GetCardVO(id); }
const std::vector<CategoryPtr>& HubCatalogue::CategoryConfig() { return Hub().CategoryConfig(); }
const std::vector<nlohmann::json>& HubCatalogue::ThemeConfig() { return Hub().ThemeConfig; }
// A change made through this reference alters the hub's rows in place; SaveResVersionData is the
// separate step that stores them.
std::vector<ResVersionVo>& HubCatalogue::ResVersionConfig() { return Hub().ResVersionConfig; }
void HubCatalogue::SaveResVersionData() { CardSaveManager::SaveResVersionData(); }

std::vector<PushInfoVo> HubPushConfig::PushConfig() { return Hub().PushConfig; }

bool CataloguePlayerPrefSources::HasCard(std::string_view cardId) const {
    return Hub().GetCardVO(cardId) != nullptr;
}
void CataloguePlayerPrefSources::InitCardsData() { Hub().InitCardsData(); }
const std::vector<NextPicVO>& CataloguePlayerPrefSources::NextPicConfig() const {
    return Hub().NextPicConfig;
}

// Gets the list and scans it on each call, so testing many cards repeats that cost for every one.
bool CataloguePlayerPrefSources::IsPainted(std::string_view cardId) const {
    const std::vector<std::string> painted = PaintedIdsSource::Get().PaintedIds();
    return std::ranges::find(painted, cardId) != painted.end();
}

int CataloguePlayerPrefSources::CompletedCount() const {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account ? static_cast<int>(account->completedIdsList.size()) : 0;
}

// Searches the history list, which is separate from the completedIdsList that CompletedCount
// measures.
bool CataloguePlayerPrefSources::IsInCompletedHistory(std::string_view cardId) const {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account && std::ranges::find(account->completedHistoryIdsList, cardId) !=
                          account->completedHistoryIdsList.end();
}

std::vector<float> CataloguePlayerPrefSources::GetCanRewardProgressList(std::string_view cardId) const {
    const CardPtr card = Hub().GetCardVO(cardId);
    if (!card) return {};
    // The count is needed only as an out parameter and is dropped. An empty result can mean an
    // unknown card as well as a card without steps.
    int count = 0;
    auto steps = CommonUtil::GetCanRewardProgressList(std::string_view(card->inGameVar), count);
    return steps ? std::move(*steps) : std::vector<float>{};
}

std::vector<ObjectAssetV0> HubObjectAssetSources::SavedList() { return Hub().ObjectAssetList(); }

std::string HubObjectAssetSources::BaseUri() {
    std::string base = HttpUrlConfig::GetBaseURI();
    // "host/res" becomes "host/res/", so a relative path can be appended directly; an empty base
    // stays empty instead of turning into "/".
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

void HubObjectAssetSources::SetLanguageLoaded() { Hub().SetLoadServerData(DataType::Language, true); }
