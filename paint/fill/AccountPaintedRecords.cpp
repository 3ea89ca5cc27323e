/*
 * Forwards each request to the singleton that owns the data, looked up again on every call, so no
 * pointer is held between calls. A missing owner is tolerated: questions answer false and changes
 * are dropped, with a log line when it is a list entry that is lost.
 */
#include "paint/fill/AccountPaintedRecords.h"

#include "paint/powerups/RewardTip.h"

#include "data/AssetProvider.h"
#include "data/account/OfflineAccountManager.h"

#include "engine/core/Log.h"

#include <algorithm>

void AccountPaintedRecords::AddPictureData(std::string_view key, std::string_view cardName) {
    if (OfflineAccountManager* account = OfflineAccountManager::Instance())
        account->AddPictureData(std::string(key), std::string(cardName));
    else
        engine::Log::Error("painted {}: no player account to keep it in {}", cardName, key);
}

bool AccountPaintedRecords::PaintedNewContains(std::string_view cardName) const {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    // Without an account the answer is false, so PictureBook goes on to call AddPictureData, which
    // logs that there is no account.
    return account &&
           std::ranges::find(account->paintedNewIdsList, cardName) != account->paintedNewIdsList.end();
}

void AccountPaintedRecords::PictureChanged(std::string_view cardName) {
    if (DeliverManager* changed = DeliverManager::Instance()) changed->PictureChanged(cardName);
}

bool AccountPaintedRecords::IsPackageCached(std::string_view packageName) const {
    const AssetProvider* provider = AssetProvider::Instance();
    return provider && provider->IsVersionCached(packageName);
}

void AccountPaintedRecords::DropCachedPackage(std::string_view packageName) {
    if (AssetProvider* provider = AssetProvider::Instance()) provider->RemoveCachedVersions(packageName);
}
