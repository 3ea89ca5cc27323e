// The catalogue's picture list reader over arbitrary text: any nesting, any length and any bytes
// must end in a list of records with ids, or in an error.
#include "data/CardListReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto cards = ReadCardList(text);
    if (!cards) return 0;
    for (const CardPtr& card : *cards)
        if (!card || card->id.empty()) std::abort();
    return 0;
}
