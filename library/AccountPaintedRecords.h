#pragma once
// The painting page's save records a painted picture through PaintedPictureRecords; paint's own
// answer keeps the lists for the run only. Here the lists go to the offline account (the list My
// Work and the cards read, kept across runs); the package cache questions go on to paint's answer.

#include "paint/fill/PaintedPictureRecords.h"

#include "engine/core/Handle.h"

class OfflineAccountManager;

class AccountPaintedRecords final : public PaintedPictureRecords {
public:
    AccountPaintedRecords(OfflineAccountManager& account, PaintedPictureRecords& next);

    void AddPictureData(std::string_view key, std::string_view cardName) override;
    [[nodiscard]] bool PaintedNewContains(std::string_view cardName) const override;
    void PictureChanged(std::string_view cardName) override { m_next.PictureChanged(cardName); }
    [[nodiscard]] bool IsPackageCached(std::string_view packageName) const override {
        return m_next.IsPackageCached(packageName);
    }
    void DropCachedPackage(std::string_view packageName) override { m_next.DropCachedPackage(packageName); }

private:
    engine::Handle<OfflineAccountManager> m_account;
    PaintedPictureRecords& m_next;
};
