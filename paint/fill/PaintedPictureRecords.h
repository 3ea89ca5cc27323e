#pragma once
// What the save after a fill tells the rest of the game: the painted lists of the offline account
// (most recent first), the register of pictures changed in this run that the hint tips read, and
// the download cache of the picture's plain thumbnail package. paint's module answers it with the
// account, the register and the asset provider (AccountPaintedRecords).

#include <string_view>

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
