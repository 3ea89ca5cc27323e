/*
 * Answers each question straight from the offline account's id lists, fetching the account on
 * every call and caching nothing, so a change to the lists shows in the next answer.
 */
#include "activities/PlayerProgress.h"

#include "data/account/OfflineAccountManager.h"

#include <algorithm>

namespace {

// A linear scan for an exact match, so a lookup costs up to the whole length of the list.
bool Holds(const std::vector<std::string>& list, std::string_view id) {
    return std::ranges::find(list, id) != list.end();
}

}  // namespace

int PlayerProgress::CompletedHistoryCount() {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account ? static_cast<int>(account->completedHistoryIdsList.size()) : 0;
}

bool PlayerProgress::IsInCompletedHistory(std::string_view cardId) {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account && Holds(account->completedHistoryIdsList, cardId);
}

bool PlayerProgress::IsCompleted(std::string_view cardId) {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account && Holds(account->completedIdsList, cardId);
}
