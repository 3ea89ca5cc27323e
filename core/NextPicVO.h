#pragma once
// One row of the next-picture suggestion chains, as the catalogue supplies it.

#include <string>

struct NextPicVO {
    std::string id;          // "<categoryId>_<position>", positions counted from 1
    std::string categoryId;  // "-1" is the general chain
    std::string sort;
    std::string cardId;
    bool operator==(const NextPicVO&) const = default;
};
