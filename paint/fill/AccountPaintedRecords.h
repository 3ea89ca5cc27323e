#pragma once
// What the save after a fill tells the rest of the game, answered by its owners: the painted
// lists go to the offline account (the lists My Work and the cards read, kept across runs), the
// changed picture to the register of this run (DeliverManager), and the question about the plain
// thumbnail's package to the asset-package provider's download cache.

#include "paint/fill/PaintedPictureRecords.h"

class AccountPaintedRecords final : public PaintedPictureRecords {
public:
    void AddPictureData(std::string_view key, std::string_view cardName) override;
    [[nodiscard]] bool PaintedNewContains(std::string_view cardName) const override;
    void PictureChanged(std::string_view cardName) override;
    [[nodiscard]] bool IsPackageCached(std::string_view packageName) const override;
    void DropCachedPackage(std::string_view packageName) override;
};
