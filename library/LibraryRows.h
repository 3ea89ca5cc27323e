#pragma once
// The picture rows of the library's vertical lists: two cards side by side on phones, three on
// tablets. Every slot holds a library card ("left", "right", "right2") and a theme picture card
// ("leftThm", "rightThm", "right2Thm"); the slot shows the theme card for a picture whose record
// names a theme, else the library card. A row only binds, releases and re-binds the cards of its
// slots; the cards do the rest.

#include "library/ContentItemPicture.h"

#include "ui/UIWarpContent.h"

#include <array>
#include <string>

class SquareCellView2 : public VerCellView {
public:
    static constexpr std::array<std::string_view, 3> kSlotNames{"left", "right", "right2"};
    static constexpr std::array<std::string_view, 3> kThemeSlotNames{"leftThm", "rightThm", "right2Thm"};

    // The cards of the row's slots; 2 here, 3 in the wide row.
    int slotCount = 2;
    std::string typeStr;
    std::array<std::string, 3> cards;

    void SetDataBase(const std::string& card1, const std::string& card2, const std::string& card3,
                     const std::string& type) override;
    void RecyleCellBase() override;
    void RefreshCellView() override;

    // The library card and the theme card of a slot, found again at every use: rows are copied
    // from their template. Either may be missing.
    [[nodiscard]] ContentItemPicture* SlotCard(int slot) const;
    [[nodiscard]] ContentItemPicture* SlotThemeCard(int slot) const;
    // The card of the slot that shows this picture.
    [[nodiscard]] ContentItemPicture* CardFor(int slot, const std::string& id) const;
};

class SquareCellView3 final : public SquareCellView2 {
public:
    SquareCellView3() { slotCount = 3; }
};
