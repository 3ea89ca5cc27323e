#include "library/LibraryRows.h"

#include "data/GameDataManager.h"

#include "engine/core/Object.h"

namespace {

bool Present(const std::string& id) { return !id.empty() && GameDataManager::Instance().GetCardVO(id); }

void Show(ContentItemPicture& card, bool shown) {
    if (card.GetObject()->ActiveSelf() != shown) card.GetObject()->SetActive(shown);
}

}  // namespace

ContentItemPicture* SquareCellView2::SlotCard(int slot) const {
    engine::Object* child = GetObject()->FindChild(kSlotNames[static_cast<std::size_t>(slot)]);
    return child ? child->GetComponent<ContentItemPicture>() : nullptr;
}

void SquareCellView2::SetDataBase(const std::string& card1, const std::string& card2,
                                  const std::string& card3, const std::string& type) {
    cards = {card1, card2, card3};
    typeStr = type;
    for (int slot = 0; slot < slotCount; ++slot) {
        ContentItemPicture* card = SlotCard(slot);
        if (!card) continue;
        card->typeStr = typeStr;
        const std::string& id = cards[static_cast<std::size_t>(slot)];
        // The first slot of a row is always bound: the list never hands out a row without it.
        if (slot == 0 || Present(id)) {
            Show(*card, true);
            card->ScrollCellIndex(id);
        } else {
            Show(*card, false);
        }
    }
}

void SquareCellView2::RecyleCellBase() {
    for (int slot = 0; slot < slotCount; ++slot) {
        ContentItemPicture* card = SlotCard(slot);
        if (!card) continue;
        if (slot == 0 || Present(cards[static_cast<std::size_t>(slot)])) {
            card->ScrollCellReturn();
            Show(*card, true);
        }
    }
}

void SquareCellView2::RefreshCellView() {
    for (int slot = 0; slot < slotCount; ++slot) {
        ContentItemPicture* card = SlotCard(slot);
        if (!card) continue;
        const std::string bound = card->cardVO ? card->cardVO->id : std::string();
        if (Present(bound)) {
            Show(*card, true);
            card->ScrollCellIndex(bound);
        } else {
            Show(*card, false);
        }
    }
}
