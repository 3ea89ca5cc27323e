/*
 * Answers history look-ups and list additions from the offline account while an instance exists,
 * and from the forwarded neighbour otherwise; the instance is asked for on each call, so an
 * account that starts or ends later is noticed.
 */
#include "paint/complete/AccountCompletionLists.h"

#include "data/account/OfflineAccountManager.h"

#include <algorithm>

bool AccountCompletionLists::CompletedHistoryHolds(std::string_view pictureId) {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    if (!account) return ForwardingCompletionNeighbours::CompletedHistoryHolds(pictureId);
    return std::ranges::find(account->completedHistoryIdsList, pictureId) !=
           account->completedHistoryIdsList.end();
}

// The account knows which lists move an id to the front and which append it once.
void AccountCompletionLists::AddPictureData(std::string_view listKey, std::string_view pictureId,
                                            bool toFront) {
    // toFront reaches only the forwarded call.
    OfflineAccountManager* account = OfflineAccountManager::Instance();
    if (account)
        account->AddPictureData(std::string(listKey), std::string(pictureId));
    else
        ForwardingCompletionNeighbours::AddPictureData(listKey, pictureId, toFront);
}
