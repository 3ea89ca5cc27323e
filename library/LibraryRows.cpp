/*
 * Binds picture ids to the card slots of a recycled list row, where a slot can hold a library card
 * and a theme card and binding shows at most one. SetDataBase stores the ids and binds the cards,
 * RefreshCellView rebinds those still active, and RecyleCellBase releases the cards, picking them
 * again from the stored ids.
 */
#include "library/LibraryRows.h"

#include "data/GameDataManager.h"

#include "engine/core/Object.h"

namespace {

// An empty id gives null without a catalogue lookup.
CardPtr Record(const std::string& id) {
    return id.empty() ? nullptr : GameDataManager::Instance().GetCardVO(id);
}

bool Present(const std::string& id) { return Record(id) != nullptr; }

bool IsThemePicture(const std::string& id) {
    const CardPtr card = Record(id);
    return card && card->IsThemeCard();
}

void Show(ContentItemPicture* card, bool shown) {
    if (card && card->GetObject()->ActiveSelf() != shown) card->GetObject()->SetActive(shown);
}

ContentItemPicture* CardOf(const engine::Object& row, std::string_view name) {
    engine::Object* child = row.FindChild(name);
    return child ? child->GetComponent<ContentItemPicture>() : nullptr;
}

}  // namespace

ContentItemPicture* SquareCellView2::SlotCard(int slot) const {
    return CardOf(*GetObject(), kSlotNames[static_cast<std::size_t>(slot)]);
}

ContentItemPicture* SquareCellView2::SlotThemeCard(int slot) const {
    return CardOf(*GetObject(), kThemeSlotNames[static_cast<std::size_t>(slot)]);
}

// A theme picture falls back to the library card when the row has no theme card in that slot.
ContentItemPicture* SquareCellView2::CardFor(int slot, const std::string& id) const {
    ContentItemPicture* theme = SlotThemeCard(slot);
    return IsThemePicture(id) && theme ? theme : SlotCard(slot);
}

void SquareCellView2::SetDataBase(const std::string& card1, const std::string& card2,
                                  const std::string& card3, const std::string& type) {
    // Assigned in place: a row keeps the longest ids it held, so binding it again allocates nothing.
    cards[0] = card1;
    cards[1] = card2;
    cards[2] = card3;
    typeStr = type;
    // With two slots and the ids "a" and "", slot 0 binds "a" and slot 1 hides both its cards.
    for (int slot = 0; slot < slotCount; ++slot) {
        ContentItemPicture* library = SlotCard(slot);
        ContentItemPicture* theme = SlotThemeCard(slot);
        // Both cards get the type before either is bound, so ScrollCellIndex runs with it already
        // set.
        for (ContentItemPicture* card : {library, theme})
            if (card) card->typeStr = typeStr;
        const std::string& id = cards[static_cast<std::size_t>(slot)];
        // The first slot of a row is always bound: the list never hands out a row without it.
        if (slot != 0 && !Present(id)) {
            Show(library, false);
            Show(theme, false);
            continue;
        }
        ContentItemPicture* shown = CardFor(slot, id);
        Show(library, shown == library);
        Show(theme, shown == theme);
        if (shown) shown->ScrollCellIndex(id);
    }
}

void SquareCellView2::RecyleCellBase() {
    for (int slot = 0; slot < slotCount; ++slot) {
        const std::string& id = cards[static_cast<std::size_t>(slot)];
        if (slot != 0 && !Present(id)) continue;
        if (ContentItemPicture* card = CardFor(slot, id)) {
            card->ScrollCellReturn();
            // Turns a card hidden since its binding on again, such as one RefreshCellView hid in
            // slot 0.
            Show(card, true);
        }
    }
}

void SquareCellView2::RefreshCellView() {
    for (int slot = 0; slot < slotCount; ++slot)
        for (ContentItemPicture* card : {SlotCard(slot), SlotThemeCard(slot)}) {
            if (!card || !card->GetObject()->ActiveSelf()) continue;
            // Copied because rebinding may replace the cardVO that owns the string. An active card
            // without a cardVO gives an empty id and is hidden.
            const std::string bound = card->cardVO ? card->cardVO->id : std::string();
            if (Present(bound))
                card->ScrollCellIndex(bound);
            else
                Show(card, false);
        }
}
