#pragma once
// What the save after a fill tells the rest of the game: the painted lists of the offline account
// (most recent first), the register of pictures changed in this run that the hint tips read, and
// the download cache of the picture's plain thumbnail package. The account and the asset provider
// answer for it through paint's module; until they do, paint's module provides the in-memory one.

#include <string>
#include <string_view>
#include <vector>

class PaintedPictureRecords {
public:
    virtual ~PaintedPictureRecords() = default;
    // Moves the picture to the front of the named list ("PaintedPictureID", "PaintedNewPictureID").
    virtual void AddPictureData(std::string_view key, std::string_view cardName) = 0;
    [[nodiscard]] virtual bool PaintedNewContains(std::string_view cardName) const = 0;
    virtual void PictureChanged(std::string_view cardName) = 0;
    [[nodiscard]] virtual bool IsPackageCached(std::string_view packageName) const = 0;
    virtual void DropCachedPackage(std::string_view packageName) = 0;
};

// Lists kept for the run only; no package cache.
class InMemoryPaintedPictureRecords final : public PaintedPictureRecords {
public:
    void AddPictureData(std::string_view key, std::string_view cardName) override;
    [[nodiscard]] bool PaintedNewContains(std::string_view cardName) const override;
    void PictureChanged(std::string_view cardName) override { changed.emplace_back(cardName); }
    [[nodiscard]] bool IsPackageCached(std::string_view /*packageName*/) const override { return false; }
    void DropCachedPackage(std::string_view packageName) override { dropped.emplace_back(packageName); }

    std::vector<std::string> painted;
    std::vector<std::string> paintedNew;
    std::vector<std::string> changed;
    std::vector<std::string> dropped;
};
