/*
 * Hands the library's pages the service registered for an interface, or a placeholder made on
 * first need. Each Get goes through Found, which asks the service owner anew on every call, so a
 * service provided later takes over from the placeholder at the next Get. The picture lists'
 * placeholder does real work on the offline account, while the sharing one only logs.
 */
#include "library/LibraryNeighbours.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <algorithm>
#include <memory>

namespace {

// Placeholders used without a service owner (tools, tests that provide nothing); the access one
// keeps the free-picture flag, so it goes with the process state.
std::unique_ptr<OpenPictureAccess> g_access;
// Registered at static initialisation. The reset destroys the placeholder, so the next Get builds
// one with showFree false again, and a reference from an earlier Get must not be kept across it.
const bool g_accessReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { g_access.reset(); });

template <typename Interface, typename Placeholder>
Interface& Found(std::unique_ptr<Placeholder>& fallback) {
    if (Interface* found = engine::FindService<Interface>()) return *found;
    if (!fallback) fallback = std::make_unique<Placeholder>();
    return *fallback;
}

}  // namespace

// A record in the catalogue is enough to own the picture; an id without one is not owned.
bool OpenPictureAccess::HaveCard(const CardVO& card) {
    return GameDataManager::Instance().GetCardVO(card.id) != nullptr;
}

PictureAccess& PictureAccess::Get() {
    (void)g_accessReset;
    return Found<PictureAccess>(g_access);
}

// Without an account, or without a list of that name, the answer is false.
bool AccountPictureLists::Contains(std::string_view listName, std::string_view cardId) {
    OfflineAccountManager* account = OfflineAccountManager::Instance();
    const std::vector<std::string>* list = account ? account->ListNamed(listName) : nullptr;
    return list && std::ranges::find(*list, cardId) != list->end();
}

void AccountPictureLists::RemovePictureData(std::string_view listName, std::string_view cardId, bool save) {
    if (OfflineAccountManager* account = OfflineAccountManager::Instance())
        account->RemovePictureData(std::string(listName), std::string(cardId), save);
}

bool PlayerPictureLists::IsCompleted(std::string_view cardId) {
    return Contains("CompletedPictureID", cardId);
}

PlayerPictureLists& PlayerPictureLists::Get() {
    // May outlive an account, as it holds no pointer to one and asks for the instance on every
    // call.
    static std::unique_ptr<AccountPictureLists> fallback;
    return Found<PlayerPictureLists>(fallback);
}

void NoPictureSharing::Share(const CardVO& card, ShareSaveType type) {
    engine::Log::Warning("sharing is not available yet: {} ({})", card.id, static_cast<int>(type));
}
void NoPictureSharing::ShareColoring(const CardVO& card, ShareSaveType type) { Share(card, type); }

PictureSharing& PictureSharing::Get() {
    static std::unique_ptr<NoPictureSharing> fallback;
    return Found<PictureSharing>(fallback);
}

PictureDecorations& PictureDecorations::Get() {
    static std::unique_ptr<NoPictureDecorations> fallback;
    return Found<PictureDecorations>(fallback);
}

void NoLibraryRewards::ShowGameStore() { engine::Log::Info("[UITab] no token store yet"); }

void NoLibraryRewards::ShowAchievementPage(int toggleIndex) {
    engine::Log::Info("[Library] no achievement page yet (page {})", toggleIndex);
}

LibraryRewards& LibraryRewards::Get() {
    static std::unique_ptr<NoLibraryRewards> fallback;
    return Found<LibraryRewards>(fallback);
}
