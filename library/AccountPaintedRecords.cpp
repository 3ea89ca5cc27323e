/*
 * Sends painted-picture records to the offline account while its handle resolves, and otherwise to
 * the next recorder, choosing afresh on each call.
 */
#include "library/AccountPaintedRecords.h"

#include "data/account/OfflineAccountManager.h"

#include <algorithm>

// The next recorder is held by plain reference and must outlive this object; the account may go
// first.
AccountPaintedRecords::AccountPaintedRecords(OfflineAccountManager& account, PaintedPictureRecords& next)
    : m_account(&account), m_next(next) {}

void AccountPaintedRecords::AddPictureData(std::string_view key, std::string_view cardName) {
    if (OfflineAccountManager* account = m_account.Get())
        account->AddPictureData(std::string(key), std::string(cardName));
    else
        m_next.AddPictureData(key, cardName);
}

bool AccountPaintedRecords::PaintedNewContains(std::string_view cardName) const {
    const OfflineAccountManager* account = m_account.Get();
    if (!account) return m_next.PaintedNewContains(cardName);
    return std::ranges::find(account->paintedNewIdsList, cardName) != account->paintedNewIdsList.end();
}
