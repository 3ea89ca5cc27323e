/*
 * Turns a finished picture into lasting records: ids in the account's lists, achievement updates
 * and analytics rows. Keeping and reporting are separate calls with separate memories of a first
 * completion, the account's history list for one and the stored completed state for the other. The
 * finish row and the rows of entering or leaving all go through ReportEnterLevel.
 */
#include "paint/complete/CompletionRecords.h"

#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"
#include "data/account/OfflineAccountManager.h"
#include "paint/complete/CompletionNeighbours.h"
#include "paint/complete/CompletionRules.h"
#include "services/analytics/ReportCenter.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace completion {

namespace {
// Pictures of this many regions count towards the large-picture milestone.
constexpr int kLargePictureRegions = 600;
}  // namespace

bool KeepCompletedPicture(const CardVO& picture) {
    CompletionNeighbours& rewards = CompletionNeighbours::Current();
    OfflineAccountManager* account = OfflineAccountManager::Instance();
    if (!account) engine::Log::Error("completion of {}: no player account to keep it", picture.id);
    auto add = [account, &picture](std::string_view list) {
        if (account) account->AddPictureData(std::string(list), picture.id);
    };
    // Looked up before any list is changed, since the add below would make a first completion look
    // like a repeat. Without an account this is false, so the painter achievement is still updated
    // while the add does nothing.
    const bool inHistory = account && std::ranges::find(account->completedHistoryIdsList, picture.id) !=
                                          account->completedHistoryIdsList.end();
    if (!inHistory) {
        add(ConstantUtils::CompletedHistory);
        rewards.UpdateFruitionPainter(picture.categoryId);
    }
    rewards.UpdateFruitionsState(picture.id);
    if (picture.isRestriction) add(ConstantUtils::TImeFreeCompleted);
    add(ConstantUtils::CompletedPictureID);
    // The store would otherwise write the lists only when the app pauses or quits.
    if (!account) return false;
    // The ids are already in the lists in memory here. A failed write turns the result to false,
    // which keeps PictureBook from raising OnCompletionSaved.
    if (engine::Status saved = account->SaveLists(); !saved) {
        engine::Log::Error("completion of {} not saved: {}", picture.id, saved.GetError().Message());
        ReportCenter::PrintLog("completion lists not saved: " + saved.GetError().Message(),
                               LogSeverity::LogError, CustomLogType::Paint);
        return false;
    }
    return true;
}

void ReportCompletion(const CardVO& picture, int regionCount, int paintedCount) {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    if (prefs.GetCardCompletedState(picture.id)) return;
    // Set before the rows go out, so a second call for this picture returns above and neither
    // reports nor counts it again.
    prefs.SetCardCompletedState(picture.id, 1);
    if (TrackingManager* tracking = TrackingManager::Instance()) {
        tracking->ReportFirstStart(4, picture.id);
        tracking->TrackFirstCompletion(picture.categoryId, regionCount);
    }
    // Counted even without a tracking manager: 599 regions leave the number alone, 600 raise it by
    // one.
    if (regionCount >= kLargePictureRegions)
        prefs.SetCompletedLargeNumberNew(prefs.completedLargeNumberNew() + 1);
    ReportEnterLevel(picture, BI_ENTER_LEVEL::FINISH, regionCount, paintedCount);
}

void ReportEnterLevel(const CardVO& picture, BI_ENTER_LEVEL action, int regionCount, int paintedCount) {
    TrackingManager* tracking = TrackingManager::Instance();
    if (!tracking) return;
    // FIXME: the catalogue record has no step member yet; a theme picture reports as unstepped.
    for (const int type : LevelReportPictureTypes(picture.purchaseType, picture.theme, ""))
        tracking->ReportEnterLevel(action, regionCount, paintedCount, picture.id, type);
}

}  // namespace completion
