/*
 * Keeps painted card names in two in-memory lists, erasing a name before putting it in front so
 * that it isn't listed twice.
 */
#include "paint/fill/PaintedPictureRecords.h"

#include "core/ConstantUtils.h"

#include <algorithm>

void InMemoryPaintedPictureRecords::AddPictureData(std::string_view key, std::string_view cardName) {
    // Any other key selects the painted list.
    std::vector<std::string>& list = key == ConstantUtils::PaintedNewPictureID ? paintedNew : painted;
    std::erase(list, std::string(cardName));
    list.insert(list.begin(), std::string(cardName));
}

bool InMemoryPaintedPictureRecords::PaintedNewContains(std::string_view cardName) const {
    return std::find(paintedNew.begin(), paintedNew.end(), cardName) != paintedNew.end();
}
